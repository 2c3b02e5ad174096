// What the renderer takes from a scene each frame: only what is visible, in the right lists.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Renderer.h"
#include "engine/visual/SpriteRenderer.h"
#include "game/core/GameEnums.h"
#include "render/FigureBuilder.h"
#include "render/SceneCollector.h"

using namespace engine;
using render::DrawLists;

namespace {

// Builds small scenes, runs the collector over them and checks the instance lists, labels,
// particles and character counts it leaves behind. Each test has its own scene and collector, and
// works in the order of editing the scene, calling Collect and then reading the lists. Every
// Collect replaces what the one before it gathered, so a test may change one thing and collect
// again. Where a character is involved, the expected shapes are made by calling PoseFor and
// BuildFigure directly, with the same state, time and colours that the collector should have found
// in the scene.
class SceneCollector : public ::testing::Test {
  protected:
    // Declared before the collector, so it is destroyed after it and anything the collector still
    // points at in the scene outlives it.
    Scene scene;
    // The render:: is needed because the fixture has the same name and would otherwise be found
    // first.
    render::SceneCollector collector;

    // The scene owns the object, and the returned pointer is only for further edits. Without a
    // parent the object is a root. The default colour counts as opaque.
    Renderer* Add(const char* name, PrimitiveKind kind, Color color = {}, Transform* parent = nullptr) {
        auto* r = scene.CreateObject(name, parent)->AddComponent<Renderer>();
        r->EditLook().primitive = kind;
        r->EditLook().color = color;
        return r;
    }
    // Both counts are of single instances after the last Collect, not of objects: one capsule adds
    // a cylinder and two spheres.
    std::size_t Opaque(DrawLists::Shape s) const { return collector.Shapes().opaque[s].size(); }
    std::size_t Clear(DrawLists::Shape s) const { return collector.Shapes().clear[s].size(); }
};

} // namespace

TEST_F(SceneCollector, DrawsWhatIsShownInItsShapeAndSkipsWhatIsNot) {
    Add("Floor", PrimitiveKind::Box);
    // An alpha of 0.5 sends it to the see-through list instead of the opaque one.
    Add("Water", PrimitiveKind::Box, {0.3f, 0.6f, 1, 0.5f});
    Add("Post", PrimitiveKind::Capsule)->EditLook().size = {0.5f, 2, 0.5f};
    Add("Off", PrimitiveKind::Sphere)->SetEnabled(false);
    Renderer* hidden = Add("Hidden", PrimitiveKind::Cylinder);
    // Its own object stays active; it must vanish only because its parent is switched off on the
    // next line.
    Add("UnderHidden", PrimitiveKind::Cylinder, {}, &hidden->GetTransform());
    hidden->GetGameObject().SetActive(false);
    // No shape comes of this one, yet its text has to reach the labels.
    Add("LabelOnly", PrimitiveKind::None)->EditLook().label = "$30";
    GameObject* canvas = scene.CreateObject("UI");
    canvas->AddComponent<Canvas>();
    // An ordinary box, left out only because it hangs below a canvas.
    Add("InTheInterface", PrimitiveKind::Box, {}, &canvas->GetTransform());
    scene.CreateTemplate("Template")->AddComponent<Renderer>()->EditLook().primitive = PrimitiveKind::Box;

    collector.Collect(scene, 0);
    // Four boxes were made and this list holds only the floor: the water is see-through, and the
    // interface and template boxes are not drawn.
    EXPECT_EQ(Opaque(DrawLists::Box), 1u);
    EXPECT_EQ(Clear(DrawLists::Box), 1u);
    EXPECT_EQ(Opaque(DrawLists::Cylinder), 1u); // the capsule's body, not the hidden ones
    EXPECT_EQ(Opaque(DrawLists::Sphere), 2u);   // the capsule's ends; the disabled sphere is not drawn
    // The capsule's body is its height less one width, its ends a width round.
    const render::Instance& body = collector.Shapes().opaque[DrawLists::Cylinder][0];
    // Matrices are stored column by column, so element 5 is the upright scale: the height of 2
    // less the width of 0.5.
    EXPECT_FLOAT_EQ(body.model[5], 1.5f);
    ASSERT_EQ(collector.Labels().size(), 1u);
    EXPECT_EQ(*collector.Labels()[0].text, "$30");
}

