#pragma once

#include <string_view>

#include "engine/math/Vector.h"
#include "game/people/AnimationReceiver.h"
#include "game/people/HumanContoller.h"

namespace engine {
class CharacterMover;
class Joystick;
class Transform;
} // namespace engine

class WeaponController;

/// The character the user steers with the stick. While the stick is held it is in Move: it turns to
/// face the stick's direction, walks that way at `m_moveSpeed` times the tilt and tells the animator
/// "Speed" = the tilt; let go, it stands Idle. Standing still is what lets payment zones take money and
/// work seats seat the player; a work state set by a seat holds until the stick is touched. Its tools
/// follow its state (only Clean shows one, the cleaning tool), and the massage and scrub animations'
/// events set off their hit effects. Its chest bone is the money target: collected money flies to it,
/// paid money leaves from it.
class PlayerController : public engine::Cloneable<PlayerController, HumanContoller> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Player; }

    WeaponController* m_weaponController = nullptr; // set in the editor

    /// The chest bone; set by Initialize.
    engine::Transform* MoneyTarget() const { return m_moneyTarget; }
    /// The stick direction of the latest frame in which the stick was held.
    engine::Vector2 LookDirection() const { return lookDirection; }

    /// Called once by the stage after the scene is loaded: finds the animator, the chest bone and the
    /// mover, hangs the interaction gauge over the head, gives the camera the player to follow, takes
    /// and switches on the stick, listens to the model's animation events and hides the tools.
    void Initialize() override;
    /// Base SetState, then the tools: Clean shows the cleaning tool alone, every other state hides all.
    void SetState(::HumanState state, bool force) override;
    /// The graph tags the player may walk on: `tag` (a mask of tags) with Ground added.
    void SetGraphUpdateTag(int tag);

    /// Walks with the stick (nothing before Initialize).
    void Update() override;

    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  protected:
    /// "MassageHit" and "BathHit" start their hit effects; other events are ignored.
    void Receive(std::string_view eventName) override;

  private:
    engine::Transform* m_moneyTarget = nullptr;
    engine::CharacterMover* m_characterController = nullptr;
    engine::Joystick* m_joystick = nullptr;
    engine::Vector2 lookDirection;
    AnimationReceiver* m_receiver = nullptr;
    AnimationReceiver::Subscription m_subscription = 0;
};
