/*
 * Takes one customer through a change of clothes behind a locker door. ArriveHuman opens the door,
 * the "DoorOpen" event starts the change, Update times it, FinishChange swaps the clothes and
 * closes the door, and "DoorClose" hands the customer to the room through the enter callback.
 * m_awaited holds the one event that counts at the moment, and Update goes on without it after a
 * timeout. If the customer has gone at any of these steps, Release frees the locker instead.
 */
#include "game/stage/Locker.h"

#include <string>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/VariableManager.h"
#include "game/people/CustomerController.h"
#include "game/presentation/Effect.h"
#include "game/presentation/EffectManager.h"
#include "game/stage/Facility_Locker.h"

engine::Transform* Locker::CustomerTransform() {
    return m_npcTransform ? m_npcTransform : CleanFacilityObject::CustomerTransform();
}

void Locker::Initialize(WaitingLine* prev, WaitingLine* next) {
    CleanFacilityObject::Initialize(prev, next);
    // The former subscription goes first, so that a second Initialize does not leave the door
    // reporting each event twice.
    if (m_receiver) m_receiver->RemoveReceiver(m_subscription);
    m_receiver = m_animation ? m_animation->GetGameObject().GetComponent<AnimationReceiver>() : nullptr;
    if (m_receiver)
        m_subscription = m_receiver->AddReceiver([this](std::string_view eventName) { Receive(eventName); });
    else
        engine::Log::Error("Locker " + GetGameObject().Name() +
                           ": its door has no AnimationReceiver; the door events will not come");
    // The sparkle of a change and the last one's, still running out.
    if (EffectManager* effects = EffectManager::instance())
        effects->MakeAhead(EffectType::ChangeCloth, 2, this);
}

bool Locker::ArriveHuman(CustomerController& human) {
    // The plain arrival: the locker's own step times the change, and only once the door is open, so
    // the room never hears of the customer before the door has closed behind it.
    WaitingLine::ArriveHuman(human);
    m_curTime = m_maxTime;
    m_doorOpen = false;
    SetEnabled(true);
    // Set before the clip is played: an event that came during Play would otherwise be dropped by
    // Receive.
    Await(Awaited::DoorOpen);
    if (m_animation) m_animation->Play("Locker_Open");
    engine::AudioEvents::Play(engine::SoundId::Door);
    return true;
}

// An event that is not awaited is ignored. A "DoorOpen" arriving after the timeout has already
// started the change therefore does not start it again and reset its time.
void Locker::Receive(std::string_view eventName) {
    if (eventName == "DoorOpen" && m_awaited == Awaited::DoorOpen)
        StartChange();
    else if (eventName == "DoorClose" && m_awaited == Awaited::DoorClose)
        HandOn();
}

void Locker::Await(Awaited event) {
    m_awaited = event;
    m_doorWait = event == Awaited::None ? -1 : kDoorTimeout;
}

void Locker::StartChange() {
    Await(Awaited::None);
    CustomerController* customer = WaitingHuman();
    if (!customer) return Release();
    m_doorOpen = true;
    // The full time is set again here, so the wait for the door takes nothing from the change.
    m_curTime = m_maxTime;
    customer->SetState(HumanState::ClothChange, false);
}

void Locker::FinishChange(CustomerController& customer) {
    // With this cleared, Update stops counting the change and counts the wait for "DoorClose"
    // instead, so the change cannot finish twice.
    m_doorOpen = false;
    Await(Awaited::DoorClose);
    if (m_animation) m_animation->Play("Locker_Close");
    if (EffectManager* effects = EffectManager::instance())
        if (Effect* effect = effects->GenerateEffect(EffectType::ChangeCloth)) {
            effect->GetTransform().SetPosition(customer.GetTransform().Position());
            effect->Initialize(EffectParameters{});
        }
    VariableManager* vars = VariableManager::instance();
    // The state on arrival decides the direction: Enter gets hall clothes and goes on to the
    // facilities, anything else gets outdoor clothes and leaves. It is replaced here, so the enter
    // callback already sees the new state.
    if (customer.CustomerState() == CustomerState::Enter) {
        if (vars) customer.ChangeCloth(vars->HallCloth);
        customer.SetState(CustomerState::UseFacility);
    } else {
        if (vars) customer.ChangeCloth(vars->OutdoorCloth);
        customer.SetState(CustomerState::Exit);
    }
}

void Locker::HandOn() {
    Await(Awaited::None);
    SetEnabled(false);
    CustomerController* customer = WaitingHuman();
    if (!customer) return Release();
    if (m_enterCallback) m_enterCallback(*customer);
    // The callback may already have taken the customer out of the locker or let another one in, so
    // the place is cleared only if the same customer is still in it.
    if (WaitingHuman() == customer) SetWaitingHuman(nullptr);
}

// Ends a visit whose customer is gone. The enter callback has nobody to receive, so the room is
// told through ReleaseLocker, after the locker's own state has been reset.
void Locker::Release() {
    Await(Awaited::None);
    SetEnabled(false);
    SetWaitingHuman(nullptr);
    if (m_doorOpen && m_animation) m_animation->Play("Locker_Close");
    m_doorOpen = false;
    engine::Log::Warning("Locker " + GetGameObject().Name() +
                         ": its customer left before the door closed; the locker is free again");
    if (m_room) m_room->ReleaseLocker(*this);
}

void Locker::Update() {
    CustomerController* customer = WaitingHuman();
    if (!customer) return Release();
    if (m_doorOpen) {
        m_curTime -= engine::Time::DeltaTime();
        if (m_curTime < 0) FinishChange(*customer);
        return;
    }
    if (m_awaited == Awaited::None) return;
    m_doorWait -= engine::Time::DeltaTime();
    // Reached only while an event is awaited and the door does not count as open, so the timeout
    // covers both opening and closing but not the change itself.
    if (m_doorWait >= 0) return;
    const bool opening = m_awaited == Awaited::DoorOpen;
    engine::Log::Warning("Locker " + GetGameObject().Name() + ": no \"" +
                         (opening ? "DoorOpen" : "DoorClose") + "\" within " +
                         std::to_string(static_cast<int>(kDoorTimeout)) + " s; going on without it");
    if (opening)
        StartChange();
    else
        HandOn();
}

void Locker::RemapReferences(const engine::CloneMap& map) {
    CleanFacilityObject::RemapReferences(map);
    m_npcTransform = map.Remap(m_npcTransform);
    m_animation = map.Remap(m_animation);
    m_room = map.Remap(m_room);
    // A copy listens to its own door once it is initialised.
    m_receiver = nullptr;
    // If the copy kept the source's receiver and subscription, its Initialize would remove the
    // source locker's listener from the source's door.
    m_subscription = 0;
}

void Locker::HashState(engine::StateHasher& hasher) const {
    CleanFacilityObject::HashState(hasher);
    hasher.Enum(m_awaited);
    hasher.Bool(m_doorOpen);
    hasher.Float(m_doorWait, engine::StateHasher::kSeconds);
}
