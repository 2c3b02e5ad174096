/*
 * Keeps the chosen speed and pause, and turns them into step decisions for drawn frames and step
 * totals for counted ones.
 */
#include "engine/core/GameSpeed.h"

#include <cmath>

namespace engine {

bool GameSpeed::IsSpeed(int speed) {
    for (int s : kSpeeds)
        if (s == speed) return true;
    return false;
}

bool GameSpeed::PressSpeedKey(int key) {
    if (key < 1 || key > kSpeedKeys) return false;
    return Set(kSpeeds[key - 1], false);
}

bool GameSpeed::Set(int speed, bool paused) {
    if (!IsSpeed(speed) || (speed == m_speed && paused == m_paused)) return false;
    m_speed = speed;
    m_paused = paused;
    return true;
}

// With the cap on at x8, a first step that takes 0.05 s ends the frame there, since 0.05 exceeds
// the 1/30 s budget.
bool GameSpeed::MoreSteps(int done, double spentSeconds, bool capped) const {
    if (m_paused || done >= m_speed) return false;
    return done == 0 || !capped || spentSeconds < kStepBudgetSeconds;
}

std::string GameSpeed::Label() const {
    if (m_paused) return "Paused";
    if (m_speed == 1) return "";
    return "\u00d7" + std::to_string(m_speed);
}

// At speed 2.5 the totals after frames 1, 2 and 3 are 2, 5 and 7, so those frames run 2, 3 and 2
// steps.
std::uint64_t GameSpeed::StepsAfter(std::uint64_t frames, double speed) {
    return static_cast<std::uint64_t>(std::floor(static_cast<double>(frames) * speed + 1e-6));
}

} // namespace engine