TEST_F(SceneCollector, ColourComesFromLookMaterialAndPropertyBlock) {
    Renderer* r = Add("Tile", PrimitiveKind::Box, {0.5f, 1, 1, 1});
    r->SetMaterial(0, std::make_shared<Material>("tile", Color{1, 0.5f, 1, 1}));
    // The colour of the look multiplies that of the material, channel by channel: red 0.5 * 1 and
    // green 1 * 0.5.
    EXPECT_EQ(render::RendererColor(*r), (Color{0.5f, 0.5f, 1, 1}));
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 1, 0.25f, 1});
    r->SetPropertyBlock(block);
    // The block's colour takes the place of the material's and is then multiplied by the look.
    // Green shows it: it returns to 1, where multiplying all three would have left 0.5.
    EXPECT_EQ(render::RendererColor(*r), (Color{0.5f, 1, 0.25f, 1}));
}

TEST_F(SceneCollector, RingGaugeShowsItsArc) {
    auto* ring = scene.CreateObject("Gauge")->AddComponent<SpriteRenderer>();
    auto material = std::make_shared<Material>("ring");
    ring->SetMaterial(0, material);
    // The full ring has 36 segments of 10 degrees, so 180 degrees fills 18 and 10 degrees fills
    // one.
    const std::pair<float, std::size_t> cases[] = {{360, 36}, {180, 18}, {10, 1}, {0, 0}};
    for (auto [degrees, segments] : cases) {
        // The material is shared with the renderer, so changing it here is enough and it need not
        // be set again.
        material->SetFloat("_Arc2", degrees);
        collector.Collect(scene, 0);
        EXPECT_EQ(Opaque(DrawLists::Quad), segments) << degrees;
        EXPECT_EQ(Clear(DrawLists::Quad), 36 - segments) << degrees; // the faint track of the rest
    }
    material->SetFloat("_Arc2", 360);
    MaterialPropertyBlock block;
    // A quarter against the material's full ring: 9 segments if the block is used and 36 if not.
    block.SetFloat("_Arc2", 90);
    ring->SetPropertyBlock(block);
    collector.Collect(scene, 0);
    EXPECT_EQ(Opaque(DrawLists::Quad), 9u); // the block wins

    // However the sprite is turned, the ring lies on the floor at its place, its top towards +z, and
    // a quarter runs clockwise seen from above: from +z towards +x.
    Transform& t = ring->GetTransform();
    // Away from the origin and off the floor, so that a ring drawn in the wrong place or at the
    // wrong height shows.
    t.SetPosition({1, 0.5f, 2});
    for (Vector3 turn : {Vector3{-90, 0, 0}, Vector3{0, 0, 0}, Vector3{30, 140, 10}}) {
        t.SetEulerAngles(turn);
        collector.Collect(scene, 0);
        const auto& quads = collector.Shapes().opaque[DrawLists::Quad];
        ASSERT_EQ(quads.size(), 9u);
        // Elements 12 to 14 of the matrix are the position. In the quarter from +z to +x every
        // segment lies beyond the centre (1, 2) on both axes, whatever the turn of the sprite.
        for (const render::Instance& q : quads) {
            EXPECT_NEAR(q.model[13], 0.5f + render::kRingLift, 1e-4f) << turn.x << " " << turn.y;
            EXPECT_GT(q.model[12], 1.0f) << turn.y;
            EXPECT_GT(q.model[14], 2.0f) << turn.y;
        }
        // The segments are listed in the order of the arc, so the first is the one at the top and
        // the last the one nearest +x.
        EXPECT_GT(quads.front().model[14], quads.back().model[14]); // starts at the top
        EXPECT_LT(quads.front().model[12], quads.back().model[12]); // and runs towards +x
    }
}

