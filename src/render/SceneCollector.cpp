/*
 * Turns a scene's live components into flat lists of shapes, particles and labels, rebuilt on each
 * Collect. A first pass marks the objects that change how things below them draw: canvases,
 * swinging doors and characters. Renderers, particle systems and texts then climb their parents
 * through Place to read those marks, and are drawn, used to colour a character, or set aside as
 * held in a hand. Characters are built after the renderers, because these supply their colours,
 * and held things come last, because they follow the posed hands. The steps of Collect depend on
 * this order.
 */
#include "render/SceneCollector.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Renderer.h"
#include "engine/visual/SpriteRenderer.h"
#include "game/core/GameEnums.h"
#include "game/data/UserDataManager.h"
#include "game/presentation/Effect.h"
#include "game/stage/Facility_AI.h"
#include "game/stage/Pay.h"
#include "render/FigureBuilder.h"
#include "render/FigureDetail.h"
#include "render/FigurePose.h"
#include "render/ViewFrustum.h"

namespace render {

namespace {

using engine::Color;
using engine::Vector3;

constexpr float kPi = std::numbers::pi_v<float>;

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// A well-mixed 32-bit hash, for the look of particles (never the game's random source).
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Keeps 24 bits of the hash, which a float holds exactly, so the result is in [0, 1) and never
// rounds up to 1.
float Unit(std::uint32_t seed) {
    return static_cast<float>(Hash(seed) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

/// A direction drawn from two unit numbers: uniform on the sphere.
glm::vec3 SphereDirection(float u, float v) {
    // Equal steps of height cut equal areas from a sphere, so a uniform `z` gives a uniform
    // direction. The max keeps a rounding error at the poles from reaching the square root as a
    // negative number.
    float z = 2 * u - 1, a = 2 * kPi * v, r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), z, r * std::sin(a)};
}

// The presence of the arc value is what makes a quad a gauge. The property block is asked first,
// so a value set for this one renderer wins over the material's; `degrees` is left alone when
// neither has it.
bool IsRingGauge(const engine::Renderer& r, float& degrees) {
    if (const engine::MaterialPropertyBlock* b = r.BlockFor(0); b && b->HasFloat("_Arc2")) {
        degrees = b->GetFloat("_Arc2");
        return true;
    }
    if (const engine::Material* m = r.GetMaterial(0); m && m->HasFloat("_Arc2")) {
        degrees = m->GetFloat("_Arc2");
        return true;
    }
    return false;
}

/// What a renderer's label below `o` says: a speech bubble below an effect, a badge below a staff post,
/// a name below any other facility.
WorldLabelKind RendererLabelKind(const engine::GameObject& o) {
    // Climbs from the object itself, and the nearest match decides. Within one object the order of
    // the tests matters: one with both a staff post and a facility counts as staff.
    for (const engine::Transform* t = &o.GetTransform(); t; t = t->Parent()) {
        const engine::GameObject& a = t->GetGameObject();
        if (a.GetComponent<Effect>()) return WorldLabelKind::Bubble;
        if (a.GetComponent<Facility_AI>()) return WorldLabelKind::Staff;
        if (a.GetComponent<Facility>()) return WorldLabelKind::Sign;
    }
    return WorldLabelKind::Other;
}

} // namespace

// The block's colour replaces the material's rather than tinting it; only the look's own colour is
// multiplied in. A renderer without a material counts as white.
Color RendererColor(const engine::Renderer& r) {
    Color main{1, 1, 1, 1};
    if (const engine::Material* m = r.GetMaterial(0)) main = m->GetColor();
    if (const engine::MaterialPropertyBlock* b = r.BlockFor(0); b && b->HasColor("_Color"))
        main = b->GetColor("_Color");
    return Multiply(r.GetLook().color, main);
}

// Reads the tint from the second material slot, the property block before the material. It may
// have written `tint` and `height` by the time it returns false, so the caller must reset them
// then, as Collect does.
bool TemperatureTint(const engine::Renderer& skin, Color& tint, float& height) {
    const engine::Material* second = skin.GetMaterial(1);
    if (!second) return false;
    // The normal set says so by its name or by a see-through second material; its property block may
    // still hold the last warm or cold threshold.
    const std::string& name = second->Name();
    if (name.find("None") != std::string::npos || name.find("none") != std::string::npos ||
        name.find("Normal") != std::string::npos || name.find("normal") != std::string::npos)
        return false;
    const engine::MaterialPropertyBlock* block = skin.BlockFor(1);
    tint = block && block->HasColor("_Color") ? block->GetColor("_Color") : second->GetColor();
    if (tint.a <= 0) return false;
    constexpr std::string_view kThreshold = "_VerticalFogThreshold";
    height = block && block->HasFloat(kThreshold) ? block->GetFloat(kThreshold)
             : second->HasFloat(kThreshold)       ? second->GetFloat(kThreshold)
                                                  : kFigureHeight;
    return height > 0;
}

// The columns are the object's axes, rotated and stretched by their scale, followed by its
// position. Door swings and hand movements are not in it: callers multiply those on from the left,
// since they are world-space matrices.
glm::mat4 WorldMatrix(const engine::GameObject& object) {
    const engine::Transform& t = object.GetTransform();
    Vector3 p = t.Position(), s = t.LossyScale();
    engine::Quaternion q = t.Rotation();
    Vector3 x = q * Vector3::Right() * s.x, y = q * Vector3::Up() * s.y, z = q * Vector3::Forward() * s.z;
    return glm::mat4(glm::vec4(x.x, x.y, x.z, 0), glm::vec4(y.x, y.y, y.z, 0), glm::vec4(z.x, z.y, z.z, 0),
                     glm::vec4(p.x, p.y, p.z, 1));
}

// Opening runs from 0 up to the full swing and closing runs back: at `t` 0.25 a door stands a
// quarter open in the first case and three quarters in the second. A name holding both words
// counts as opening.
float DoorSwingDegrees(std::string_view clipName, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (clipName.find("Open") != std::string_view::npos) return kDoorSwingDegrees * t;
    if (clipName.find("Close") != std::string_view::npos) return kDoorSwingDegrees * (1.0f - t);
    return 0.0f;
}

// These are starting capacities, not limits. Collect clears its vectors without releasing them, so
// their room carries over from one frame to the next.
SceneCollector::SceneCollector() {
    m_shapes.Reserve(4096);
    m_particles.reserve(4096);
    m_labels.reserve(256);
    m_marks.reserve(4096);
    m_hinges.reserve(64);
    m_figures.reserve(512);
    m_held.reserve(64);
}

namespace {

/// Shown in `scene`: on an active object of it that is not a template.
bool Shown(const engine::GameObject& o, const engine::Scene& scene) {
    return &o.GetScene() == &scene && !o.IsTemplate() && o.ActiveInHierarchy();
}

} // namespace

// The table is indexed by the object's serial number and grows to fit it. A mark stamped with an
// older frame is reset on first use, which saves clearing the whole table on each Collect. The
// reference holds only until the next call, which may resize the table.
SceneCollector::Mark& SceneCollector::MarkOf(const engine::GameObject& o) {
    const auto i = static_cast<std::size_t>(o.Serial());
    if (i >= m_marks.size()) m_marks.resize(i + 1);
    Mark& m = m_marks[i];
    if (m.frame != m_frame) m = Mark{m_frame};
    return m;
}

// Looks up without growing the table; null means that nothing has marked this object in the
// current frame.
const SceneCollector::Mark* SceneCollector::FindMark(const engine::GameObject& o) const {
    const auto i = static_cast<std::size_t>(o.Serial());
    return i < m_marks.size() && m_marks[i].frame == m_frame ? &m_marks[i] : nullptr;
}

// Climbs from the object to the root and gathers what the marks say: the product of the door
// swings, the nearest character, and the hand passed on the way to it. False means the object lies
// under a canvas, and the outputs are then incomplete and not to be used.
bool SceneCollector::Place(const engine::GameObject& object, glm::mat4& correction, int& figure,
                           int* hand) const {
    correction = glm::mat4(1.0f);
    figure = -1;
    if (hand) *hand = -1;
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        // A hand counts only when it is met no later than the character, and the first one met
        // wins. 1 is the right hand and 0 the left, the index later used into `handCorrection`.
        if (hand && *hand < 0 && figure < 0) {
            const std::string& name = t->GetGameObject().Name();
            if (name == "RightHand") *hand = 1;
            if (name == "LeftHand") *hand = 0;
        }
        const Mark* m = FindMark(t->GetGameObject());
        if (!m) continue;
        if (m->canvas) return false;
        if (figure < 0) figure = m->figure;
        // An outer door goes on the left of an inner one. Both matrices were made from unswung
        // poses, so the inner swing has to be applied first and the outer one then carries its
        // result.
        if (m->hinge >= 0) correction = m_hinges[static_cast<std::size_t>(m->hinge)] * correction;
    }
    // A hand name with no character above it is just a name, so the thing is drawn like any other.
    if (hand && figure < 0) *hand = -1;
    return true;
}

