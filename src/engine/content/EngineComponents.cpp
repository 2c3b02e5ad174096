/*
 * Fills the registry with a reader for each built-in component, keyed by the type name that
 * content uses. The registry adds the component to its object first and then calls the reader, so
 * a reader starts from a live component and mostly changes just what the description gives.
 * Helpers read what several kinds share: colliders, the look of renderers, animation clips and
 * interface rectangles. Bad values are reported through Fail with the key at fault, and later
 * lines rely on Fail not returning. A canvas's camera is the one link between objects that is put
 * off until later.
 */
#include "engine/content/EngineComponents.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/content/EnumNames.h"
#include "engine/content/LoadContext.h"
#include "engine/content/MaterialContent.h"
#include "engine/input/Joystick.h"
#include "engine/nav/CharacterMover.h"
#include "engine/nav/GraphUpdateScene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Renderer.h"
#include "engine/visual/SpriteRenderer.h"

namespace engine {

template <> struct EnumNames<PrimitiveKind> {
    static std::span<const std::pair<std::string_view, PrimitiveKind>> Get() {
        // Static because the span handed out only points at the array; a plain local would be gone
        // before the caller read it. The same holds for the tables below.
        static const std::pair<std::string_view, PrimitiveKind> names[] = {
            {"None", PrimitiveKind::None},         {"Box", PrimitiveKind::Box},
            {"Cylinder", PrimitiveKind::Cylinder}, {"Capsule", PrimitiveKind::Capsule},
            {"Sphere", PrimitiveKind::Sphere},     {"Plane", PrimitiveKind::Plane},
            {"Quad", PrimitiveKind::Quad}};
        return names;
    }
};
template <> struct EnumNames<FillMethod> {
    static std::span<const std::pair<std::string_view, FillMethod>> Get() {
        static const std::pair<std::string_view, FillMethod> names[] = {
            {"None", FillMethod::None},
            {"Horizontal", FillMethod::Horizontal},
            {"Vertical", FillMethod::Vertical},
            {"Radial360", FillMethod::Radial360}};
        return names;
    }
};
template <> struct EnumNames<TextAlignment> {
    static std::span<const std::pair<std::string_view, TextAlignment>> Get() {
        static const std::pair<std::string_view, TextAlignment> names[] = {
            {"TopLeft", TextAlignment::TopLeft},        {"Top", TextAlignment::Top},
            {"TopRight", TextAlignment::TopRight},      {"Left", TextAlignment::Left},
            {"Center", TextAlignment::Center},          {"Right", TextAlignment::Right},
            {"BottomLeft", TextAlignment::BottomLeft},  {"Bottom", TextAlignment::Bottom},
            {"BottomRight", TextAlignment::BottomRight}};
        return names;
    }
};
template <> struct EnumNames<ParticleSystem::Shape> {
    using S = ParticleSystem::Shape;
    static std::span<const std::pair<std::string_view, S>> Get() {
        static const std::pair<std::string_view, S> names[] = {{"Point", S::Point},
                                                               {"Sphere", S::Sphere},
                                                               {"Hemisphere", S::Hemisphere},
                                                               {"Cone", S::Cone},
                                                               {"Box", S::Box}};
        return names;
    }
};

namespace {

// Leaves `out` alone when the key is absent, so callers load it with the current value first and
// can set it back without a test.
template <class E> void OptionalEnum(const JsonReader& r, std::string_view key, E& out) {
    if (r.Has(key)) ReadEnum(r.Child(key), out);
}

// Reads the keys the three collider kinds share; each of their readers calls this before its own
// keys. Current values are fetched first, so an absent key writes back what the collider already
// had.
void ReadCollider(Collider& c, const JsonReader& r) {
    bool trigger = c.IsTrigger();
    Vector3 center = c.Center();
    bool enabled = c.Enabled();
    r.Optional("trigger", trigger);
    r.Optional("center", center);
    r.Optional("enabled", enabled);
    c.SetTrigger(trigger);
    c.SetCenter(center);
    c.SetEnabled(enabled);
}

void ReadRendererLook(Renderer& rend, const JsonReader& r) {
    // A reference, not a copy: the optional reads below write straight into the renderer's look,
    // and a key that is absent leaves its field as it was.
    Renderer::Look& look = rend.EditLook();
    OptionalEnum(r, "primitive", look.primitive);
    r.Optional("size", look.size);
    r.Optional("color", look.color);
    r.Optional("label", look.label);
    bool enabled = rend.Enabled();
    r.Optional("enabled", enabled);
    rend.SetEnabled(enabled);
    if (r.Has("materials")) {
        JsonReader list = r.Child("materials");
        list.ExpectArray();
        // The place in the list is the material slot: a list of two sets slots 0 and 1, and this
        // loop does not touch later slots.
        for (std::size_t i = 0; i < list.Size(); ++i)
            rend.SetMaterial(i, ReadMaterial(list.At(i)));
    }
}

// Builds one clip for an Animator state or an Animation entry. Name and length must be given; loop
// and events may be left out.
AnimationClipData ReadClip(const JsonReader& r) {
    AnimationClipData clip;
    r.Read("name", clip.name);
    r.Read("length", clip.length);
    if (clip.length < 0) r.Fail("length", "must not be negative");
    r.Optional("loop", clip.loop);
    if (r.Has("events")) {
        JsonReader list = r.Child("events");
        list.ExpectArray();
        for (std::size_t i = 0; i < list.Size(); ++i) {
            JsonReader e = list.At(i);
            AnimationEvent ev;
            e.Read("time", ev.time);
            e.Read("name", ev.name);
            // Both ends count as inside: in a clip of length 1.5 an event at 0 or 1.5 passes and
            // one at 1.6 fails. The failure is raised on the event's own reader, so the path names
            // that event and not just the clip.
            if (ev.time < 0 || ev.time > clip.length) e.Fail("time", "must lie within the clip");
            clip.events.push_back(std::move(ev));
        }
    }
    return clip;
}

void ReadUIElement(UIElement& e, const JsonReader& r) {
    // One scratch value serves all the keys, since each setter runs only when its own key was just
    // read into it. "anchors" is applied last, after "anchor", when a description gives both.
    Vector2 v;
    if (r.Optional("anchoredPosition", v)) e.SetAnchoredPosition(v);
    if (r.Optional("size", v)) e.SetSize(v);
    if (r.Optional("pivot", v)) e.SetPivot(v);
    if (r.Optional("anchor", v)) e.SetAnchor(v);
    if (r.Has("anchors")) {
        std::vector<Vector2> a;
        r.Read("anchors", a);
        // The size is tested before a[0] and a[1] are used. [[0, 0], [1, 1]] gives (0, 0) as the
        // minimum and (1, 1) as the maximum.
        if (a.size() != 2) r.Fail("anchors", "expected [[minX, minY], [maxX, maxY]]");
        e.SetAnchors(a[0], a[1]);
    }
}

/// The rectangle of a button, image or text: the UIElement on its object, added when missing.
UIElement& RectOf(Component& c) {
    // An existing rectangle is reused, so a button and an image on one object share it, and for a
    // key given by both the one read later wins.
    UIElement* e = c.GetGameObject().GetComponent<UIElement>();
    return e ? *e : *c.GetGameObject().AddComponent<UIElement>();
}

} // namespace

// Uses Add, not AddKeyed, so the registry's wrapper makes no check for unknown keys here.
// Registering one of these names again afterwards replaces its reader.
void RegisterEngineComponents(ComponentRegistry& reg) {
    reg.Add<BoxCollider>("BoxCollider", [](BoxCollider& c, const JsonReader& r, LoadContext&) {
        ReadCollider(c, r);
        Vector3 size = c.Size();
        r.Optional("size", size);
        c.SetSize(size);
    });
    reg.Add<SphereCollider>("SphereCollider", [](SphereCollider& c, const JsonReader& r, LoadContext&) {
        ReadCollider(c, r);
        c.SetRadius(r.GetOr("radius", c.Radius()));
    });
    reg.Add<CapsuleCollider>("CapsuleCollider", [](CapsuleCollider& c, const JsonReader& r, LoadContext&) {
        ReadCollider(c, r);
        c.SetRadius(r.GetOr("radius", c.Radius()));
        c.SetHeight(r.GetOr("height", c.Height()));
        int dir = c.Direction();
        // Only a given direction is tested, and before it is set, so a 3 from content stops here
        // and never reaches the collider.
        if (r.Optional("direction", dir) && (dir < 0 || dir > 2))
            r.Fail("direction", "expected 0 (x), 1 (y) or 2 (z)");
        c.SetDirection(dir);
    });

    reg.Add<Renderer>("Renderer",
                      [](Renderer& rend, const JsonReader& r, LoadContext&) { ReadRendererLook(rend, r); });
    reg.Add<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& s, const JsonReader& r, LoadContext&) {
        ReadRendererLook(s, r);
        Vector2 size = s.Size();
        if (r.Optional("spriteSize", size)) s.SetSize(size);
    });
    reg.Add<ParticleSystem>("ParticleSystem", [](ParticleSystem& p, const JsonReader& r, LoadContext&) {
        ParticleSystem::Look& look = p.EditLook();
        r.Optional("color", look.color);
        r.Optional("startSize", look.startSize);
        r.Optional("startLifetime", look.startLifetime);
        r.Optional("startSpeed", look.startSpeed);
        OptionalEnum(r, "shape", look.shape);
        r.Optional("shapeRadius", look.shapeRadius);
        float duration = p.Duration();
        if (r.Optional("duration", duration)) {
            // Zero is refused as well as negative values; an absent key skips the test and keeps
            // the system's own duration.
            if (duration <= 0) r.Fail("duration", "must be greater than 0");
            p.SetDuration(duration);
        }
        p.SetLooping(r.GetOr("looping", p.Looping()));
        p.SetPlayOnAwake(r.GetOr("playOnAwake", p.PlayOnAwake()));
        // The 0 here and the start values of burst, emitting and maxParticles are placeholders:
        // they are passed on only after a read has overwritten them, so absent keys keep the
        // system's own settings.
        float rate = 0;
        if (r.Optional("rateOverTime", rate)) p.Emission().SetRateOverTime(rate);
        int burst = 0;
        if (r.Optional("burstCount", burst)) p.Emission().SetBurstCount(burst);
        bool emitting = true;
        if (r.Optional("emission", emitting)) p.Emission().SetEnabled(emitting);
        int maxParticles = 0;
        if (r.Optional("maxParticles", maxParticles)) p.SetMaxParticles(maxParticles);
    });

    // {"type": "Animator", "states": [{"state": 0, "clip": {"name": "Idle", "length": 1, "loop": true}}],
    //  "default": 0}: one state per value of the "State" parameter, entered when "ChangeState" fires.
    reg.Add<Animator>("Animator", [](Animator& a, const JsonReader& r, LoadContext&) {
        // The controller is put together here in full, and the animator receives it only once its
        // states and default have been accepted.
        auto controller = std::make_shared<AnimatorController>(r.GetOr<std::string>("name", "Animator"));
        JsonReader states = r.Child("states");
        states.ExpectArray();
        for (std::size_t i = 0; i < states.Size(); ++i) {
            JsonReader s = states.At(i);
            int number = s.Get<int>("state");
            // Numbers identify states and need not follow the order of the list: 0 and 2 are fine,
            // while a second 0 fails at its own entry before it can be added.
            if (controller->FindState(number))
                s.Fail("state", "state " + std::to_string(number) + " is given twice");
            controller->AddState(number, ReadClip(s.Child("clip")));
        }
        int def = 0;
        if (r.Optional("default", def)) {
            // Must come after the loop, when every state is known: with states 0 and 2, a default
            // of 1 fails. Without the key, no default is set here.
            if (!controller->FindState(def)) r.Fail("default", "no such state");
            controller->SetDefaultState(def);
        }
        a.SetController(std::move(controller));
        float speed = 1;
        if (r.Optional("speed", speed)) {
            if (speed < 0) r.Fail("speed", "must not be negative");
            a.SetSpeed(speed);
        }
    });
    reg.Add<Animation>("Animation", [](Animation& a, const JsonReader& r, LoadContext&) {
        JsonReader clips = r.Child("clips");
        clips.ExpectArray();
        for (std::size_t i = 0; i < clips.Size(); ++i) {
            // AddClip tells of a refusal only through its result; turning that into a failure on
            // the list entry stops a clip from being dropped while loading goes on.
            if (!a.AddClip(ReadClip(clips.At(i)))) clips.At(i).Fail("the clip was refused (see the log)");
        }
    });

    reg.Add<Camera>("Camera", [](Camera& c, const JsonReader& r, LoadContext&) {
        c.SetMain(r.GetOr("main", c.IsMain()));
        c.SetFieldOfView(r.GetOr("fieldOfView", c.FieldOfView()));
        if (r.Has("clipPlanes")) {
            Vector2 planes;
            r.Read("clipPlanes", planes);
            // The far plane must lie strictly beyond the near one: [0.1, 100] passes, [0, 100] and
            // [1, 1] do not.
            if (planes.x <= 0 || planes.y <= planes.x)
                r.Fail("clipPlanes", "expected [near, far] with 0 < near < far");
            c.SetClipPlanes(planes.x, planes.y);
        }
        Color bg = c.BackgroundColor();
        if (r.Optional("background", bg)) c.SetBackgroundColor(bg);
        // The flag is added to the mode with a bitwise or, so other bits survive; false or an
        // absent key changes nothing.
        if (r.GetOr("depthTexture", false))
            c.SetDepthTextureMode(c.GetDepthTextureMode() | DepthTextureMode::Depth);
        if (r.Has("viewFit")) {
            // {"hall": [x0, z0, x1, z1], "floorHeight": y, "around": [x, z], "referenceAspect": a,
            // "maxHalfAngle": degrees}: fits the drawn view to the hall on any screen (ViewFit).
            JsonReader fit = r.Child("viewFit");
            fit.ExpectObject();
            // Starts from the struct's defaults, so a member left out means 6 by 5 metres around,
            // 16:9 and 24 degrees, and no hall means the view is neither capped nor kept in.
            ViewFitSettings s;
            if (fit.Has("hall")) {
                std::vector<float> hall;
                fit.Read("hall", hall);
                // The length is tested first, so the short-circuit keeps the later tests from
                // indexing past a shorter list.
                if (hall.size() != 4 || hall[2] <= hall[0] || hall[3] <= hall[1])
                    fit.Fail("hall", "expected [x0, z0, x1, z1] with x0 < x1 and z0 < z1");
                // Turns two corners into a corner and a size, with z stored in the rectangle's y:
                // [-10, -5, 10, 15] becomes x -10, y -5, width 20, height 20.
                s.hall = Rect{hall[0], hall[1], hall[2] - hall[0], hall[3] - hall[1]};
            }
            s.floorHeight = fit.GetOr("floorHeight", s.floorHeight);
            fit.Optional("around", s.around);
            s.referenceAspect = fit.GetOr("referenceAspect", s.referenceAspect);
            s.maxHalfAngle = fit.GetOr("maxHalfAngle", s.maxHalfAngle);
            if (s.around.x < 0 || s.around.y < 0) fit.Fail("around", "expected two lengths of 0 or more");
            // Written as a negated comparison, here and below, so that a NaN would be refused too.
            if (!(s.referenceAspect > 0))
                fit.Fail("referenceAspect", "expected a positive width over height");
            // Fit clamps this angle to 1..80 degrees, so a value such as 0.5 passes here and is
            // fitted as 1.
            if (!(s.maxHalfAngle > 0 && s.maxHalfAngle < 80))
                fit.Fail("maxHalfAngle", "expected 0 < degrees < 80");
            // The subject is not read from content and is still zero here, which makes the fit
            // centre on where the camera looks.
            c.SetViewFit(s);
        }
    });

    reg.Add<Canvas>("Canvas", [](Canvas& c, const JsonReader& r, LoadContext& ctx) {
        ReadUIElement(c, r);
        Vector2 ref = c.ReferenceResolution();
        if (r.Optional("referenceResolution", ref)) c.SetReferenceResolution(ref);
        c.SetMatchWidthOrHeight(r.GetOr("matchWidthOrHeight", c.MatchWidthOrHeight()));
        c.SetMatchShortSide(r.GetOr("matchShortSide", c.MatchShortSide()));
        c.SetLeastScale(r.GetOr("leastScale", c.LeastScale()));
        if (r.Has("worldCamera")) {
            std::string path = r.Get<std::string>("worldCamera");
            // The deferred lambda captures by value, and capturing `c` or `ctx` would copy the
            // objects themselves, so pointers are taken. Canvas and context must therefore still
            // be alive when it runs. The current object, file and path are taken now, because the
            // reader and the object being loaded belong to this call.
            Canvas* canvas = &c;
            GameObject* from = ctx.Current();
            std::string file = r.File(), where = r.PathOf("worldCamera");
            LoadContext* context = &ctx;
            ctx.Defer([=] {
                GameObject* o = context->Resolve(path, from);
                Camera* cam = o ? o->GetComponent<Camera>() : nullptr;
                // A path that finds nothing and an object without a Camera end in the same error,
                // built from the saved file and path.
                if (!cam) throw ContentError(file, where, "no camera at \"" + path + "\"");
                canvas->SetWorldCamera(cam);
            });
        }
    });
    reg.Add<UIElement>("UIElement",
                       [](UIElement& e, const JsonReader& r, LoadContext&) { ReadUIElement(e, r); });
    reg.Add<Button>("Button", [](Button& b, const JsonReader& r, LoadContext&) {
        // The rectangle keys stand in the button's own description but are written to the
        // UIElement on its object; Image and Text do the same.
        ReadUIElement(RectOf(b), r);
        b.SetInteractable(r.GetOr("interactable", b.Interactable()));
    });
    reg.Add<Image>("Image", [](Image& i, const JsonReader& r, LoadContext&) {
        ReadUIElement(RectOf(i), r);
        Color col = i.GetColor();
        if (r.Optional("color", col)) i.SetColor(col);
        i.SetFillAmount(r.GetOr("fillAmount", i.FillAmount()));
        FillMethod m = i.GetFillMethod();
        OptionalEnum(r, "fillMethod", m);
        i.SetFillMethod(m);
        i.SetSliced(r.GetOr("sliced", i.Sliced()));
        std::string sprite;
        if (r.Optional("sprite", sprite)) i.SetSprite(sprite);
        i.SetRaycastTarget(r.GetOr("raycastTarget", i.RaycastTarget()));
    });
    reg.Add<Text>("Text", [](Text& t, const JsonReader& r, LoadContext&) {
        ReadUIElement(RectOf(t), r);
        std::string s;
        if (r.Optional("text", s)) t.SetText(s);
        Color col = t.GetColor();
        if (r.Optional("color", col)) t.SetColor(col);
        t.SetFontSize(r.GetOr("fontSize", t.FontSize()));
        TextAlignment a = t.Alignment();
        OptionalEnum(r, "alignment", a);
        t.SetAlignment(a);
    });
    reg.Add<NavAgent>("NavAgent", [](NavAgent& a, const JsonReader& r, LoadContext&) {
        // Reused for four keys without leaking between them: with "maxSpeed" given and "radius"
        // absent, the radius setter is not called.
        float v = 0;
        if (r.Optional("maxSpeed", v)) a.SetMaxSpeed(v);
        if (r.Optional("radius", v)) a.SetRadius(v);
        if (r.Optional("endReachedDistance", v)) a.SetEndReachedDistance(v);
        if (r.Optional("rotationSpeed", v)) a.SetRotationSpeed(v);
    });
    reg.Add<NavSeeker>("NavSeeker", [](NavSeeker& s, const JsonReader& r, LoadContext&) {
        // The 1 is a placeholder: without the key the seeker keeps its own tags. CharacterMover
        // below works the same way.
        int mask = 1;
        if (r.Optional("traversableTags", mask)) s.SetTraversableTags(static_cast<NavMask>(mask));
    });
    reg.Add<CharacterMover>("CharacterMover", [](CharacterMover& m, const JsonReader& r, LoadContext&) {
        int mask = 1;
        if (r.Optional("traversableTags", mask)) m.SetTraversableTags(static_cast<NavMask>(mask));
    });
    // {"type": "GraphUpdateScene", "region": "ShowerExtension"}: a region of the floor plan, applied
    // when the object first becomes active.
    reg.Add<GraphUpdateScene>(
        "GraphUpdateScene", [](GraphUpdateScene& g, const JsonReader& r, LoadContext& ctx) {
            r.Read("region", g.regionName);
            // The NavSystem has to be in the scene, with its regions, before this component is
            // read. Having none fails with the same message as an unknown region, for which
            // FindRegion gives a negative index.
            NavSystem* nav = ctx.GetScene().FindObjectOfType<NavSystem>();
            if (!nav || nav->Mesh().FindRegion(g.regionName) < 0)
                r.Fail("region", "the floor plan has no region \"" + g.regionName + "\"");
        });
    reg.Add<Joystick>("Joystick", [](Joystick& j, const JsonReader& r, LoadContext&) {
        // Each current value is its own fallback, so a description with neither key leaves the
        // joystick as it was made.
        j.SetDeadZone(r.GetOr("deadZone", j.DeadZone()));
        j.SetHandleRange(r.GetOr("handleRange", j.HandleRange()));
    });
}

} // namespace engine
