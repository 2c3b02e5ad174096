#pragma once

#include <functional>

#include "engine/core/Time.h"

namespace engine {

class Scene;

/// Runs frames of a scene: input, physics steps (fixed step with trigger events), per-frame hooks,
/// late-frame hooks, then routines. The caller chooses the frame time: fixed in headless runs, the
/// measured one (clamped) in a window.
class Loop {
  public:
    explicit Loop(Scene& scene, float fixedStep = Time::kFixedStep);

    /// Advances the game by `deltaTime` seconds (cut to Time::kMaxFrameStep).
    void RunFrame(float deltaTime, double realTime);
    /// Called at the start of every frame, before physics: devices and bots feed their input here.
    void SetInput(std::function<void()> input) { m_input = std::move(input); }
    float FixedStep() const { return m_fixedStep; }

  private:
    Scene& m_scene;
    std::function<void()> m_input;
    float m_fixedStep;
    double m_fixedAccumulator = 0;
};

} // namespace engine
