// The camera's view fitted to the hall on screens of every shape: the floor around the player shows,
// no line of sight leans far from the centre, and the hall fills the screen where it can.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/ViewFit.h"

using namespace engine;

namespace {

constexpr float kDeg2Rad = 0.017453292519943295f;

// The game's hall and camera: 48 m by 52 m of floor with the street, the camera 12 up and 10 behind
// whatever it follows, looking 55 degrees down with a 50 degree view.
ViewFitSettings Hall() {
    ViewFitSettings s;
    s.hall = Rect{-24, -10, 48, 52};
    s.around = {6, 5};
    s.subject = {0, -12, 10};
    return s;
}
const Quaternion kTurn = Quaternion::Euler(55, 0, 0);
constexpr Vector3 kOffset{0, 12, -10};
constexpr float kFov = 50;

struct Shape {
    const char* name;
    float width, height;
};
const Shape kShapes[] = {{"16:9", 1920, 1080}, {"4:3", 1024, 768},      {"21:9", 2560, 1080},
                         {"9:16", 720, 1280},  {"1280x300", 1280, 300}, {"100x600", 100, 600}};

// Where the player stands: the middle of the hall, next to each wall and in two corners.
const Vector3 kPlayers[] = {{0, 0, 14}, {-23, 0, 14}, {23, 0, 14}, {0, 0, -9},
                            {0, 0, 41}, {-23, 0, -9}, {23, 0, 41}};

/// The point on the screen (-1..1 both ways) that a world point projects to; z its depth.
Vector3 OnScreen(const ViewFit::View& v, Vector3 p, float aspect) {
    const Vector3 d = p - v.eye;
    const float z = Vector3::Dot(d, kTurn * Vector3::Forward());
    const float ty = std::tan(v.fieldOfView * 0.5f * kDeg2Rad);
    return {Vector3::Dot(d, kTurn * Vector3::Right()) / (z * ty * aspect),
            Vector3::Dot(d, kTurn * Vector3::Up()) / (z * ty), z};
}

} // namespace

TEST(ViewFit, ShowsTheFloorAroundThePlayerInsideTheHallOnEveryShape) {
    const ViewFitSettings s = Hall();
    for (const Shape& shape : kShapes) {
        const float aspect = shape.width / shape.height;
        for (Vector3 player : kPlayers) {
            const ViewFit::View v = ViewFit::Fit(s, player + kOffset, kTurn, kFov, aspect);
            // The floor around the player, as far as the hall has it.
            const float x0 = std::max(player.x - s.around.x, -24.0f),
                        x1 = std::min(player.x + s.around.x, 24.0f);
            const float z0 = std::max(player.z - s.around.y, -10.0f),
                        z1 = std::min(player.z + s.around.y, 42.0f);
            for (Vector3 c :
                 {Vector3{x0, 0, z0}, Vector3{x0, 0, z1}, Vector3{x1, 0, z0}, Vector3{x1, 0, z1}}) {
                const Vector3 p = OnScreen(v, c, aspect);
                EXPECT_GT(p.z, 0) << shape.name;
                EXPECT_LE(std::fabs(p.x), 1.001f)
                    << shape.name << " player x " << player.x << " z " << player.z;
                EXPECT_LE(std::fabs(p.y), 1.001f)
                    << shape.name << " player x " << player.x << " z " << player.z;
            }
        }
    }
}

TEST(ViewFit, KeepsEveryLineOfSightCloseToTheCentre) {
    const ViewFitSettings s = Hall();
    for (const Shape& shape : kShapes) {
        const float aspect = shape.width / shape.height;
        const ViewFit::View v = ViewFit::Fit(s, kPlayers[0] + kOffset, kTurn, kFov, aspect);
        const float ty = std::tan(v.fieldOfView * 0.5f * kDeg2Rad);
        EXPECT_LE(std::atan(ty * std::max(1.0f, aspect)), s.maxHalfAngle * kDeg2Rad + 1e-4f) << shape.name;
        EXPECT_LE(v.fieldOfView, kFov + 1e-3f) << shape.name;
        EXPECT_GE(v.fieldOfView, 2.0f) << shape.name;
        // From further away than the camera's own place.
        const Vector3 focus = kPlayers[0];
        EXPECT_GT(Vector3::Distance(v.eye, focus), Vector3::Distance(kPlayers[0] + kOffset, focus))
            << shape.name;
    }
}

