/*
 * Turns a variable frame time into clock, input, fixed physics steps and once-a-frame passes. Time
 * too short for a whole fixed step stays in the accumulator, which carries it into the next frame.
 */
#include "engine/core/Loop.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputApplier.h"
#include "engine/input/InputSource.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Loop::Loop(Scene& scene, float fixedStep) : m_scene(scene), m_fixedStep(fixedStep) {
    Time::Reset(fixedStep);
}

void Loop::RunFrame(float deltaTime, double realTime) {
    deltaTime = std::clamp(deltaTime, 0.0f, Time::kMaxFrameStep);
    Time::BeginFrame(deltaTime, realTime);
    if (m_source) {
        // The source is asked even when there is no applier, so its records are still consumed
        // frame by frame.
        const InputRecord& input = m_source->Next({Time::FrameCount(), deltaTime, realTime});
        if (m_applier) m_applier->Apply(input);
    }

    m_fixedAccumulator += deltaTime;
    // A tiny slack so that frame times that add up to a step in floating point still make one.
    const double slack = 1e-7;
    // With a fixed step of 0.02, a frame of 0.05 runs two steps and leaves 0.01; another such
    // frame then has 0.06 and runs three.
    while (m_fixedAccumulator + slack >= m_fixedStep) {
        m_fixedAccumulator -= m_fixedStep;
        Time::SetInFixedStep(true);
        m_scene.RunFixedUpdate();
        m_scene.Physics().Step();
        Time::SetInFixedStep(false);
    }

    m_scene.RunUpdate();
    m_scene.RunLateUpdate();
    m_scene.RunRoutines(Time::GameTime());
}

} // namespace engine
