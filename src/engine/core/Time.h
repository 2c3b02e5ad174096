#pragma once

#include <cstdint>

namespace engine {

/// The clocks of the game. Only the loop sets them; everything else reads them.
class Time {
  public:
    /// Seconds of game time between two physics steps (fixed-step hooks and trigger events).
    static constexpr float kFixedStep = 0.02f;
    /// The most game time one frame may advance: a longer frame (a stall, a slow machine) is cut to
    /// this so that the game never jumps far ahead at once; a faster game runs more frames instead.
    static constexpr float kMaxFrameStep = 1.0f / 3.0f;
    /// The least game time one frame may advance: below it the clock barely moves (in single precision
    /// it may not move at all). A window frame shorter than this advances this much; a replay frame
    /// outside kMinFrameStep .. kMaxFrameStep is refused.
    static constexpr float kMinFrameStep = 1e-4f;

    /// Seconds the current frame advances the game (fixed in headless runs).
    static float DeltaTime() { return s_inFixed ? s_fixedDeltaTime : s_deltaTime; }
    /// Game time at the start of this frame, seconds since the loop started.
    static double GameTime() { return s_gameTime; }
    /// Wall-clock seconds since the loop started (as the loop reports it).
    static double RealTime() { return s_realTime; }
    static float FixedDeltaTime() { return s_fixedDeltaTime; }
    static std::uint64_t FrameCount() { return s_frameCount; }
    static bool InFixedStep() { return s_inFixed; }

    // Set by the loop.
    static void Reset(float fixedDeltaTime);
    static void BeginFrame(float deltaTime, double realTime);
    static void SetInFixedStep(bool inFixed) { s_inFixed = inFixed; }

  private:
    static inline float s_deltaTime = 0;
    static inline float s_fixedDeltaTime = kFixedStep;
    static inline double s_gameTime = 0;
    static inline double s_realTime = 0;
    static inline std::uint64_t s_frameCount = 0;
    static inline bool s_inFixed = false;
};

} // namespace engine
