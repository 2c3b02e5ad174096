/*
 * Builds the visible blocks for the shipped floor plan and checks their number, colour, shape and
 * height. The blocks are children of one root and are found by the names of the plan's entries.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/nav/NavFloor.h"
#include "engine/visual/Renderer.h"
#include "game/content/FloorLook.h"

TEST(FloorLook, EveryAreaAndObstacleOfTheShippedPlanGetsABlock) {
    engine::NavFloor floor;
    ASSERT_TRUE(engine::NavFloor::LoadFile(std::string(BATHHOUSE_CONTENT_DIR) + "/stage.json", floor));
    engine::Scene scene;
    BuildFloorLook(scene, floor);
    engine::GameObject* root = scene.FindObject("FloorLook");
    ASSERT_NE(root, nullptr);
    // Obstacles get a block too, whereas the floor's colliders are made for areas alone.
    EXPECT_EQ(root->GetTransform().ChildCount(), floor.areas.size() + floor.obstacles.size());
    // Water shows blue and sits over the room around it; the counter stands higher than the floor.
    engine::Transform* water = root->GetTransform().Find("HotPoolWater");
    engine::Transform* room = root->GetTransform().Find("HotPoolRoom");
    ASSERT_TRUE(water && room);
    auto* w = water->GetGameObject().GetComponent<engine::Renderer>();
    EXPECT_GT(w->GetLook().color.b, w->GetLook().color.r);
    // At equal height the room's floor would compete with the water for the same pixels.
    EXPECT_GT(water->Position().y, room->Position().y);
    engine::Transform* counter = root->GetTransform().Find("Counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetGameObject().GetComponent<engine::Renderer>()->GetLook().primitive,
              engine::PrimitiveKind::Box);
    EXPECT_GT(counter->Position().y, 0.0f);
}
