#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "game/core/GameEnums.h"

namespace engine {
class Animator;
class GameObject;
} // namespace engine

/// Base of every character (player, customers, workers): its animator, the animation state last sent
/// to it and its ground shadow. The animator contract: integer "State" holds the HumanState number and
/// the trigger "ChangeState" makes the controller pick the clip for it.
class HumanContoller : public engine::Cloneable<HumanContoller, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Characters; }
    // Set in the editor.
    engine::GameObject* m_shadow = nullptr; // the blob shadow under the character
    float m_moveSpeed = 0;                  // walking speed; only the player reads it

    /// The animation state last sent to the animator (Idle at first; kept through pooling).
    ::HumanState HumanState() const { return m_humanState; }
    /// The animator of the character's model (normally on a child object).
    engine::Animator* Animator() const { return m_animator; }

    /// Finds the animator (the first on the character or below) unless it is known already.
    virtual void Initialize();
    /// Puts a pooled character away; nothing here.
    virtual void Clear();
    /// Sends `state` to the animator unless it is the current one and `force` is false.
    virtual void SetState(::HumanState state, bool force);
    /// Shows or hides the shadow.
    void ActiveShadow(bool active);

    void RemapReferences(const engine::CloneMap& map) override;
    /// The animation state (kinds below add what they hold).
    void HashState(engine::StateHasher& hasher) const override;

  protected:
    /// Animation events of the model, for characters that subscribe it to their AnimationReceiver.
    virtual void Receive(std::string_view eventName);
    void SetHumanState(::HumanState state) { m_humanState = state; }

  private:
    ::HumanState m_humanState = ::HumanState::Idle;
    engine::Animator* m_animator = nullptr;
    bool m_missingAnimatorLogged = false;
};