TEST_F(SceneCollector, CharacterIsAFigureColouredByItsNamedParts) {
    GameObject* customer = scene.CreateObject("Customer");
    // The animator makes this object a character, and its State number picks the pose.
    customer->AddComponent<Animator>()->SetInteger("State", 8);
    Add("Shirt", PrimitiveKind::Box, {1, 0, 0, 1}, &customer->GetTransform());
    Add("Pants", PrimitiveKind::Box, {0, 0, 1, 1}, &customer->GetTransform());
    Renderer* hat = Add("TowelHat", PrimitiveKind::Sphere, {0, 1, 0, 1}, &customer->GetTransform());
    hat->GetGameObject().SetActive(false);
    // Its name is no part of a figure, so it adds a sphere of its own, which is the + 1 in the
    // sphere count below.
    Add("Bubble", PrimitiveKind::Sphere, {1, 1, 0, 1}, &customer->GetTransform()); // drawn as it is

    collector.Collect(scene, 0);
    EXPECT_EQ(collector.CharacterCount(), 1u);
    render::FigureLook look;
    look.Take(render::FigurePart::Shirt, {1, 0, 0, 1});
    look.Take(render::FigurePart::Pants, {0, 0, 1, 1});
    DrawLists figure;
    // The identity matrix and time 0 match a customer at the origin collected at time 0.
    render::BuildFigure(glm::mat4(1.0f), render::PoseFor(8, 0), look, figure);
    // Equal counts also prove that the shirt and trouser boxes only lent their colours and were
    // not drawn themselves.
    EXPECT_EQ(Opaque(DrawLists::Box), figure.opaque[DrawLists::Box].size());
    EXPECT_EQ(Opaque(DrawLists::Sphere), figure.opaque[DrawLists::Sphere].size() + 1);
    auto wears = [&](Color c) {
        for (const render::Instance& i : collector.Shapes().opaque[DrawLists::Box])
            if (i.color[0] == c.r && i.color[1] == c.g && i.color[2] == c.b) return true;
        return false;
    };
    EXPECT_TRUE(wears({1, 0, 0, 1}));
    EXPECT_TRUE(wears({0, 0, 1, 1}));
    EXPECT_FALSE(wears({0, 1, 0, 1})); // the hidden hat
}

namespace {

// A customer as content builds one: the animator on a model below the customer's object, one renderer
// per part below the model, shown or hidden by what the customer wears.
struct Customer {
    // All eight colours differ, so an instance can be traced to its part by colour alone.
    static constexpr Color kSkin{0.9f, 0.75f, 0.6f, 1}, kShirt{1, 0, 0, 1}, kSkirt{1, 0.4f, 0.7f, 1},
        kPants{0, 0, 1, 1}, kGirlHair{0.5f, 0.3f, 0, 1}, kManHair{0.1f, 0.1f, 0.1f, 1},
        kGown{0, 0.8f, 0.6f, 1}, kHat{0.9f, 0.9f, 0.2f, 1};
    // These point into the scene, which owns the renderers, so a Customer must not be used after
    // its scene is gone.
    Renderer *skin, *shirt, *skirt, *pants, *girlHair, *manHair, *gown, *hat;

    Customer(Scene& scene, int state) {
        GameObject* root = scene.CreateObject("Customer");
        GameObject* model = scene.CreateObject("Model", &root->GetTransform());
        model->AddComponent<Animator>()->SetInteger("State", state);
        auto part = [&](const char* name, Color c) {
            auto* r = scene.CreateObject(name, &model->GetTransform())->AddComponent<Renderer>();
            // The colour sits in the material here, not in the look as with Add, so the collector
            // has to read it from there.
            r->SetMaterial(0, std::make_shared<Material>(name, c));
            return r;
        };
        // The object names tie these renderers to the parts of the figure, so a renamed part would
        // no longer colour it.
        skin = part("Skin", kSkin);
        shirt = part("Shirt", kShirt);
        skirt = part("Skirt", kSkirt);
        pants = part("Pants", kPants);
        girlHair = part("GirlHair_1", kGirlHair);
        manHair = part("ManHair_1", kManHair);
        gown = part("TowelGown", kGown);
        hat = part("TowelHat", kHat);
    }
    // Sets all seven garments and hair parts each time, so nothing is left over from an earlier
    // outfit. The skin is not in the list and stays active.
    void Wear(const std::vector<Renderer*>& shown) {
        for (Renderer* r : {shirt, skirt, pants, girlHair, manHair, gown, hat})
            r->GetGameObject().SetActive(std::find(shown.begin(), shown.end(), r) != shown.end());
    }
};

// Compares red, green and blue only; alpha is ignored.
bool Near(const render::Instance& i, Color c, float tolerance = 1e-4f) {
    return std::abs(i.color[0] - c.r) < tolerance && std::abs(i.color[1] - c.g) < tolerance &&
           std::abs(i.color[2] - c.b) < tolerance;
}

} // namespace

