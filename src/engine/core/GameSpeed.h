#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// How fast the game runs in the window, and how many steps a counted frame runs headless.
///
/// A faster game runs more steps of the normal frame time per drawn frame, never one longer step, so
/// that every speed plays the same game: what fires once a frame keeps its rhythm. The player picks
/// x1, x2, x4 or x8 with the speed keys 1 to 4, and pauses with P (a second P, or a speed key,
/// resumes). A paused game runs no steps; the window keeps drawing.
///
/// The cap: the steps of one drawn frame stop once they have taken kStepBudgetSeconds of real time
/// (the first step always runs), so that a machine too slow for x8 keeps drawing about 30 times a
/// second and the game runs slower than asked instead of stalling. A counted run (a fixed number of
/// drawn frames) is not capped, so that it stays the same game on any machine.
class GameSpeed {
  public:
    static constexpr int kSpeeds[] = {1, 2, 4, 8};
    static constexpr int kSpeedKeys = 4;
    static constexpr double kStepBudgetSeconds = 1.0 / 30.0;

    /// Speed key `key` (1 to 4) picks x1, x2, x4, x8 and resumes. False (nothing changes) for another
    /// key or when the speed and pause are already so.
    bool PressSpeedKey(int key);
    /// P: pauses, or resumes at the speed chosen before.
    void TogglePause() { m_paused = !m_paused; }
    /// Sets both, as a replay's pace lines say. False when `speed` is none of kSpeeds.
    bool Set(int speed, bool paused);
    static bool IsSpeed(int speed);

    int Speed() const { return m_speed; }
    bool Paused() const { return m_paused; }
    /// Whether another step of this drawn frame runs, after `done` steps took `spentSeconds` of real
    /// time; `capped` applies the step budget.
    bool MoreSteps(int done, double spentSeconds, bool capped) const;
    /// What the screen shows: "Paused", "×2", "×4", "×8"; empty at x1.
    std::string Label() const;

    /// Headless: the steps the first `frames` counted frames run at `speed` steps a frame (a whole or
    /// fractional number): floor(frames x speed), taken with a tolerance of a millionth of a step so
    /// that a speed like 0.1 that is not exact in binary still gives a step every tenth frame. Counted
    /// frame n runs StepsAfter(n) - StepsAfter(n - 1) steps.
    static std::uint64_t StepsAfter(std::uint64_t frames, double speed);

  private:
    int m_speed = 1;
    bool m_paused = false;
};

} // namespace engine
