/*
 * Keeps a character's animation state and passes each change on to its animator as a number and a
 * trigger.
 */
#include "game/people/HumanContoller.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"

void HumanContoller::Initialize() {
    if (!m_animator) m_animator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
}

void HumanContoller::Clear() {}

void HumanContoller::HashState(engine::StateHasher& h) const {
    h.Enum(m_humanState);
}

void HumanContoller::SetState(::HumanState state, bool force) {
    if (state == m_humanState && !force) return;
    // Stored before the animator check, so HumanState() and the state hash follow the request even
    // when there is no animator.
    m_humanState = state;
    if (!m_animator) {
        // Every character template carries an animator; without one the state goes nowhere.
        if (!m_missingAnimatorLogged)
            engine::Log::Error("HumanContoller: " + GetGameObject().Name() + " has no animator");
        m_missingAnimatorLogged = true;
        return;
    }
    // The number is set before the trigger, so the controller already has the new state when it
    // picks the clip.
    m_animator->SetInteger("State", static_cast<int>(state));
    m_animator->SetTrigger("ChangeState");
}

void HumanContoller::ActiveShadow(bool active) {
    if (m_shadow) m_shadow->SetActive(active);
}

void HumanContoller::Receive(std::string_view) {}

// Points a clone at its own shadow and animator where the map holds copies of them.
void HumanContoller::RemapReferences(const engine::CloneMap& map) {
    m_shadow = map.Remap(m_shadow);
    m_animator = map.Remap(m_animator);
}
