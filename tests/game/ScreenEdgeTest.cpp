// Where the marker of work off screen stands: on the screen's edge (kept inside it by the inset), on
// the line from the centre towards the work; nothing for work on screen.

#include <gtest/gtest.h>

#include <optional>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/presentation/ScreenEdge.h"

using engine::Vector2;
using engine::Vector3;

TEST(ScreenEdge, PositionsOffScreenGoToTheEdgeOnTheLineFromTheCentre) {
    // A 1000 x 500 screen with markers 50 px inside its edges: the box (50..950, 50..450).
    struct Case {
        const char* name;
        Vector3 screen; // x, y in pixels, z the depth in front of the camera
        std::optional<Vector2> marker;
    };
    const Case cases[] = {
        {"the centre", {500, 250, 10}, std::nullopt},
        {"on screen near a corner", {2, 498, 10}, std::nullopt},
        {"on the right edge itself", {1000, 250, 10}, std::nullopt},
        {"right", {1500, 250, 10}, Vector2{950, 250}},
        {"left", {-800, 250, 5}, Vector2{50, 250}},
        {"above", {500, 900, 10}, Vector2{500, 450}},
        {"below, off centre", {700, -1750, 10}, Vector2{520, 50}},
        // (-1000, -500) from the centre meets the bottom of the box first: 200 px down, 400 px left.
        {"below left", {-500, -250, 10}, Vector2{100, 50}},
        {"far up right meets the top", {3000, 2250, 10}, Vector2{750, 450}},
        // Behind the camera the projection is mirrored: this point would look on screen.
        {"behind, right of centre", {600, 250, -3}, Vector2{50, 250}},
        {"behind, above", {500, 300, -1}, Vector2{500, 50}},
        {"straight behind", {500, 250, -1}, Vector2{500, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ScreenEdge::Marker> m = ScreenEdge::Place(c.screen, 1000, 500, 50);
        ASSERT_EQ(m.has_value(), c.marker.has_value());
        if (!m) continue;
        EXPECT_NEAR(m->point.x, c.marker->x, 0.01f);
        EXPECT_NEAR(m->point.y, c.marker->y, 0.01f);
        EXPECT_NEAR(m->direction.Magnitude(), 1.0f, 1e-5f);
        // The direction points from the centre through the marker.
        const Vector2 out = m->point - Vector2{500, 250};
        EXPECT_NEAR(out.x * m->direction.y - out.y * m->direction.x, 0.0f, 0.01f);
        EXPECT_GT(out.x * m->direction.x + out.y * m->direction.y, 0.0f);
    }
}

TEST(ScreenEdge, ThroughACameraWorkToItsRightIsMarkedOnTheRightEdgeAndWorkInViewIsNot) {
    engine::Scene scene;
    engine::Camera* cam = scene.CreateObject("Camera")->AddComponent<engine::Camera>();
    cam->SetScreenSize(1280, 720);
    // High above the floor, looking down at the origin along +z.
    cam->GetTransform().SetPosition({0, 12, -8});
    cam->GetTransform().SetEulerAngles({55, 0, 0});
    EXPECT_FALSE(ScreenEdge::Place(*cam, {0, 0, 0}, 40).has_value()) << "in view";
    const auto right = ScreenEdge::Place(*cam, {200, 0, 0}, 40);
    ASSERT_TRUE(right.has_value());
    EXPECT_NEAR(right->point.x, 1280 - 40, 0.5f);
    EXPECT_GT(right->direction.x, 0.9f);
    const auto ahead = ScreenEdge::Place(*cam, {0, 0, 300}, 40);
    ASSERT_TRUE(ahead.has_value()) << "beyond the top of the view";
    EXPECT_NEAR(ahead->point.y, 720 - 40, 0.5f);
    const auto back = ScreenEdge::Place(*cam, {0, 0, -30}, 40);
    ASSERT_TRUE(back.has_value()) << "behind the camera, towards the bottom";
    EXPECT_NEAR(back->point.y, 40, 0.5f);
}
