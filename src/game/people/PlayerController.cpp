/*
 * Turns the stick into the player's state, facing, movement and animator "Speed". Initialize
 * gathers the collaborators, and Update does nothing until it has found a stick. While the stick
 * is held, Update passes through SetState, which also sets the tools, then turns, steps and puts
 * the player back on the floor. Animation events arrive separately through Receive and are passed
 * on to the weapon controller as hit effects.
 */
#include "game/people/PlayerController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/CharacterMover.h"
#include "game/people/WeaponController.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/Function.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UIInteraction.h"
#include "game/ui/UIManager.h"

// The base runs first, then each collaborator is looked up on its own, so a missing animator, UI
// or camera skips just the steps that need it.
void PlayerController::Initialize() {
    HumanContoller::Initialize();
    engine::Animator* animator = Animator();
    m_moneyTarget = animator ? animator->GetBoneTransform(engine::HumanBone::Chest) : nullptr;
    m_characterController = GetGameObject().GetComponent<engine::CharacterMover>();

    UIManager* ui = UIManager::instance();
    if (ui) {
        UIInGame* inGame = ui->GetUI<UIInGame>();
        if (inGame && inGame->UIInteraction() && animator)
            inGame->UIInteraction()->Initialize(animator->GetBoneTransform(engine::HumanBone::Head));
    }
    if (CameraFollow* camera = CameraFollow::instance()) camera->SetPlayerTarget(&GetTransform());
    // Without a UI manager the stick is null, and Update returns at once.
    m_joystick = ui ? ui->Joystick() : nullptr;
    if (m_joystick) m_joystick->Enable(true);

    // Listen to the model's animation events (once, however often the stage initialises the player).
    if (m_receiver) m_receiver->RemoveReceiver(m_subscription);
    // The old subscription is removed before this pointer is replaced, because it can only be
    // cancelled on the receiver that issued it.
    m_receiver = animator ? animator->GetGameObject().GetComponent<AnimationReceiver>() : nullptr;
    if (m_receiver)
        m_subscription = m_receiver->AddReceiver([this](std::string_view name) { Receive(name); });

    if (m_weaponController) m_weaponController->AllControl(false);
}

void PlayerController::SetState(::HumanState state, bool force) {
    HumanContoller::SetState(state, force);
    if (!m_weaponController) return;
    if (state == ::HumanState::Clean) {
        // Only the cleaning tool shows.
        m_weaponController->ActiveHandTowel(false);
        m_weaponController->ActiveBat(false);
        m_weaponController->ActiveCleaner(true);
    } else {
        m_weaponController->AllControl(false);
    }
}

// Looks the mover up itself, so the tags can be set before Initialize has run.
void PlayerController::SetGraphUpdateTag(int tag) {
    if (!m_characterController)
        m_characterController = GetGameObject().GetComponent<engine::CharacterMover>();
    if (m_characterController)
        m_characterController->SetTraversableTags(static_cast<engine::NavMask>(tag | 1));
}

void PlayerController::Update() {
    if (!m_joystick) return;
    if (!m_joystick->TouchDown()) {
        // A work state set by a seat holds; only walking ends in Idle.
        if (HumanState() == ::HumanState::Move) SetState(::HumanState::Idle, false);
        return;
    }
    // Runs on every held frame, so touching the stick also ends a work state and hides its tool.
    SetState(::HumanState::Move, false);
    lookDirection = m_joystick->Direction();
    const float tilt = lookDirection.Magnitude();
    engine::Transform& t = GetTransform();
    // A nearly centred stick has no dependable direction, so the last facing is kept.
    if (tilt > 0.01f) {
        // Face the world direction (x, 0, y) of the stick: up is +z, right is +x.
        float yaw = -Function::GetAngle({0, 1}, lookDirection);
        t.SetRotation(engine::Quaternion::Euler(0, yaw, 0));
    }
    // Uses the forward axis after the turn above. With a speed of 5, a tilt of 0.5 and a frame of
    // 0.02 s the step is 0.05 units.
    engine::Vector3 step = t.Forward() * (m_moveSpeed * tilt * engine::Time::DeltaTime());
    if (m_characterController)
        m_characterController->Move(step);
    else
        t.SetPosition(t.Position() + step);
    if (engine::Animator* animator = Animator()) animator->SetFloat("Speed", tilt);
    // The player walks on the floor: whatever lifted it is undone at once.
    engine::Vector3 p = t.Position();
    // Runs after the move, so height gained in this frame is removed while x and z stay.
    if (p.y != 0) t.SetPosition({p.x, 0, p.z});
}

void PlayerController::Receive(std::string_view eventName) {
    if (!m_weaponController) return;
    if (eventName == "MassageHit")
        m_weaponController->ActiveMassageHit();
    else if (eventName == "BathHit")
        m_weaponController->ActiveBathHit();
}

void PlayerController::RemapReferences(const engine::CloneMap& map) {
    HumanContoller::RemapReferences(map);
    m_weaponController = map.Remap(m_weaponController);
    m_moneyTarget = map.Remap(m_moneyTarget);
    m_characterController = map.Remap(m_characterController);
    // A copy listens to nothing until it is initialised itself.
    m_receiver = nullptr;
    // Cleared together with the receiver; a copied pair would make the copy's Initialize cancel
    // the original's subscription.
    m_subscription = 0;
}

void PlayerController::HashState(engine::StateHasher& h) const {
    HumanContoller::HashState(h);
    h.Float(lookDirection.x, engine::StateHasher::kRatio);
    h.Float(lookDirection.y, engine::StateHasher::kRatio);
}