TEST_F(SceneCollector, ACustomerWearsWhatItsShownPartsSay) {
    Customer c(scene, 0);
    struct Case {
        const char* name;
        std::vector<Renderer*> shown;
        // Colours that must be found somewhere among the opaque shapes, and colours that must not.
        std::vector<Color> on, off;
        std::size_t cylinders; // the skirt
    };
    const Case cases[] = {
        {"outdoor, skirt and long hair",
         {c.shirt, c.skirt, c.girlHair},
         {Customer::kShirt, Customer::kSkirt, Customer::kGirlHair},
         {Customer::kPants, Customer::kGown, Customer::kHat, Customer::kManHair},
         1},
        {"outdoor, trousers and short hair",
         {c.shirt, c.pants, c.manHair},
         {Customer::kShirt, Customer::kPants, Customer::kManHair},
         {Customer::kSkirt, Customer::kGown, Customer::kHat, Customer::kGirlHair},
         0},
        {"hall clothes",
         {c.gown, c.hat},
         {Customer::kGown, Customer::kHat},
         {Customer::kShirt, Customer::kSkirt, Customer::kPants, Customer::kGirlHair, Customer::kManHair},
         0},
        {"bare skin under a towel hat",
         {c.hat},
         {Customer::kSkin, Customer::kHat},
         {Customer::kShirt, Customer::kSkirt, Customer::kPants, Customer::kGown, Customer::kGirlHair},
         0},
    };
    for (const Case& k : cases) {
        // The same customer is dressed again for each case, so the collector has to read the parts
        // afresh on every Collect.
        c.Wear(k.shown);
        collector.Collect(scene, 0);
        ASSERT_EQ(collector.CharacterCount(), 1u) << k.name;
        EXPECT_EQ(Opaque(DrawLists::Cylinder), k.cylinders) << k.name;
        auto shows = [&](Color color) {
            // Goes through every kind of shape, since a colour may be worn on a box, a sphere or a
            // cylinder.
            for (int shape = 0; shape < DrawLists::ShapeCount; ++shape)
                for (const render::Instance& i : collector.Shapes().opaque[shape])
                    if (Near(i, color)) return true;
            return false;
        };
        for (Color on : k.on)
            EXPECT_TRUE(shows(on)) << k.name << " lacks " << on.r << "," << on.g << "," << on.b;
        for (Color off : k.off)
            EXPECT_FALSE(shows(off)) << k.name << " shows " << off.r << "," << off.g << "," << off.b;
    }
    // Only the figure draws: the part renderers make no shapes of their own.
    render::FigureLook look;
    // This relies on the last row of the table: the customer still wears only the towel hat, so
    // skin and hat are the two colours to take. Reordering the cases would break it.
    look.Take(render::FigurePart::Skin, Customer::kSkin);
    look.Take(render::FigurePart::Hat, Customer::kHat);
    DrawLists figure;
    render::BuildFigure(glm::mat4(1.0f), render::PoseFor(0, 0), look, figure);
    EXPECT_EQ(collector.Shapes().Count(), figure.Count());
}

