/*
 * Checks two small components: one moves its object up and down on a sine of game time, the other
 * switches one flag of the camera's depth texture mode. The first takes its base position and
 * random phase when the scene begins, so the position is set before that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/camera/Camera.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/presentation/FlowThings.h"
#include "game/presentation/GetCameraDepth.h"

using engine::Vector3;

TEST(FlowThings, BobsWithinItsHeightOnceEveryTwoPiSecondsEachWithItsOwnPhase) {
    // A fixed seed gives the same phases on every run, so the comparison of the two offsets cannot
    // fail by chance.
    engine::Random::Seed(11);
    engine::Scene scene;
    constexpr float kFrame = 1.0f / 60.0f;
    engine::Loop loop(scene, kFrame);
    engine::GameObject* a = scene.CreateObject("Duck");
    a->GetTransform().SetPosition({1, 2, 3});
    auto* duck = a->AddComponent<FlowThings>();
    auto* other = scene.CreateObject("Other")->AddComponent<FlowThings>();
    scene.Begin();

    EXPECT_EQ(duck->initialPosition, Vector3(1, 2, 3));
    EXPECT_GT(duck->offset, -1.0f);
    EXPECT_LE(duck->offset, 1.0f);
    EXPECT_NE(duck->offset, other->offset);

    // Over one period the height covers the whole band and no more; x and z never move.
    const int perCycle = static_cast<int>(std::lround(2 * std::numbers::pi / kFrame));
    // Both start outside the band of 1.9 to 2.1, so the first frame replaces them.
    float low = 10, high = -10;
    std::vector<float> heights;
    // 2π seconds at 60 frames a second round to 377 frames; two cycles give every height of the
    // first a partner in the second.
    for (int i = 0; i < 2 * perCycle; ++i) {
        loop.RunFrame(kFrame, 0);
        const Vector3 p = a->GetTransform().Position();
        ASSERT_EQ(p.x, 1);
        ASSERT_EQ(p.z, 3);
        low = std::min(low, p.y);
        high = std::max(high, p.y);
        heights.push_back(p.y);
        const double t = engine::Time::GameTime();
        ASSERT_NEAR(p.y, 2 - std::sin(t + duck->offset) * 0.1, 1e-4) << "frame " << i;
    }
    // A frame lands within 1/120 s of the peak, where the sine is almost flat, so the height
    // missed is far below the tolerance.
    EXPECT_NEAR(high, 2.1f, 1e-3);
    EXPECT_NEAR(low, 1.9f, 1e-3);
    // One cycle later it is back where it was (within the frame's rounding of 2π).
    for (int i = 0; i < perCycle; i += 37)
        EXPECT_NEAR(heights[i], heights[i + perCycle], 0.1f * kFrame);
}

TEST(GetCameraDepth, SetsOrClearsOnlyTheDepthFlagWhenEnabledOrChanged) {
    using engine::DepthTextureMode;
    engine::Scene scene;
    engine::GameObject* o = scene.CreateObject("Camera");
    auto* camera = o->AddComponent<engine::Camera>();
    // Another flag is set first to show that it survives every change below.
    camera->SetDepthTextureMode(DepthTextureMode::MotionVectors);
    auto* depth = o->AddComponent<GetCameraDepth>();
    scene.Begin();
    EXPECT_EQ(camera->GetDepthTextureMode(), DepthTextureMode::MotionVectors | DepthTextureMode::Depth);

    depth->RenderDepth = false;
    // Assigning the field does not touch the camera; OnValidate applies it.
    depth->OnValidate();
    EXPECT_EQ(camera->GetDepthTextureMode(), DepthTextureMode::MotionVectors);

    // Enabling again applies the value once more.
    depth->RenderDepth = true;
    depth->SetEnabled(false);
    // The field is true again, but neither the assignment nor disabling has applied it.
    EXPECT_EQ(camera->GetDepthTextureMode(), DepthTextureMode::MotionVectors);
    depth->SetEnabled(true);
    EXPECT_EQ(camera->GetDepthTextureMode(), DepthTextureMode::MotionVectors | DepthTextureMode::Depth);
}
