/*
 * Builds trigger-free ground from a floor plan and probes it with downward rays, and checks that a
 * walker's trigger gets no contact from it. Layer names are global, so each test resets them
 * before it starts, and the floor's layer must be named before the colliders are built.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavFloor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/content/FloorColliders.h"

using engine::Vector3;

namespace {
// Counts trigger entries on its own object, so a contact with the floor would show as a number
// above 0.
struct Counter : engine::Cloneable<Counter, engine::Behaviour> {
    int enters = 0;
    void OnTriggerEnter(engine::Collider&) override { ++enters; }
};
} // namespace

TEST(FloorColliders, RaysFindTheGroundOfTheShippedPlanAndTriggersIgnoreIt) {
    engine::Layers::Reset();
    engine::Layers::SetName(8, "Floor");
    engine::NavFloor floor;
    ASSERT_TRUE(engine::NavFloor::LoadFile(std::string(BATHHOUSE_CONTENT_DIR) + "/stage.json", floor));
    engine::Scene scene;
    engine::Loop loop(scene, 1.0f / 60);
    BuildFloorColliders(scene, floor);
    engine::GameObject* root = scene.FindObject("FloorColliders");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetTransform().ChildCount(), floor.areas.size());
    // A walker's trigger standing on the floor hears nothing from it.
    engine::GameObject* walker = scene.CreateObject("Walker");
    auto* capsule = walker->AddComponent<engine::CapsuleCollider>();
    capsule->SetTrigger(true);
    // Raises the capsule's middle so that it stands at floor height instead of being centred in
    // it.
    capsule->SetCenter({0, 0.8f, 0});
    Counter* counter = walker->AddComponent<Counter>();
    scene.Begin();
    loop.RunFrame(1.0f / 60, 0);
    EXPECT_EQ(counter->enters, 0);
    EXPECT_EQ(scene.Physics().ContactCount(), 0u);

    const int mask = engine::Layers::GetMask({"Floor"});
    engine::RaycastHit hit;
    // Rays start 5 above the ground and reach 20, so they have length to spare; the points are
    // spread over different parts of the plan.
    for (Vector3 at : {Vector3{0, 5, 0}, Vector3{-20, 5, 15}, Vector3{10, 5, -8}, Vector3{15, 5, 38}}) {
        ASSERT_TRUE(scene.Physics().Raycast(at, {0, -1, 0}, 20, mask, hit)) << at.x << "," << at.z;
        EXPECT_NEAR(hit.point.y, 0, 1e-4f);
        EXPECT_EQ(hit.collider->GetGameObject().Layer(), 8);
    }
    EXPECT_FALSE(scene.Physics().Raycast({0, 5, 80}, {0, -1, 0}, 20, mask, hit)) << "off the house";
    EXPECT_FALSE(
        scene.Physics().Raycast({0, 5, 0}, {0, -1, 0}, 20, engine::Layers::GetMask({"Default"}), hit));
    // Keeps the name given to layer 8 from reaching later tests.
    engine::Layers::Reset();
}

TEST(FloorColliders, WithoutAFloorLayerNothingIsBuilt) {
    engine::Layers::Reset();
    engine::NavFloor floor;
    // A valid 4 by 4 room, so the missing layer is the one reason for building nothing.
    floor.areas.push_back({"Room", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 0, 0});
    engine::Scene scene;
    BuildFloorColliders(scene, floor);
    EXPECT_EQ(scene.FindObject("FloorColliders"), nullptr);
}