TEST_F(SceneCollector, AWarmOrCoolSkinTintRisesFromTheSolesToItsThreshold) {
    Customer c(scene, 0);
    // Clothes would cover the legs and hide whether the tint has reached them.
    c.Wear({c.hat}); // in the water: bare skin, so every height of the body shows
    constexpr Color kHot{1, 0.1f, 0.1f, 1}, kCold{0.1f, 0.3f, 1, 1};
    struct Case {
        const char* name;
        const char* second;  // name of the skin's second material; nullptr: none
        Color color;         // its colour
        float materialFloat; // its "_VerticalFogThreshold" in metres; < 0: not set
        float blockFloat;    // the property block's for material 1; < 0: no block
        // Whether the tint should show on the head and on the shins. The threshold is a height
        // above the soles, so 0.9 reaches only the legs and 1.8 the head as well.
        bool headTinted, legsTinted;
    };
    // The height comes from the block if it has one, else from the material, and with neither the
    // tint covers everything. A threshold of 0 is a real value and differs from -1, which leaves
    // it unset. In the last three rows the block asks for 1.8 and still nothing may show, as there
    // is no tint to apply.
    const Case cases[] = {
        {"hot up to the waist", "SkinHotTint", kHot, 0, 0.9f, false, true},
        {"cold up to the head (the material's own threshold)", "SkinColdTint", kCold, 1.8f, -1, true, true},
        {"the block wins over the material", "SkinHotTint", kHot, 1.8f, 0.9f, false, true},
        {"a threshold of 0 shows none", "SkinHotTint", kHot, -1, 0, false, false},
        {"no threshold at all tints everything", "SkinHotTint", kHot, -1, -1, true, true},
        {"the normal set by name, with a stale block", "SkinNone", kHot, -1, 1.8f, false, false},
        {"the normal set by a see-through colour", "Skin2", {1, 0.1f, 0.1f, 0}, -1, 1.8f, false, false},
        {"one material only", nullptr, kHot, -1, 1.8f, false, false},
    };
    for (const Case& k : cases) {
        // Clears both slots, or the row with one material would keep the tint of the row before.
        c.skin->SetMaterials({});
        c.skin->SetMaterial(0, std::make_shared<Material>("Skin", Customer::kSkin));
        if (k.second) {
            auto second = std::make_shared<Material>(k.second, k.color);
            if (k.materialFloat >= 0) second->SetFloat("_VerticalFogThreshold", k.materialFloat);
            c.skin->SetMaterial(1, second);
        }
        MaterialPropertyBlock block;
        if (k.blockFloat >= 0) block.SetFloat("_VerticalFogThreshold", k.blockFloat);
        // Set even when it is empty, so that the block of the previous case is replaced. Index 1
        // ties it to the second material, not to the skin itself.
        c.skin->SetPropertyBlock(block, 1);
        collector.Collect(scene, 0);

        const auto& boxes = collector.Shapes().opaque[DrawLists::Box];
        // The first opaque sphere is taken to be the head, which depends on the order in which
        // BuildFigure adds its shapes.
        const render::Instance& head = collector.Shapes().opaque[DrawLists::Sphere].at(0);
        EXPECT_EQ(!Near(head, Customer::kSkin), k.headTinted) << k.name;
        if (k.headTinted) { // towards the tint's colour
            const Color tint = k.color;
            // Measured on red and blue: plain skin is 1.2 away from the cold tint and 0.6 from the
            // hot one, and a tinted head has to be nearer than that.
            EXPECT_LT(std::abs(head.color[0] - tint.r) + std::abs(head.color[2] - tint.b),
                      std::abs(Customer::kSkin.r - tint.r) + std::abs(Customer::kSkin.b - tint.b))
                << k.name;
        }
        // The shins are the lowest bare parts: a box low on the figure, drawn in plain skin or not.
        bool plainShin = false;
        // Element 13 is the height of the box's centre. One box in plain skin between 0.1 and 0.4
        // m is enough to say that the tint did not reach the shins.
        for (const render::Instance& i : boxes)
            if (i.model[13] > 0.1f && i.model[13] < 0.4f && Near(i, Customer::kSkin)) plainShin = true;
        EXPECT_EQ(!plainShin, k.legsTinted) << k.name;
    }
}

