#pragma once

namespace engine {

class InputApplier;
class InputSource;
class Scene;

/// Runs frames of a scene: input, physics steps (fixed step with trigger events), per-frame hooks,
/// late-frame hooks, then routines. The caller chooses the frame time: fixed in headless runs, the
/// measured one (clamped) in a window.
class Loop {
  public:
    explicit Loop(Scene& scene, float fixedStep = 0.02f);

    /// Advances the game by `deltaTime` seconds (clamped to MaxDeltaTime).
    void RunFrame(float deltaTime, double realTime);
    /// Where input comes from: at the start of every frame, before physics, the loop asks the source
    /// for the frame's record (after the clocks are set) and hands it to the applier. Every source of
    /// input (devices, scripts, bots, replays) goes through here; nullptr for none. Not owned.
    void SetInputSource(InputSource* source) { m_source = source; }
    /// Where input goes: the game's applier; nullptr drops the records. Not owned.
    void SetInputApplier(InputApplier* applier) { m_applier = applier; }
    void SetMaxDeltaTime(float seconds) { m_maxDeltaTime = seconds; }
    float FixedStep() const { return m_fixedStep; }

  private:
    Scene& m_scene;
    InputSource* m_source = nullptr;
    InputApplier* m_applier = nullptr;
    float m_fixedStep;
    float m_maxDeltaTime = 1.0f / 3.0f;
    double m_fixedAccumulator = 0;
};

} // namespace engine
