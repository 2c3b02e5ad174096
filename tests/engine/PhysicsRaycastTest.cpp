#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

class PhysicsRaycast : public ::testing::Test {
  protected:
    void SetUp() override {
        Layers::SetName(8, "Floor");
        Layers::SetName(9, "Wall");
        floorMask = Layers::GetMask({"Floor"});
    }
    void TearDown() override { Layers::Reset(); }

    BoxCollider* Box(Vector3 pos, Vector3 size, int layer, Vector3 euler = {}) {
        GameObject* o = scene.CreateObject("box");
        o->SetLayer(layer);
        o->GetTransform().SetPosition(pos);
        o->GetTransform().SetEulerAngles(euler);
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize(size);
        return c;
    }
    bool Down(Vector3 from, float length, int mask, RaycastHit& hit, bool triggers = false) {
        return scene.Physics().Raycast(from, {0, -1, 0}, length, mask, hit, triggers);
    }

    Scene scene;
    int floorMask = 0;
};

void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

} // namespace

TEST_F(PhysicsRaycast, DownOntoTheNearestFloorOfTheMask) {
    BoxCollider* low = Box({0, -3, 0}, {10, 1, 10}, 8);     // top at -2.5
    BoxCollider* high = Box({0, -0.5f, 0}, {10, 1, 10}, 8); // top at 0
    Box({0, 0.5f, 0}, {10, 0.2f, 10}, 9);                   // a nearer wall slab, not in the mask
    RaycastHit hit;
    // Cast from 1 above a character standing at (2, 0, 1), 5 long, as characters follow the floor.
    ASSERT_TRUE(Physics::Raycast({2, 1, 1}, {0, -1, 0}, 5, floorMask, hit));
    EXPECT_EQ(hit.collider, high);
    EXPECT_NEAR(hit.distance, 1, 1e-5f);
    ExpectNear(hit.point, {2, 0, 1});
    ExpectNear(hit.normal, {0, 1, 0});
    // Starting inside the upper floor, the ray meets only the lower one.
    ASSERT_TRUE(Down({2, -0.2f, 1}, 5, floorMask, hit));
    EXPECT_EQ(hit.collider, low);
    EXPECT_NEAR(hit.distance, 2.3f, 1e-5f);
    // Every layer: the wall slab is nearest.
    ASSERT_TRUE(Down({2, 1, 1}, 5, Layers::Everything, hit));
    EXPECT_NEAR(hit.distance, 0.4f, 1e-5f);
}

TEST_F(PhysicsRaycast, MissesShortBehindBesideAndSkipped) {
    Box({0, -0.5f, 0}, {2, 1, 2}, 8);
    BoxCollider* trigger = Box({0, 3, 0}, {2, 2, 2}, 8); // above the origin, so behind a downward ray
    RaycastHit hit;
    hit.distance = 42;
    EXPECT_FALSE(Down({0, 1, 0}, 0.9f, floorMask, hit));                     // too short
    EXPECT_FALSE(Down({1.5f, 1, 0}, 5, floorMask, hit));                     // beside
    EXPECT_FALSE(Down({0, -2, 0}, 5, floorMask, hit));                       // below: the floor is behind
    EXPECT_FALSE(Down({0, 1, 0}, 5, Layers::GetMask({"Wall"}), hit));        // other layer
    EXPECT_FALSE(scene.Physics().Raycast({0, 1, 0}, {}, 5, floorMask, hit)); // no direction
    EXPECT_EQ(hit.distance, 42);                                             // a miss leaves the hit alone

    // Triggers only when asked for: from above, the ray passes the trigger and lands on the floor.
    trigger->SetTrigger(true);
    ASSERT_TRUE(scene.Physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, floorMask, hit));
    EXPECT_NEAR(hit.distance, 5, 1e-5f);
    ASSERT_TRUE(scene.Physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, floorMask, hit, true));
    EXPECT_EQ(hit.collider, trigger);
    EXPECT_NEAR(hit.distance, 1, 1e-5f);

    // Colliders that take no part are not hit.
    trigger->GetGameObject().SetActive(false);
    ASSERT_TRUE(scene.Physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, floorMask, hit, true));
    EXPECT_NEAR(hit.distance, 5, 1e-5f);
}