// Without a `view` no character is culled or simplified: they are all built in full detail.
void SceneCollector::Collect(const engine::Scene& scene, double time, const ViewSetup* view) {
    m_shapes.Clear();
    m_particles.clear();
    m_labels.clear();
    m_hinges.clear();
    m_figures.clear();
    m_held.clear();
    m_characters = m_charactersShown = 0;
    m_time = time;
    // Advancing the frame number makes the marks of the last Collect stale at once, so it must
    // come before the first MarkOf.
    ++m_frame;
    // The search through the scene is repeated only when the scene changes or while no manager has
    // been found.
    if (&scene != m_scene || !m_money) {
        m_scene = &scene;
        m_money = scene.FindObjectOfType<UserDataManager>();
    }

    // What changes how the things below them draw: canvases (their trees are the interface's), doors
    // that swing their subtree, and characters (named renderers below them colour their figure).
    engine::Canvas::All().ForEach([&](const engine::Canvas& c) {
        const engine::GameObject& o = c.GetGameObject();
        if (&o.GetScene() == &scene && !o.IsTemplate()) MarkOf(o).canvas = true;
    });
    engine::Animation::All().ForEach([&](const engine::Animation& clips) {
        const engine::GameObject& o = clips.GetGameObject();
        if (!Shown(o, scene) || !clips.CurrentClip()) return;
        Mark& m = MarkOf(o);
        if (m.hinge >= 0) return; // the object's first clip player swings it
        const float degrees = DoorSwingDegrees(clips.CurrentClip()->name, clips.NormalizedTime());
        // A door at rest gets no mark, which spares the things below it a needless matrix.
        if (degrees == 0) return;
        const glm::mat4 hinge = WorldMatrix(o);
        m.hinge = static_cast<int>(m_hinges.size());
        // Read from the right: into the door's own space, a turn about its y axis, and back out to
        // the world. The result can therefore be multiplied straight onto the world matrix of
        // anything below the door.
        m_hinges.push_back(hinge * glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 1, 0)) *
                           glm::inverse(hinge));
    });
    engine::Animator::All().ForEach([&](const engine::Animator& animator) {
        const engine::GameObject& o = animator.GetGameObject();
        if (!Shown(o, scene)) return;
        Mark& m = MarkOf(o);
        if (m.figure >= 0) return; // the object's first animator poses it
        m.figure = static_cast<int>(m_figures.size());
        m_figures.push_back({&animator, {}});
    });

    glm::mat4 correction;
    int figure = -1, hand = -1;
    engine::Renderer::All().ForEach([&](const engine::Renderer& r) {
        const engine::GameObject& o = r.GetGameObject();
        if (!r.Enabled() || !Shown(o, scene) || !Place(o, correction, figure, &hand)) return;
        // The hand's place is known only once the character has been posed, so the thing is set
        // aside with its door correction. `holds` makes sure the hands are worked out even for a
        // character that is not drawn.
        if (figure >= 0 && hand >= 0) {
            m_held.push_back({&r, figure, hand, correction});
            m_figures[static_cast<std::size_t>(figure)].holds = true;
            return;
        }
        if (figure >= 0) {
            FigureLook& look = m_figures[static_cast<std::size_t>(figure)].look;
            // A renderer on the character's own object gives the shirt its colour and is not drawn
            // as a shape itself.
            if (&m_figures[static_cast<std::size_t>(figure)].animator->GetGameObject() == &o) {
                look.Take(FigurePart::Shirt, RendererColor(r));
                return;
            }
            // Renderers named after a body part only colour the figure. Others below a character,
            // outside its hands, fall through and are drawn as shapes of their own.
            if (FigurePart part = FigurePartForName(o.Name()); part != FigurePart::None) {
                look.Take(part, RendererColor(r));
                // Wipes what a failed TemperatureTint may have left behind; an alpha of 0 stands
                // for no tint.
                if (part == FigurePart::Skin && !TemperatureTint(r, look.tint, look.tintHeight)) {
                    look.tint.a = 0;
                    look.tintHeight = 0;
                }
                return;
            }
        }
        AddRenderer(r, correction * WorldMatrix(o));
    });
    engine::ParticleSystem::All().ForEach([&](engine::ParticleSystem& p) {
        const engine::GameObject& o = p.GetGameObject();
        if (p.ParticleCount() <= 0 || !Shown(o, scene) || !Place(o, correction, figure)) return;
        AddParticles(p, correction * WorldMatrix(o));
    });
    engine::Text::All().ForEach([&](const engine::Text& t) {
        const engine::GameObject& o = t.GetGameObject();
        // Place is asked here only whether the text lies under a canvas, as such text belongs to
        // the interface.
        if (t.GetText().empty() || !Shown(o, scene) || !Place(o, correction, figure)) return;
        AddText(t);
    });

    // Filled exactly when there is a `view`, which is why the detail choice below may dereference
    // it.
    std::optional<ViewFrustum> frustum;
    if (view) frustum.emplace(view->ViewProjection());
    for (Figure& f : m_figures) {
        const engine::GameObject& o = f.animator->GetGameObject();
        // A character skipped here leaves no held thing without its hand: a canvas above the
        // character is above whatever it holds too, so Place has already turned that away.
        if (!Place(o, correction, figure)) continue;
        ++m_characters;
        const glm::mat4 root = correction * WorldMatrix(o);
        const FigureDetail detail = view ? ChooseFigureDetail(root, *view, *frustum) : FigureDetail::Full;
        // An unseen character that holds something goes on, because the thing is still drawn and
        // needs the movement of the hand.
        if (detail == FigureDetail::Hidden && !f.holds) continue;
        const bool ownStates = f.animator->Controller() != nullptr;
        int state = ownStates ? f.animator->CurrentState() : f.animator->GetInteger("State");
        // A character without a controller runs on the shared clock. Wrapping it at 1000 seconds,
        // so that 1234.5 becomes 234.5, keeps enough precision in a float for smooth movement.
        float t = ownStates ? f.animator->StateTime() : static_cast<float>(std::fmod(m_time, 1000.0));
        const FigurePose pose = PoseFor(state, t);
        if (detail != FigureDetail::Hidden) {
            ++m_charactersShown;
            m_shapes.MarkFigure();
            BuildFigure(root, pose, f.look, m_shapes, detail);
        }
        if (!f.holds) continue;
        glm::mat4 posed[2], rest[2];
        FigureHands(root, pose, posed);
        // The idle pose at time 0 is taken as the one the held things were placed for, so only the
        // hand's shift from there is applied: a hand at height 0.8 at rest and 1.1 now lifts its
        // thing by 0.3.
        FigureHands(root, PoseFor(static_cast<int>(HumanState::Idle), 0), rest);
        // Carried along and kept upright: a mop stays a mop on the floor whichever way the forearm points.
        for (int side = 0; side < 2; ++side)
            f.handCorrection[side] =
                glm::translate(glm::mat4(1.0f), glm::vec3(posed[side][3] - rest[side][3]));
    }
    // Figures are marked before they are built, so one more mark follows the last of them. It has
    // to come before the held things add their shapes.
    if (!m_shapes.figures.empty()) m_shapes.MarkFigure();
    for (const Held& h : m_held) {
        // The hand's shift goes leftmost because both hand positions were taken in the world, with
        // the character's door swing already in them.
        const glm::mat4& carry = m_figures[static_cast<std::size_t>(h.figure)].handCorrection[h.hand];
        AddRenderer(*h.renderer, carry * h.correction * WorldMatrix(h.renderer->GetGameObject()));
    }
}

