/*
 * Sets the shared clocks: Reset zeroes them and stores the fixed step, and BeginFrame adds each
 * frame's delta to game time.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset(float fixedDeltaTime) {
    s_deltaTime = 0;
    s_fixedDeltaTime = fixedDeltaTime;
    s_gameTime = 0;
    s_realTime = 0;
    s_frameCount = 0;
    s_inFixed = false;
}

void Time::BeginFrame(float deltaTime, double realTime) {
    s_deltaTime = deltaTime;
    s_gameTime += deltaTime;
    s_realTime = realTime;
    ++s_frameCount;
}

} // namespace engine