TEST_F(PhysicsRaycast, HitsEveryShapeWithItsSurfaceNormal) {
    GameObject* ball = scene.CreateObject("ball");
    ball->GetTransform().SetPosition({0, 0, 10});
    ball->AddComponent<SphereCollider>()->SetRadius(1);
    GameObject* pill = scene.CreateObject("pill"); // upright, segment y in [-1, 1] around (5, 0, 0)
    pill->GetTransform().SetPosition({5, 0, 0});
    auto* cap = pill->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(3);
    Box({-5, 0, 0}, {2, 2, 2}, 0, {0, 45, 0}); // turned: a vertical edge points at +x

    RaycastHit hit;
    PhysicsWorld& w = scene.Physics();
    ASSERT_TRUE(w.Raycast({0, 0.5f, 0}, {0, 0, 2}, 20, Layers::Everything, hit)); // direction gets normalised
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(0.75f), 1e-4f);
    ExpectNear(hit.normal, Vector3{0, 0.5f, -std::sqrt(0.75f)});

    ASSERT_TRUE(w.Raycast({0, 0.5f, 0}, {1, 0, 0}, 20, Layers::Everything, hit)); // the capsule's side
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    ExpectNear(hit.normal, {-1, 0, 0});
    ASSERT_TRUE(w.Raycast({5, 5, 0}, {0, -1, 0}, 20, Layers::Everything, hit)); // its top cap
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    ExpectNear(hit.normal, {0, 1, 0});
    ASSERT_TRUE(w.Raycast({5.3f, 5, 0}, {0, -1, 0}, 20, Layers::Everything, hit)); // off-centre on the cap
    EXPECT_NEAR(hit.distance, 4 - 0.4f, 1e-4f);
    // From inside, even along the axis towards an end ball, nothing.
    EXPECT_FALSE(w.Raycast({5, 0, 0}, {0, 1, 0}, 20, Layers::Everything, hit));

    // The turned box: a ray along -x slightly above the middle meets a face turned 45 degrees.
    ASSERT_TRUE(w.Raycast({0, 0, 0.2f}, {-1, 0, 0}, 20, Layers::Everything, hit));
    EXPECT_NEAR(hit.distance, 5 - (std::sqrt(2.0f) - 0.2f), 1e-4f);
    ExpectNear(hit.normal, Vector3{1, 0, 1}.Normalized());
}

TEST(PhysicsLayers, NamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Floor"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    Layers::SetName(8, "Floor");
    Layers::SetName(31, "Customer");
    Layers::SetName(32, "Nope"); // refused
    EXPECT_EQ(Layers::NameToLayer("Floor"), 8);
    EXPECT_EQ(Layers::LayerToName(31), "Customer");
    EXPECT_EQ(Layers::LayerToName(40), "");
    int mask = Layers::GetMask({"Floor", "Customer", "Unknown"});
    EXPECT_EQ(static_cast<unsigned>(mask), (1u << 8) | (1u << 31));
    EXPECT_TRUE(Layers::InMask(31, mask));
    EXPECT_FALSE(Layers::InMask(0, mask));
    EXPECT_FALSE(Layers::InMask(-1, Layers::Everything));
    Layers::SetInteract(8, 31, false);
    Layers::Reset();
    EXPECT_EQ(Layers::NameToLayer("Floor"), -1);
    EXPECT_EQ(Layers::LayerToName(0), "Default");
    EXPECT_TRUE(Layers::Interact(8, 31));
}

TEST_F(PhysicsRaycast, TurningTriggersOnAndOffKeepsWhatRaysSeeAndTheirTies) {
    // Three equal floors in one place: a tie goes to the earliest registered that counts.
    BoxCollider* first = Box({0, -0.5f, 0}, {4, 1, 4}, 8);
    BoxCollider* second = Box({0, -0.5f, 0}, {4, 1, 4}, 8);
    BoxCollider* third = Box({0, -0.5f, 0}, {4, 1, 4}, 8);
    third->SetTrigger(true);
    RaycastHit hit;
    struct Case {
        const char* what;
        BoxCollider* changed;
        bool trigger;
        BoxCollider* solidHit; // with triggers skipped (nullptr: nothing)
    } cases[] = {
        {"first turns trigger", first, true, second},
        {"second turns trigger", second, true, nullptr},
        {"third stops being one", third, false, third},
        {"first comes back before the others", first, false, first},
        {"set twice", first, false, first},
        {"second comes back between", second, false, first},
        {"first turns trigger again", first, true, second},
    };
    for (const Case& c : cases) {
        c.changed->SetTrigger(c.trigger);
        const bool found = Down({1, 2, 1}, 5, floorMask, hit);
        EXPECT_EQ(found ? hit.collider : nullptr, c.solidHit) << c.what;
        ASSERT_TRUE(Down({1, 2, 1}, 5, floorMask, hit, true)) << c.what;
        EXPECT_EQ(hit.collider, first) << c.what; // with triggers, the first always
    }
}