TEST_F(SceneCollector, WhatAFigureHoldsInItsHandMovesWithTheHand) {
    // A mop placed at the right hand of the figure at rest, as content places a tool.
    glm::mat4 rest[2];
    // Fills in both hands; index 1 is the right one, and column 3 of its matrix is its position.
    render::FigureHands(glm::mat4(1.0f), render::PoseFor(0, 0), rest);
    GameObject* model = scene.CreateObject("Model");
    auto* animator = model->AddComponent<Animator>();
    GameObject* hand = scene.CreateObject("RightHand", &model->GetTransform());
    // With the hand object exactly where the resting figure has its hand, the mop should follow
    // the posed hand with no offset.
    hand->GetTransform().SetLocalPosition({rest[1][3].x, rest[1][3].y, rest[1][3].z});
    Add("Mop", PrimitiveKind::Box, {0, 1, 1, 1}, &hand->GetTransform())->EditLook().size = {0.05f, 0.05f,
                                                                                            0.05f};
    // Finds the mop by its cyan colour. A gtest ASSERT can't be used in a function that returns a
    // value, so a failure is recorded by hand and a zero position returned.
    auto mop = [&]() -> glm::vec3 {
        for (const render::Instance& i : collector.Shapes().opaque[DrawLists::Box])
            if (Near(i, {0, 1, 1, 1})) return {i.model[12], i.model[13], i.model[14]};
        ADD_FAILURE() << "the mop is not drawn";
        return {};
    };
    for (HumanState state :
         {HumanState::Idle, HumanState::ClothChange, HumanState::Clean, HumanState::Counter}) {
        animator->SetInteger("State", static_cast<int>(state));
        collector.Collect(scene, 0.4);
        glm::mat4 posed[2];
        // The pose is worked out for the same state and the same 0.4 seconds as in Collect; with
        // another time the hands could be elsewhere.
        render::FigureHands(glm::mat4(1.0f), render::PoseFor(static_cast<int>(state), 0.4f), posed);
        const glm::vec3 at = mop();
        EXPECT_NEAR(at.x, posed[1][3].x, 1e-3f) << static_cast<int>(state);
        EXPECT_NEAR(at.y, posed[1][3].y, 1e-3f) << static_cast<int>(state);
        EXPECT_NEAR(at.z, posed[1][3].z, 1e-3f) << static_cast<int>(state);
    }
    // Hands up to change clothes: the mop is over the head, not left at the hip, and still upright.
    animator->SetInteger("State", static_cast<int>(HumanState::ClothChange));
    collector.Collect(scene, 0.4);
    EXPECT_GT(mop().y, 1.9f);
    for (const render::Instance& i : collector.Shapes().opaque[DrawLists::Box])
        if (Near(i, {0, 1, 1, 1})) {
            // If the mop were turned along with the hand, this element would no longer be its
            // plain size of 0.05.
            EXPECT_NEAR(i.model[5], 0.05f, 1e-4f); // its up axis untouched
        }
}

TEST_F(SceneCollector, InAViewFiguresOffScreenAreNotBuiltAndSmallOnesAreCoarse) {
    // From 1 m up along -z at 1280x720: 10 m ahead a figure is about 117 pixels tall, 60 m ahead 20.
    render::ViewSetup view;
    view.eye = {0, 1, 0};
    view.view = glm::lookAt(view.eye, glm::vec3(0, 1, -1), glm::vec3(0, 1, 0));
    view.projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 200.0f);
    view.viewport[2] = 1280;
    view.viewport[3] = 720;
    // The scale from metres at a distance of one metre to pixels: 1 / tan(30°) is about 1.732,
    // times half of the 720 rows gives about 624.
    view.focalPixels = view.projection[1][1] * 360.0f;
    // An animator alone is enough to be a character; with no named parts below it, the figure
    // takes the default look, as the empty {} does in the reference figures.
    auto character = [&](const char* name, glm::vec3 at) {
        GameObject* o = scene.CreateObject(name);
        o->AddComponent<Animator>();
        o->GetTransform().SetPosition({at.x, at.y, at.z});
        return o;
    };
    character("Near", {0, 0, -10});
    character("Far", {0, 0, -60});
    // The eye looks along -z, so z = 8 is behind it.
    GameObject* behind = character("Behind", {0, 0, 8});
    // What the figure behind the eye holds is still placed by its hand (and left out when drawn).
    GameObject* hand = scene.CreateObject("RightHand", &behind->GetTransform());
    Add("Mop", PrimitiveKind::Box, {0, 1, 1, 1}, &hand->GetTransform());

    DrawLists full, coarse;
    render::BuildFigure(glm::mat4(1.0f), render::PoseFor(0, 0), {}, full, render::FigureDetail::Full);
    render::BuildFigure(glm::mat4(1.0f), render::PoseFor(0, 0), {}, coarse, render::FigureDetail::Coarse);
    const std::size_t fullBoxes = full.opaque[DrawLists::Box].size(),
                      coarseBoxes = coarse.opaque[DrawLists::Box].size();
    // If both details had equally many boxes, the sum checked below couldn't tell a coarse figure
    // from a full one.
    ASSERT_LT(coarseBoxes, fullBoxes);

    collector.Collect(scene, 0, &view);
    // All three are counted as characters, but only the two in view are built.
    EXPECT_EQ(collector.CharacterCount(), 3u);
    EXPECT_EQ(collector.ShownCharacterCount(), 2u);
    EXPECT_EQ(collector.Shapes().figures.size(), 3u); // two figures and the end of the last
    // The near figure in full, the far one coarse, and one box for the mop.
    EXPECT_EQ(Opaque(DrawLists::Box), fullBoxes + coarseBoxes + 1);
    const auto& boxes = collector.Shapes().opaque[DrawLists::Box];
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const render::Instance& i) {
        return Near(i, {0, 1, 1, 1}) && i.model[14] > 7; // the mop, at the hand behind the eye
    }));

    // Without a view every figure is built in full.
    collector.Collect(scene, 0);
    // With no view there is nothing to measure size or visibility by, so the one behind is built
    // too, and the far one gets its full detail back.
    EXPECT_EQ(collector.ShownCharacterCount(), 3u);
    EXPECT_EQ(Opaque(DrawLists::Box), 3 * fullBoxes + 1);
}

