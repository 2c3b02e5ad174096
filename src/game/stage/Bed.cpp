#include "game/stage/Bed.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Transform.h"
#include "game/people/CustomerController.h"
#include "game/presentation/Effect.h"
#include "game/presentation/EffectManager.h"
#include "game/stage/Facility_Bed.h"

namespace {

/// The customer's model (the animator's object), which lies on the bed while the root stays beside it.
engine::Transform* ModelOf(CustomerController& customer) {
    engine::Animator* animator = customer.Animator();
    return animator ? &animator->GetGameObject().GetTransform() : nullptr;
}

} // namespace

engine::Transform* Bed::CustomerTransform() {
    return m_customerDestination ? m_customerDestination : WorkerLine::CustomerTransform();
}

void Bed::Initialize(WaitingLine* prev, WaitingLine* next) {
    WorkerLine::Initialize(prev, next);
    WorkerState = 1;
    // The bed's own effects (its server's hits, the happy emoji of the one who gets up), with the
    // last customer's still running out.
    if (EffectManager* effects = EffectManager::instance())
        for (EffectType type : {EffectType::EmojiHappy, EffectType::MassageHit, EffectType::BathHit})
            effects->MakeAhead(type, 2, this);
}

bool Bed::ArriveHuman(CustomerController& human) {
    // Only the model is moved, in world space; the customer's root keeps its place beside the bed.
    if (engine::Transform* model = ModelOf(human); model && m_customerTransform)
        model->SetPositionAndRotation(m_customerTransform->Position(), m_customerTransform->Rotation());
    human.ActiveShadow(false);
    human.SetState(HumanState::Lie, false);
    human.SetState(CustomerState::Bed);
    // Comes before the reseating below, because an override of SeatWorker may choose its pose by
    // WaitingHuman().
    WorkerLine::ArriveHuman(human);
    // A server already standing at the bed starts working now that somebody lies on it.
    if (m_worker) SeatWorker(m_worker);
    return false;
}

void Bed::Update() {
    // Returning early keeps the base timer from running for an empty bed.
    if (!WaitingHuman()) {
        // The one lying here went back to its pool: nobody is left to treat.
        SetEnabled(false);
        if (m_room) m_room->ReleaseBed(*this);
        return;
    }
    WorkerLine::Update();
}

void Bed::SeatWorker(HumanContoller* human) {
    WorkerLine::SeatWorker(human);
    // Seating null counts as having no server, so the timer holds.
    WorkerState = human ? 0 : 1;
}

void Bed::LeaveWorker() {
    WorkerLine::LeaveWorker();
    WorkerState = 1;
}

void Bed::LeaveHuman() {
    if (CustomerController* customer = WaitingHuman()) {
        if (engine::Transform* model = ModelOf(*customer)) {
            // Zero offset and identity rotation put the model back on its parent, undoing the
            // world placement made on arrival.
            model->SetLocalPosition({});
            model->SetLocalRotation(engine::Quaternion::Identity());
        }
        customer->ActiveShadow(true);
        if (EffectManager* effects = EffectManager::instance())
            if (Effect* happy = effects->GenerateEffect(EffectType::EmojiHappy)) {
                happy->GetTransform().SetParent(&customer->GetTransform(), false);
                happy->GetTransform().SetLocalPosition({});
                happy->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
                happy->Initialize(EffectParameters{});
            }
    }
    if (m_worker) m_worker->SetState(HumanState::Idle, false); // stays seated for the next customer
    // Stays last, since the steps above still work on the customer being released.
    MoveHuman();
}

void Bed::RemapReferences(const engine::CloneMap& map) {
    WorkerLine::RemapReferences(map);
    // Without this a cloned bed would go on pointing at the source bed's objects.
    m_customerDestination = map.Remap(m_customerDestination);
    m_customerTransform = map.Remap(m_customerTransform);
    m_room = map.Remap(m_room);
}

void Bed::HashState(engine::StateHasher& hasher) const {
    WorkerLine::HashState(hasher);
    // Hashes whether a server is present and not the pointer, whose value can differ between
    // identical runs.
    hasher.Bool(m_worker != nullptr);
}