// Adds a renderer's shape, and its label if it has one. `world` must already hold the door and
// hand corrections, since they are not looked up again here.
void SceneCollector::AddRenderer(const engine::Renderer& r, const glm::mat4& world) {
    const engine::Renderer::Look& look = r.GetLook();
    const Color color = RendererColor(r);
    const glm::vec3 size(look.size.x, look.size.y, look.size.z);
    // Anything less than practically solid goes to the see-through lists; the small tolerance
    // keeps a rounded alpha of 1 among the solid shapes.
    auto& lists = color.a < 0.999f ? m_shapes.clear : m_shapes.opaque;
    switch (look.primitive) {
    case engine::PrimitiveKind::None:
        break;
    case engine::PrimitiveKind::Box:
        lists[DrawLists::Box].push_back(MakeInstance(world, {}, size, color));
        break;
    case engine::PrimitiveKind::Cylinder:
        lists[DrawLists::Cylinder].push_back(MakeInstance(world, {}, size, color));
        break;
    case engine::PrimitiveKind::Sphere:
        lists[DrawLists::Sphere].push_back(MakeInstance(world, {}, size, color));
        break;
    case engine::PrimitiveKind::Capsule: {
        // The round ends take their height from the narrower side, and the straight part gets the
        // rest. A size of 0.5 by 1.8 by 0.5 gives a body of 1.3 and ends centred at 0.65 up and
        // down, which reach 0.9, half of 1.8. When the height is no more than the width, the body
        // is 0 and both ends sit at the centre.
        float width = std::min(size.x, size.z), body = std::max(0.0f, size.y - width);
        lists[DrawLists::Cylinder].push_back(MakeInstance(world, {}, {size.x, body, size.z}, color));
        glm::vec3 end(size.x, width, size.z);
        lists[DrawLists::Sphere].push_back(MakeInstance(world, {0, body * 0.5f, 0}, end, color));
        lists[DrawLists::Sphere].push_back(MakeInstance(world, {0, -body * 0.5f, 0}, end, color));
        break;
    }
    case engine::PrimitiveKind::Plane:
        // The plane mesh is flat in y, so the size's y has nothing to stretch and is replaced by
        // 1.
        lists[DrawLists::Plane].push_back(MakeInstance(world, {}, {size.x, 1, size.z}, color));
        break;
    case engine::PrimitiveKind::Quad: {
        float degrees = 0;
        if (IsRingGauge(r, degrees))
            AddRing(world, {size.x, size.y}, degrees, color);
        else
            lists[DrawLists::Quad].push_back(MakeInstance(world, {}, {size.x, size.y, 1}, color));
        break;
    }
    }
    // The label does not depend on the shape, so a renderer whose primitive is None can still
    // carry one. The entry points at the renderer's own string instead of copying it, so it is
    // good only while that string stays unchanged.
    if (!look.label.empty()) {
        glm::vec4 at = world * glm::vec4(0, 0, 0, 1);
        WorldLabel& label = m_labels.emplace_back();
        label.position = {at.x, at.y, at.z};
        label.text = &look.label;
        label.color = {0.12f, 0.12f, 0.14f, 1};
        label.height = 0.28f;
        label.plate = true;
        label.kind = RendererLabelKind(r.GetGameObject());
        label.key = r.GetGameObject().Serial();
    }
}

