/*
 * Runs a scene through the loop with one object that counts fixed steps, to check how real frame
 * time becomes game time. A five second frame must be cut to the longest allowed step, and the
 * physics steps must follow from the cut time. A frame exactly at the command line's limit must
 * not be shortened.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

struct StepCounter : engine::Cloneable<StepCounter, engine::Behaviour> {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

} // namespace

TEST(LoopStep, ALongFrameIsCutToTheLongestStepAndThePhysicsStepIsTheSharedOne) {
    engine::Scene scene;
    StepCounter* counter = scene.CreateObject("Counter")->AddComponent<StepCounter>();
    engine::Loop loop(scene);
    scene.Begin();
    EXPECT_FLOAT_EQ(loop.FixedStep(), engine::Time::kFixedStep);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), engine::Time::kFixedStep);

    // The count is compared before the second frame, because the counter is never reset.
    loop.RunFrame(5.0f, 5.0);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), engine::Time::kMaxFrameStep);
    // 1/3 s holds 16 whole physics steps of 0.02 s.
    EXPECT_EQ(counter->steps, static_cast<int>(engine::Time::kMaxFrameStep / engine::Time::kFixedStep));

    // The longest step the command line accepts (20 x 1/60 s) runs whole.
    loop.RunFrame(static_cast<float>(20.0 / 60.0), 6.0);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), static_cast<float>(20.0 / 60.0));
}
