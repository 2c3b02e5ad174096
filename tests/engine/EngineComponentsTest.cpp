/*
 * Loads small JSON documents through the real component registry and scene loader, then checks the
 * components that result or the exact error text. Both tests go through one helper that turns a
 * content error into a string, so an empty string means the document loaded.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIElement.h"
#include "engine/visual/Renderer.h"

using namespace engine;

namespace {
// Loads the document's objects into the caller's scene, which outlives the call so that the test
// can look at what was built. The registry, loader and context are local and end with the call.
std::string LoadError(Scene& scene, const char* doc) {
    ComponentRegistry reg;
    RegisterEngineComponents(reg);
    SceneLoader loader(scene, reg);
    LoadContext ctx(scene, "t.json");
    nlohmann::json j = nlohmann::json::parse(doc);
    try {
        loader.LoadObjects(JsonReader(j, "t.json").Child("objects"), nullptr, ctx);
        // Finish belongs inside the try block, so a content error raised at that stage is returned
        // as text like one raised while loading objects.
        ctx.Finish();
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}
} // namespace

TEST(EngineComponents, ContentPlacesEngineComponents) {
    Scene scene;
    ASSERT_EQ(LoadError(scene, R"({"objects": [
      {"name": "Zone", "components": [{"type": "BoxCollider", "size": [2, 1, 3], "trigger": true},
                                      {"type": "Renderer", "primitive": "Plane", "color": "#ff000080"}]},
      {"name": "Man", "components": [{"type": "Animator", "default": 0, "states": [
          {"state": 0, "clip": {"name": "Idle", "length": 1, "loop": true}},
          {"state": 13, "clip": {"name": "Massage", "length": 0.8, "loop": true, "events": [{"time": 0.4, "name": "MassageHit"}]}}]}]},
      {"name": "Gauge", "components": [{"type": "Image", "size": [100, 20], "fillAmount": 0.25, "fillMethod": "Radial360"}]},
      {"name": "Ring", "components": [{"type": "SpriteRenderer", "materials": [
          {"name": "Ring", "color": "#ff0000ff", "floats": {"_Arc2": 270}}, {"name": "Tint"}]}]}
    ]})"),
              "");
    auto* box = scene.FindObject("Zone")->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(box->Size(), (Vector3{2, 1, 3}));
    auto* rend = scene.FindObject("Zone")->GetComponent<Renderer>();
    EXPECT_EQ(rend->GetLook().primitive, PrimitiveKind::Plane);
    // The last two hex digits of the colour are alpha: 80 is 128, so the value is 128 / 255, about
    // 0.502.
    EXPECT_NEAR(rend->GetLook().color.a, 128 / 255.0f, 1e-6);
    auto* anim = scene.FindObject("Man")->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    // The animator is already in its "default" state once loading ends, with no update in between.
    EXPECT_EQ(anim->CurrentState(), 0);
    auto* img = scene.FindObject("Gauge")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(img->FillAmount(), 0.25f);
    EXPECT_EQ(img->GetFillMethod(), FillMethod::Radial360);
    // The content lists only an Image, yet the object also answers for a UIElement, and that is
    // where "size" can be read.
    EXPECT_EQ(scene.FindObject("Gauge")->GetComponent<UIElement>()->Size(), (Vector2{100, 20}));
    // Materials carry named floats that code and drawing read ("_Arc2" of a ring gauge).
    auto* ring = scene.FindObject("Ring")->GetComponent<Renderer>();
    // The object was declared with a SpriteRenderer but is found by asking for a Renderer, so the
    // lookup also accepts derived types. Materials keep the order of the content list.
    ASSERT_EQ(ring->Materials().size(), 2u);
    EXPECT_EQ(ring->GetMaterial(0)->Name(), "Ring");
    EXPECT_FLOAT_EQ(ring->GetMaterial(0)->GetFloat("_Arc2"), 270.0f);
    EXPECT_EQ(ring->GetMaterial(0)->GetColor(), (Color{1, 0, 0, 1}));
    // Floats belong to one material: the second does not pick up the value given to the first.
    EXPECT_FALSE(ring->GetMaterial(1)->HasFloat("_Arc2"));
}

// Each message has the document's name, the path to the offending value with array positions
// counted from 0, and the problem. In the repeated state case the path ends in states/1/state,
// because the second entry is the one refused.
TEST(EngineComponents, BadValuesNameTheField) {
    struct Case {
        const char* doc;
        const char* error;
    } cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Renderer", "primitive": "Cone"}]}]})",
         "t.json: /objects/0/components/0/primitive: unknown name \"Cone\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "CapsuleCollider", "direction": 3}]}]})",
         "t.json: /objects/0/components/0/direction: expected 0 (x), 1 (y) or 2 (z)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Animator", "states": [
            {"state": 1, "clip": {"name": "a", "length": 1}}, {"state": 1, "clip": {"name": "b", "length": 1}}]}]}]})",
         "t.json: /objects/0/components/0/states/1/state: state 1 is given twice"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Animator", "states": [
            {"state": 1, "clip": {"name": "a", "length": 1, "events": [{"time": 2, "name": "x"}]}}]}]}]})",
         "t.json: /objects/0/components/0/states/0/clip/events/0/time: must lie within the clip"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Renderer", "color": "red"}]}]})",
         "t.json: /objects/0/components/0/color: expected a colour \"#rrggbb\" or \"#rrggbbaa\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Renderer", "materials": [{"float": {}}]}]}]})",
         "t.json: /objects/0/components/0/materials/0/float: unknown key"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Renderer", "materials": [{"floats": {"_Arc2": "x"}}]}]}]})",
         "t.json: /objects/0/components/0/materials/0/floats/_Arc2: expected a number, got string"},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps objects left by a load that stopped halfway out of the
        // next one.
        Scene scene;
        EXPECT_EQ(LoadError(scene, c.doc), c.error);
    }
}