// Adds a text as a plain label, then turns it into a price if its parent is a payment zone that
// names this very text as its own. Other texts beside it stay plain.
void SceneCollector::AddText(const engine::Text& t) {
    const engine::GameObject& o = t.GetGameObject();
    WorldLabel& label = m_labels.emplace_back();
    label.position = o.GetTransform().Position();
    label.text = &t.GetText();
    label.color = t.GetColor();
    label.height = t.FontSize();
    label.key = o.Serial();
    const engine::Transform* parent = o.GetTransform().Parent();
    const Pay* pay = parent ? parent->GetGameObject().GetComponent<Pay>() : nullptr;
    if (!pay || pay->m_text != &t) return;
    label.kind = WorldLabelKind::Price;
    // A zone with nothing left to pay is not affordable, nor is any zone while the scene has no
    // money manager. With 50 left to pay, 50 in hand is enough.
    label.affordable = m_money && pay->RemainMoney() > 0 && m_money->Money() >= pay->RemainMoney();
    // The zone's square: the smallest flat patch of floor it shows.
    const engine::Renderer* square = nullptr;
    float squareSize = 0;
    for (const engine::Transform* child : parent->Children()) {
        const engine::Renderer* r = child->GetGameObject().GetComponent<engine::Renderer>();
        if (!r || r->GetLook().primitive != engine::PrimitiveKind::Plane) continue;
        // Compares the looks' own sizes, without the transforms' scale. Between equal patches the
        // first child stays.
        const float size = r->GetLook().size.x * r->GetLook().size.z;
        if (!square || size < squareSize) {
            square = r;
            squareSize = size;
        }
    }
    // Without a patch of floor the price keeps the text's own position and has no area.
    if (!square) return;
    const glm::mat4 world = WorldMatrix(square->GetGameObject());
    const engine::Vector3 size = square->GetLook().size;
    // The corners go round the square in order, so neighbours in the array share an edge. Scaled
    // by a size of 2 along x and 1 along z, they lie at 1 and 0.5 either side of the centre.
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 c = world * glm::vec4(corners[i][0] * size.x, 0, corners[i][1] * size.z, 1);
        label.area[i] = {c.x, c.y, c.z};
    }
    const glm::vec4 centre = world * glm::vec4(0, 0, 0, 1);
    // The price moves from the text's place to the middle of the square, so that its position and
    // its area agree.
    label.position = {centre.x, centre.y, centre.z};
    label.hasArea = true;
}

