/*
 * Stores numbered, validated clips and decides which state an animator starts in.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Log.h"

namespace engine {

bool AnimatorController::AddState(int number, AnimationClipData clip) {
    std::string owner = "animator controller '" + m_name + "', state " + std::to_string(number);
    if (m_states.contains(number)) {
        Log::Error(owner + ": the state already exists; clip '" + clip.name + "' refused");
        return false;
    }
    if (!ValidateClip(clip, owner)) return false;
    m_states.emplace(number, std::move(clip));
    // Without an explicit default the first accepted state wins: adding 5, then 2, keeps 5.
    if (!m_defaultSet && m_states.size() == 1) m_defaultState = number;
    return true;
}

const AnimationClipData* AnimatorController::FindState(int number) const {
    auto it = m_states.find(number);
    return it == m_states.end() ? nullptr : &it->second;
}

void AnimatorController::SetDefaultState(int number) {
    m_defaultState = number;
    // Stops AddState from replacing this choice, so the default may be set before its state
    // exists.
    m_defaultSet = true;
}

} // namespace engine
