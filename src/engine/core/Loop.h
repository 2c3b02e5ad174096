#pragma once

#include <functional>

namespace engine {

class Scene;

/// Runs frames of a scene: input, physics steps (fixed step with trigger events), per-frame hooks,
/// late-frame hooks, then routines. The caller chooses the frame time: fixed in headless runs, the
/// measured one (clamped) in a window.
class Loop {
  public:
    explicit Loop(Scene& scene, float fixedStep = 0.02f);

    /// Advances the game by `deltaTime` seconds (clamped to MaxDeltaTime).
    void RunFrame(float deltaTime, double realTime);
    /// Called at the start of every frame, before physics: devices and bots feed their input here.
    void SetInput(std::function<void()> input) { m_input = std::move(input); }
    void SetMaxDeltaTime(float seconds) { m_maxDeltaTime = seconds; }
    float FixedStep() const { return m_fixedStep; }

  private:
    Scene& m_scene;
    std::function<void()> m_input;
    float m_fixedStep;
    float m_maxDeltaTime = 1.0f / 3.0f;
    double m_fixedAccumulator = 0;
};

} // namespace engine