void SceneCollector::AddRing(const glm::mat4& world, engine::Vector2 size, float degrees, Color color) {
    // A ring of short flat segments lying on the floor at the sprite's place, whatever way the sprite
    // itself is turned: its top towards +z (the far side for the game's camera), clockwise seen from
    // above. The ring's own frame: x towards -x and y towards +z of the world, facing up.
    const float sx = glm::length(glm::vec3(world[0])), sy = glm::length(glm::vec3(world[1]));
    // Only the lengths of the sprite's x and y axes and its position are taken over; its rotation
    // is dropped. The negative x keeps the frame right-handed with z pointing up, so the quads
    // face upwards. The lift holds the ring off the floor.
    glm::mat4 flat(glm::vec4(-sx, 0, 0, 0), glm::vec4(0, 0, sy, 0), glm::vec4(0, 1, 0, 0),
                   glm::vec4(world[3].x, world[3].y + kRingLift, world[3].z, 1));
    constexpr int kSegments = 36;
    const float arc = std::clamp(degrees, 0.0f, 360.0f);
    // A segment covers 10 degrees and a part of one counts as whole: 90 degrees shows 9 and 95
    // shows 10. The small subtraction keeps a rounding error at an exact multiple from adding a
    // segment.
    const int shown = static_cast<int>(std::ceil(arc / 360.0f * kSegments - 1e-3f));
    // The radius plus half the width is 0.5, so the ring's outer edge just reaches the edge of the
    // sprite's square.
    const float radius = 0.42f, width = 0.16f;
    const float step = 2 * kPi / kSegments;
    // The straight distance between the ends of one step at this radius, made 8% longer so that
    // neighbouring segments overlap along the middle of the band.
    const float chord = 2 * radius * std::sin(step * 0.5f) * 1.08f;
    glm::mat4 plane = glm::scale(flat, {size.x, size.y, 1});
    auto& list = color.a < 0.999f ? m_shapes.clear[DrawLists::Quad] : m_shapes.opaque[DrawLists::Quad];
    // What is left of the ring shows as a faint track, so a half-cleaned spot reads as half done.
    const Color track{color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, color.a * 0.3f};
    for (int i = 0; i < kSegments; ++i) {
        float a = (static_cast<float>(i) + 0.5f) * step; // from the top, clockwise seen from +z
        // Seen from the front (looking along the frame's -z) its +x is on the left, so clockwise runs
        // towards -x.
        glm::vec3 at(-std::sin(a) * radius, std::cos(a) * radius, 0);
        // Turning by the same angle lays the segment's long side along the circle.
        glm::mat4 m = glm::rotate(glm::translate(plane, at), a, {0, 0, 1});
        // The rest of the track always goes to the see-through list, because its alpha is at most
        // 0.3 for a colour of alpha up to 1, even when the ring itself is solid.
        if (i < shown)
            list.push_back(MakeInstance(m, {}, {chord, width, 1}, color));
        else
            m_shapes.clear[DrawLists::Quad].push_back(MakeInstance(m, {}, {chord, width * 0.7f, 1}, track));
    }
}