TEST(ViewFit, FillsTheScreenWithTheHallWhereTheHallIsLargeEnough) {
    // Where the floor around the player allows it, everything seen is hall: no void at the corners. (Right
    // at a wall the floor around the player wins and a sliver beyond the wall may show.)
    const ViewFitSettings s = Hall();
    const Vector3 players[] = {{0, 0, 14}, {-10, 0, 5}, {10, 0, 32}, {0, 0, 38}, {0, 0, 2}};
    struct Case {
        const char* name;
        float aspect;
        bool filled;
    };
    const Case cases[] = {{"16:9", 16.0f / 9, true},         {"4:3", 4.0f / 3, true},
                          {"21:9", 21.0f / 9, true},         {"9:16", 9.0f / 16, true},
                          {"1280x300", 1280.0f / 300, true}, {"100x600", 100.0f / 600, false}};
    for (const Case& c : cases)
        for (Vector3 player : players) {
            const ViewFit::View v = ViewFit::Fit(s, player + kOffset, kTurn, kFov, c.aspect);
            Vector3 corners[4];
            ASSERT_TRUE(ViewFit::Footprint(v.eye, kTurn, v.fieldOfView, c.aspect, 0, corners)) << c.name;
            bool inside = true;
            for (const Vector3& p : corners)
                inside = inside && p.x >= -24.01f && p.x <= 24.01f && p.z >= -10.01f && p.z <= 42.01f;
            EXPECT_EQ(inside, c.filled) << c.name << " player x " << player.x << " z " << player.z;
        }
}

TEST(ViewFit, ShowsAboutTheSameFloorAreaOnLandscapeAndPortrait) {
    const ViewFitSettings s = Hall();
    auto area = [&](float aspect) {
        const ViewFit::View v = ViewFit::Fit(s, kPlayers[0] + kOffset, kTurn, kFov, aspect);
        Vector3 c[4];
        EXPECT_TRUE(ViewFit::Footprint(v.eye, kTurn, v.fieldOfView, aspect, 0, c));
        // A trapezoid: its two parallel sides times its height over two.
        return ((c[2].x - c[1].x) + (c[3].x - c[0].x)) * 0.5f * (c[1].z - c[0].z);
    };
    const float wide = area(16.0f / 9), tall = area(9.0f / 16), square = area(1);
    EXPECT_NEAR(tall / wide, 1, 0.25f);
    EXPECT_NEAR(square / wide, 1, 0.25f);
}

TEST(ViewFit, KeepsItsOwnViewWhereItCannotFit) {
    struct Case {
        const char* name;
        Vector3 position;
        Quaternion turn;
        float aspect;
    };
    const Case cases[] = {{"looks level", {0, 12, 0}, Quaternion::Euler(5, 0, 0), 1.78f},
                          {"below the floor", {0, -3, 0}, kTurn, 1.78f},
                          {"no screen", {0, 12, 0}, kTurn, 0}};
    for (const Case& c : cases) {
        const ViewFit::View v = ViewFit::Fit(Hall(), c.position, c.turn, kFov, c.aspect);
        EXPECT_EQ(v.fieldOfView, kFov) << c.name;
        EXPECT_EQ(Vector3::Distance(v.eye, c.position), 0.0f) << c.name;
    }
}

TEST(ViewFit, WithoutAHallOnlyTheAngleAndTheDistanceChange) {
    ViewFitSettings s = Hall();
    s.hall = Rect{};
    const Vector3 camera = Vector3{-23, 0, -9} + kOffset; // in a corner: a hall would slide the view
    const ViewFit::View v = ViewFit::Fit(s, camera, kTurn, kFov, 16.0f / 9);
    // It looks at the floor under the player in the camera's direction.
    const Vector3 along = (v.eye - Vector3{-23, 0, -9}).Normalized(), back = kTurn * Vector3{0, 0, -1};
    EXPECT_NEAR(Vector3::Dot(along, back), 1, 1e-4f);
    EXPECT_LT(v.fieldOfView, kFov);
}