TEST_F(SceneCollector, ParticlesAndWorldTextAreCollected) {
    GameObject* fx = scene.CreateObject("Steam");
    fx->GetTransform().SetPosition({2, 1, 3});
    auto* steam = fx->AddComponent<ParticleSystem>();
    // Keeps the system still until Play, so the half second simulated below is all the time it
    // runs.
    steam->SetPlayOnAwake(false);
    steam->Emission().SetRateOverTime(20);
    steam->EditLook().shape = ParticleSystem::Shape::Cone;
    steam->Play();
    steam->Simulate(0.5f);
    auto* price = scene.CreateObject("Price")->AddComponent<Text>();
    price->SetText("Lv.2");
    price->SetFontSize(0.5f);

    collector.Collect(scene, 0);
    // Compared with the system's own count, not with a fixed number; at 20 a second about 10 are
    // expected. The next line makes sure that two empty lists don't pass as equal.
    ASSERT_EQ(collector.Particles().size(), static_cast<std::size_t>(steam->ParticleCount()));
    ASSERT_GT(steam->ParticleCount(), 0);
    for (const render::ParticleInstance& p : collector.Particles())
        EXPECT_GE(p.position[1], 1.0f); // rising
    ASSERT_EQ(collector.Labels().size(), 1u);
    // For world text the font size becomes the height of the label.
    EXPECT_FLOAT_EQ(collector.Labels()[0].height, 0.5f);
}

TEST_F(SceneCollector, ADoorSwingsAboutItsHingeWithItsOpeningAndClosingClips) {
    // The hinge stands at x = 2; the door panel hangs half a metre to its side (+x).
    GameObject* hinge = scene.CreateObject("Hinge");
    hinge->GetTransform().SetPosition({2, 0, 0});
    auto* clips = hinge->AddComponent<Animation>();
    clips->AddClip({"DoorOpen", 0.5f, false, {}});
    clips->AddClip({"DoorClose", 0.5f, false, {}});
    Renderer* panel = Add("Panel", PrimitiveKind::Box, {}, &hinge->GetTransform());
    // The panel is a child of the hinge, so turning about the hinge moves it along an arc instead
    // of spinning it in place.
    panel->GetTransform().SetLocalPosition({0.5f, 0, 0});
    Loop loop(scene, 1.0f);
    scene.Begin();
    // Reads the list anew on each call, so it gives the position after the latest Collect. Index 0
    // is the panel, the only box in the scene.
    auto panelX = [&] { return collector.Shapes().opaque[DrawLists::Box][0].model[12]; };
    auto panelZ = [&] { return collector.Shapes().opaque[DrawLists::Box][0].model[14]; };

    collector.Collect(scene, 0); // no clip yet: where the transforms put it
    EXPECT_FLOAT_EQ(panelX(), 2.5f);
    clips->Play("DoorOpen");
    // Forty frames of a sixtieth come to about 0.67 seconds, past the 0.5 given for the clip, so
    // the door has stopped at the end of its swing.
    for (int i = 0; i < 40; ++i)
        loop.RunFrame(1.0f / 60.0f, 0);
    collector.Collect(scene, 0); // fully open: turned 100 degrees about the hinge
    float a = render::kDoorSwingDegrees * 3.14159265f / 180.0f;
    // Turning (0.5, 0, 0) about the upright axis by a gives (0.5 cos a, 0, -0.5 sin a). At 100
    // degrees the panel's centre is near x = 1.91 and z = -0.49.
    EXPECT_NEAR(panelX(), 2 + 0.5f * std::cos(a), 1e-4f);
    EXPECT_NEAR(panelZ(), -0.5f * std::sin(a), 1e-4f);
    clips->Play("DoorClose");
    for (int i = 0; i < 40; ++i)
        loop.RunFrame(1.0f / 60.0f, 0);
    collector.Collect(scene, 0); // closed again
    EXPECT_NEAR(panelX(), 2.5f, 1e-4f);
    EXPECT_NEAR(panelZ(), 0, 1e-4f);
    // A clip name that is not one of the door's gives no swing at all.
    EXPECT_EQ(render::DoorSwingDegrees("Idle", 0.5f), 0.0f);
}

