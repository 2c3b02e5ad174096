// A graph-update region placed in the scene opens its floor when its object first becomes active.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/nav/GraphUpdateScene.h"
#include "engine/nav/NavSystem.h"

namespace {

/// Two rooms side by side; the east one is the region "Wing" with tag 2.
engine::NavFloor TwoRooms() {
    engine::NavFloor f;
    f.tagNames = {"Ground", "Spa", "Wing"};
    f.areas.push_back({"West", {{0, 0}, {6, 0}, {6, 6}, {0, 6}}, 0, 0});
    f.areas.push_back({"East", {{6, 0}, {12, 0}, {12, 6}, {6, 6}}, 0, 0});
    // The region's outline is the east room's own square, so opening or closing it affects that
    // whole room and leaves West alone.
    f.regions.push_back({"Wing", {{{6, 0}, {12, 0}, {12, 6}, {6, 6}}}, 2});
    return f;
}

} // namespace

TEST(GraphUpdateScene, AppliesItsRegionWhenItsObjectIsFirstShown) {
    engine::Scene scene;
    auto* nav = scene.CreateObject("Navigation")->AddComponent<engine::NavSystem>();
    ASSERT_TRUE(nav->Build(TwoRooms()));
    engine::GameObject* level = scene.CreateObject("Lv1");
    // The level goes off before the region is placed under it and before Begin, so Begin finds the
    // region's object inactive through its parent.
    level->SetActive(false);
    auto* region =
        scene.CreateObject("Region", &level->GetTransform())->AddComponent<engine::GraphUpdateScene>();
    region->regionName = "Wing";
    scene.Begin();

    // The tag is known from the region's name before anything is applied, while the floor itself
    // still reads -1.
    EXPECT_EQ(region->SetTag(), 2);
    const engine::Vector3 east{9, 0, 3}, west{3, 0, 3};
    EXPECT_EQ(nav->Mesh().TagAt(east), -1) << "closed until the level is shown";
    // Bit n of the mask allows tag n, so 0b101 allows tags 0 and 2: this search fails on the
    // closed floor, not on the tag.
    EXPECT_NE(nav->Mesh().FindPath(west, east, 0b101), engine::NavPathStatus::Complete);
    level->SetActive(true);
    EXPECT_TRUE(region->Applied());
    EXPECT_EQ(nav->Mesh().TagAt(east), 2);
    EXPECT_EQ(nav->Mesh().FindPath(west, east, 0b101), engine::NavPathStatus::Complete);
    EXPECT_NE(nav->Mesh().FindPath(west, east, 0b001), engine::NavPathStatus::Complete)
        << "the tag must be allowed";

    // An unknown name gives -1 even after Wing was applied.
    region->regionName = "Attic";
    EXPECT_EQ(region->SetTag(), -1);
}
