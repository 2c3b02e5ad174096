/*
 * Checks the number, angle and screen-mapping helpers of Function against worked values. The first
 * two tests walk a table of inputs and need no scene. The rest share a fixture holding a camera
 * and a canvas: a world point goes through the camera's projection to screen pixels and then to
 * canvas units measured from the centre. Points behind the camera or in its plane get most of the
 * attention, since a plain projection mirrors the former and divides by zero for the latter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/presentation/Function.h"

using engine::Vector2;
using engine::Vector3;

TEST(Function, GetMoneyStringTable) {
    struct Case {
        std::int64_t money;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {-5, "-5"},
        {-123456789, "-123456789"},
        {1000, "1.00k"},
        {1050, "1.05k"},
        {1999, "1.99k"},
        {10000, "10.00k"},
        {12345, "12.34k"},
        {100000, "100.0k"},
        {123456, "123.4k"},
        {999999, "999.9k"},
        {1000000, "1.00M"},
        {1234567, "1.23M"},
        {9999999, "9.99M"},
        {99999999, "99.99M"},
        {999999999, "999.9M"},
        {1000000000, "1.00B"},
        {98765432109, "98.76B"},
        {1000000000000, "1.00T"},
        {999999999999999, "999.9T"},
        {1000000000000000, "1000000000000000"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Function::GetMoneyString(c.money), c.text) << c.money;
}

// The angle runs counterclockwise from the first vector to the second, within one full turn: up to
// right is 270, up to left is 90. Length does not matter unless a vector is too short, which gives
// 0.
TEST(Function, GetAngleTable) {
    struct Case {
        Vector2 from, to;
        float degrees;
    };
    const Case cases[] = {
        {{0, 1}, {1, 0}, 270},       {{0, 1}, {-1, 0}, 90},
        {{0, 1}, {0, -1}, 180},      {{0, 1}, {0, 1}, 0},
        {{0, 0}, {1, 0}, 0},         {{0, 1}, {0, 0}, 0},
        {{1, 0}, {0, 3}, 90},        {{1, 1}, {1, 0}, 315},
        {{0, 2}, {-5, 5}, 45},       {{1, 0}, {-1, -1e-3f}, 180.0573f},
        {{1e-8f, 0}, {0, 1e-8f}, 0}, // too short to have a direction
    };
    // The tolerance of 0.002 degrees is far below the 0.0573 by which one row passes the half
    // turn, so an answer of plain 180 would fail there.
    for (const Case& c : cases)
        EXPECT_NEAR(Function::GetAngle(c.from, c.to), c.degrees, 2e-3f)
            << "(" << c.from.x << "," << c.from.y << ") -> (" << c.to.x << "," << c.to.y << ")";
}

namespace {

// A camera at the origin looking along +z over a 1920 x 1080 screen, and a canvas of the same size, so
// that canvas points are screen pixels from the centre.
class WorldToUISpace : public ::testing::Test {
  protected:
    WorldToUISpace() {
        cam = scene.CreateObject("Camera")->AddComponent<engine::Camera>();
        canvas = scene.CreateObject("Canvas")->AddComponent<engine::Canvas>();
    }
    // The scene owns both components, so the raw pointers stay valid for the whole test. Each test
    // gets a fresh fixture, so a changed screen size does not carry over.
    engine::Scene scene;
    engine::Camera* cam;
    engine::Canvas* canvas;
};

} // namespace

TEST_F(WorldToUISpace, PointInFrontMapsThroughTheProjection) {
    Vector2 centre = Function::WorldToUISpace(*cam, *canvas, {0, 0, 10});
    EXPECT_NEAR(centre.x, 0, 1e-3f);
    EXPECT_NEAR(centre.y, 0, 1e-3f);
    Vector3 world{1.5f, -2, 10};
    Vector3 s = cam->WorldToScreenPoint(world);
    Vector2 p = Function::WorldToUISpace(*cam, *canvas, world);
    // Screen pixels count from the lower left corner, so half of 1920 x 1080 is taken off to count
    // from the centre.
    EXPECT_NEAR(p.x, s.x - 960, 1e-2f);
    EXPECT_NEAR(p.y, s.y - 540, 1e-2f);
    // The signs are checked apart from the camera's own answer, because a flip shared by both
    // calls would pass the comparison above.
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.y, 0);
}

TEST_F(WorldToUISpace, PointBehindIsMovedInFrontNotMirrored) {
    Vector3 behind{2, 1, -10};
    // Moved to depth 0.1 (a hundredth of its distance behind the plane), sideways offsets kept.
    Vector2 expected = Function::WorldToUISpace(*cam, *canvas, {2, 1, 0.1f});
    Vector2 p = Function::WorldToUISpace(*cam, *canvas, behind);
    // At depth 0.1 an offset of 2 projects very far from the centre, so the tolerance is a share
    // of the expected value and not a fixed number of pixels.
    EXPECT_NEAR(p.x, expected.x, std::abs(expected.x) * 1e-4f);
    EXPECT_NEAR(p.y, expected.y, std::abs(expected.y) * 1e-4f);
    EXPECT_GT(p.x, 0);
    EXPECT_GT(p.y, 0);
    // The plain projection would have mirrored it.
    EXPECT_LT(cam->WorldToScreenPoint(behind).x, 960);
}

TEST_F(WorldToUISpace, PointInTheCameraPlaneLandsOffScreenOnItsOwnSide) {
    Vector2 right = Function::WorldToUISpace(*cam, *canvas, {3, 0, 0});
    EXPECT_GT(right.x, 960);
    EXPECT_NEAR(right.y, 0, 1e-3f);
    Vector2 lowerLeft = Function::WorldToUISpace(*cam, *canvas, {-1, -1, 0});
    EXPECT_LT(lowerLeft.x, -960);
    EXPECT_LT(lowerLeft.y, -540);
    // The camera's own position has neither depth nor side; it must give the centre and not a NaN,
    // which would fail both checks.
    Vector2 atCamera = Function::WorldToUISpace(*cam, *canvas, {0, 0, 0});
    EXPECT_NEAR(atCamera.x, 0, 1e-3f);
    EXPECT_NEAR(atCamera.y, 0, 1e-3f);
}

TEST_F(WorldToUISpace, TurnedCameraKeepsEverySideForEveryDepth) {
    engine::Transform& t = cam->GetTransform();
    t.SetPosition({5, 8, -3});
    t.SetEulerAngles({40, 120, 0});
    for (float forward : {12.0f, 0.0f, -0.5f, -30.0f})
        for (Vector2 side : {Vector2{1, 1}, Vector2{-2, 0.5f}, Vector2{0.3f, -4}}) {
            // Built from the camera's own axes, so side.x and side.y are the offsets the camera
            // sees and forward is the depth, whatever the pose.
            Vector3 world = t.Position() + t.Right() * side.x + t.Up() * side.y + t.Forward() * forward;
            Vector2 p = Function::WorldToUISpace(*cam, *canvas, world);
            EXPECT_EQ(p.x > 0, side.x > 0) << forward;
            EXPECT_EQ(p.y > 0, side.y > 0) << forward;
        }
}

TEST_F(WorldToUISpace, UsesTheCanvasScaleAndGivesZeroWhenTheCanvasCannotMap) {
    canvas->SetScreenSize(3840, 2160); // twice the reference: canvas units are two pixels
    // Camera and canvas must agree on the screen size, since the pixels of the one are read by the
    // other.
    cam->SetScreenSize(3840, 2160);
    Vector3 world{1.5f, -2, 10};
    Vector3 s = cam->WorldToScreenPoint(world);
    Vector2 p = Function::WorldToUISpace(*cam, *canvas, world);
    EXPECT_NEAR(p.x, (s.x - 1920) / 2, 1e-2f);
    EXPECT_NEAR(p.y, (s.y - 1080) / 2, 1e-2f);

    // A canvas without size has no scale to divide by. The camera keeps its valid size, so the
    // zero comes from the canvas alone.
    canvas->SetScreenSize(0, 0);
    EXPECT_EQ(Function::ScreenToUISpace(*canvas, {100, 100}), Vector2(0, 0));
    EXPECT_EQ(Function::WorldToUISpace(*cam, *canvas, world), Vector2(0, 0));
}
