#pragma once

#include "engine/core/Time.h"

namespace engine {

class InputApplier;
class InputSource;
class Scene;

/// Runs frames of a scene. The caller chooses the frame time: fixed in headless runs, the measured one
/// (clamped) in a window.
///
/// The order of one frame, the one place it is written down:
///  1. Clocks: the frame time is clamped to MaxDeltaTime and game time advances by it.
///  2. Input: the frame's record is taken from the input source and applied (SetInputSource,
///     SetInputApplier) before anything of the game runs.
///  3. Physics, zero or more fixed steps as the accumulated time allows; each step is
///     a. the FixedUpdate pass, then
///     b. the trigger events of that step: exits, then enters (order in PhysicsWorld.h).
///  4. The Update pass.
///  5. The LateUpdate pass.
///  6. Routines whose wait is over, in the order they were started.
/// Every pass (3a, 4, 5) first runs Start for those woken since, in wake order, then calls the hook
/// phase by phase in UpdatePhase order:
///     Input, Services, Player, Characters, Navigation, LinesAndSeats, Facilities, Money, Default,
///     Animation, Presentation, Saving,
/// and inside a phase in creation order (scene object creation, then component order on the object).
/// A behaviour that wakes or is enabled during a pass, in any phase, joins at the next pass. The
/// window draws after the frame, from what the scene then holds.
class Loop {
  public:
    explicit Loop(Scene& scene, float fixedStep = Time::kFixedStep);

    /// Advances the game by `deltaTime` seconds (cut to Time::kMaxFrameStep).
    void RunFrame(float deltaTime, double realTime);
    /// Where input comes from: at the start of every frame, before physics, the loop asks the source
    /// for the frame's record (after the clocks are set) and hands it to the applier. Every source of
    /// input (devices, scripts, bots, replays) goes through here; nullptr for none. Not owned.
    void SetInputSource(InputSource* source) { m_source = source; }
    /// Where input goes: the game's applier; nullptr drops the records. Not owned.
    void SetInputApplier(InputApplier* applier) { m_applier = applier; }
    float FixedStep() const { return m_fixedStep; }

  private:
    Scene& m_scene;
    InputSource* m_source = nullptr;
    InputApplier* m_applier = nullptr;
    float m_fixedStep;
    double m_fixedAccumulator = 0;
};

} // namespace engine