// Works out each particle afresh from the system's count, clock and number emitted; no particle is
// stored between frames. Since positions start from the system's present place, a moving system
// carries its particles along.
void SceneCollector::AddParticles(engine::ParticleSystem& system, const glm::mat4& world) {
    const engine::ParticleSystem::Look& look = system.GetLook();
    const int count = system.ParticleCount();
    const float life = std::max(look.startLifetime, 1e-3f);
    const float rate = system.Emission().RateOverTime();
    const std::uint64_t emitted = system.EmittedCount();
    const glm::vec3 origin(world[3]);
    // The tiny offset keeps a system scaled to zero from normalising a vector of no length.
    const glm::vec3 up = glm::normalize(glm::vec3(world[1]) + glm::vec3(1e-6f));
    for (int k = 0; k < count; ++k) {
        // Particles leave one after another at the rate; a burst leaves all at once when the pass starts.
        float age = rate > 0 && system.IsEmitting() ? (static_cast<float>(k) + 0.5f) / rate
                                                    : std::fmod(system.Time(), life);
        // Stopping short of the full life keeps the last trace of a particle visible: at 0.98 its
        // alpha is still 0.06 of the look's.
        age = std::min(age, life * 0.98f);
        // Index 0 is the newest particle. When another is emitted, the total and this one's index
        // both grow by one, so the difference, and with it the particle's direction, stays the
        // same: 50 - 0 becomes 51 - 1. The system's address sets apart two systems with equal
        // counts.
        auto seed = static_cast<std::uint32_t>((emitted - static_cast<std::uint64_t>(k)) * 3u) ^
                    static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&system));
        glm::vec3 dir = SphereDirection(Unit(seed), Unit(seed + 1));
        glm::vec3 start(0);
        switch (look.shape) {
        case engine::ParticleSystem::Shape::Point:
            break;
        case engine::ParticleSystem::Shape::Sphere:
            start = dir * look.shapeRadius * Unit(seed + 2);
            break;
        case engine::ParticleSystem::Shape::Hemisphere:
            // A direction pointing below the base is mirrored to above it: a share of -0.4 along
            // `up` becomes 0.4.
            if (glm::dot(dir, up) < 0) dir -= 2 * glm::dot(dir, up) * up;
            start = dir * look.shapeRadius * Unit(seed + 2);
            break;
        case engine::ParticleSystem::Shape::Cone: {
            // `side` is what is left of the direction across the axis, at most 1 long. Particles
            // start off centre and lean the same way, so the stream widens; the lean of 0.45 keeps
            // it within about 24 degrees of `up`.
            glm::vec3 side = dir - glm::dot(dir, up) * up;
            start = side * look.shapeRadius * 0.5f;
            dir = glm::normalize(up + side * 0.45f);
            break;
        }
        case engine::ParticleSystem::Shape::Box:
            // Unit numbers less a half, times twice the radius, give a start up to one radius
            // either way along the world's axes, whichever way the system is turned.
            start =
                (glm::vec3(Unit(seed + 3), Unit(seed + 4), Unit(seed + 5)) - 0.5f) * look.shapeRadius * 2.0f;
            dir = up;
            break;
        }
        glm::vec3 p = origin + start + dir * look.startSpeed * age;
        float share = age / life;
        ParticleInstance out{};
        out.position[0] = p.x;
        out.position[1] = p.y;
        out.position[2] = p.z;
        out.size = look.startSize * (1.0f - 0.5f * share);
        out.color[0] = look.color.r;
        out.color[1] = look.color.g;
        out.color[2] = look.color.b;
        // Full strength for the first two thirds of the life, then an even fade: at 0.9 of it the
        // factor is 0.3. The size meanwhile shrinks steadily towards half.
        out.color[3] = look.color.a * std::min(1.0f, (1.0f - share) * 3.0f);
        m_particles.push_back(out);
    }
}

} // namespace render