TEST_F(SceneCollector, OnlyThisScenesShownObjectsDrawAndACharacterBehindADoorSwingsWithIt) {
    // Collect has to go by the scene it is given; if it used the current one, the box made here
    // would turn up in the count below.
    Scene other; // made later: the current scene now
    other.CreateObject("Elsewhere")->AddComponent<Renderer>()->EditLook().primitive = PrimitiveKind::Box;
    GameObject* templ = scene.CreateTemplate("Crate");
    templ->AddComponent<Renderer>()->EditLook().primitive = PrimitiveKind::Cylinder;
    // The clone is an ordinary object and is drawn, so exactly one cylinder comes from the crate.
    scene.Instantiate(*templ);

    GameObject* hinge = scene.CreateObject("Hinge");
    hinge->GetTransform().SetPosition({2, 0, 0});
    auto* clips = hinge->AddComponent<Animation>();
    clips->AddClip({"DoorOpen", 0.5f, false, {}});
    // The guest hangs below the hinge, so the swing has to carry the whole figure and not just
    // plain renderers.
    GameObject* guest = scene.CreateObject("Guest", &hinge->GetTransform());
    guest->GetTransform().SetLocalPosition({0.5f, 0, 0});
    guest->AddComponent<Animator>()->SetInteger("State", 0);
    Add("Shirt", PrimitiveKind::Box, {1, 0, 0, 1}, &guest->GetTransform());
    Loop loop(scene, 1.0f);
    scene.Begin();
    clips->Play("DoorOpen");
    for (int i = 0; i < 40; ++i)
        loop.RunFrame(1.0f / 60.0f, 0);

    collector.Collect(scene, 0);
    EXPECT_EQ(collector.CharacterCount(), 1u);
    render::FigureLook look;
    look.Take(render::FigurePart::Shirt, {1, 0, 0, 1});
    // Read from right to left: out to the guest's place beside the hinge, round by the swing, then
    // to where the hinge stands. In another order the guest would turn about the wrong point.
    const glm::mat4 swung = glm::translate(glm::mat4(1.0f), {2, 0, 0}) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(render::kDoorSwingDegrees), {0, 1, 0}) *
                            glm::translate(glm::mat4(1.0f), {0.5f, 0, 0});
    DrawLists figure;
    render::BuildFigure(swung, render::PoseFor(0, 0), look, figure);
    const std::size_t cylinders = figure.opaque[DrawLists::Cylinder].size();
    ASSERT_EQ(Opaque(DrawLists::Box), figure.opaque[DrawLists::Box].size()); // nothing of the other scene
    EXPECT_EQ(Opaque(DrawLists::Cylinder), cylinders + 1); // and the clone of the template, not the template
    // Both figures add their boxes in the same order, so the first ones are the same body part and
    // all 16 matrix elements can be compared.
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(collector.Shapes().opaque[DrawLists::Box][0].model[k],
                    figure.opaque[DrawLists::Box][0].model[k], 1e-4f)
            << k;

    // Switching off the guest removes the figure, and its shirt must not come back as a loose box.
    guest->SetActive(false);
    collector.Collect(scene, 0);
    EXPECT_EQ(collector.CharacterCount(), 0u);
    EXPECT_EQ(Opaque(DrawLists::Box), 0u);
}

#endif
