#include "game/stage/Shower.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/visual/ParticleSystem.h"
#include "game/core/VariableManager.h"
#include "game/people/CustomerController.h"
#include "game/presentation/Effect.h"
#include "game/presentation/EffectManager.h"
#include "game/stage/Facility_Shower.h"

engine::Transform* Shower::CustomerTransform() {
    return m_npcTransform ? m_npcTransform : CleanFacilityObject::CustomerTransform();
}

void Shower::Initialize(WaitingLine* prev, WaitingLine* next) {
    CleanFacilityObject::Initialize(prev, next); // the timer off
    m_emission.reset();
    if (m_particle) {
        m_emission.emplace(m_particle->Emission());
        m_emission->SetEnabled(false); // dry until someone showers
    } else {
        engine::Log::Error("Shower " + GetGameObject().Name() + ": no m_particle, so no water to show");
    }
    // The head's spray and the one still running out when the next customer comes.
    if (EffectManager* effects = EffectManager::instance()) effects->MakeAhead(EffectType::Shower, 2, this);
}

bool Shower::ArriveHuman(CustomerController& human) {
    // The plain arrival (the customer holds the head); the head's own step times the shower, so the
    // room never hears of the customer before it has showered.
    WaitingLine::ArriveHuman(human);
    m_curTime = m_maxTime;
    if (m_emission) m_emission->SetEnabled(true);
    if (m_particle) m_particle->Play();

    human.SetState(HumanState::Shower, false); // stands still; the dust washes off
    if (m_npcTransform) {
        human.GetTransform().SetRotation(m_npcTransform->Rotation());
        if (engine::NavAgent* agent = human.AI()) agent->SetRotation(m_npcTransform->Rotation());
    }
    WearEffect(human);

    SetEnabled(true);
    if (VariableManager* vars = VariableManager::instance()) human.ChangeCloth(vars->ShowerCloth);
    return false;
}

void Shower::WearEffect(CustomerController& customer) {
    ReturnEffect();
    EffectManager* effects = EffectManager::instance();
    Effect* effect = effects ? effects->GenerateEffect(EffectType::Shower) : nullptr;
    if (!effect) return;
    engine::Animator* animator = customer.Animator();
    engine::Transform* chest = animator ? animator->GetBoneTransform(engine::HumanBone::Chest) : nullptr;
    effect->GetTransform().SetParent(chest ? chest : &customer.GetTransform(), false);
    effect->GetTransform().SetLocalPosition(engine::Vector3::Zero());
    effect->GetTransform().SetLocalScale(engine::Vector3::One());
    effect->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    effect->Initialize(EffectParameters{});
    m_showerEffect = effects->Handle(effect);
}

void Shower::ReturnEffect() {
    if (Effect* effect = m_showerEffect.Get())
        if (EffectManager* effects = EffectManager::instance()) effects->ReturnEffect(effect, true);
    m_showerEffect.Reset();
}

void Shower::StopWater() {
    if (m_emission) m_emission->SetEnabled(false);
    SetEnabled(false);
}

void Shower::Update() {
    if (WaterRunning()) engine::AudioEvents::HoldLoop(engine::SoundId::Water);
    CustomerController* customer = WaitingHuman();
    if (!customer) return Release();
    // Wait and WorkerState do not hold a shower.
    if (m_curTime > 0) {
        m_curTime -= engine::Time::DeltaTime();
        return;
    }
    ReturnEffect();
    if (m_enterCallback) m_enterCallback(*customer);
    // Unless the room has already put a new customer under this head (it would have its own water).
    if (WaitingHuman() == customer || !WaitingHuman()) {
        StopWater();
        SetWaitingHuman(nullptr);
    }
}

void Shower::Release() {
    ReturnEffect();
    StopWater();
    SetWaitingHuman(nullptr);
    engine::Log::Warning("Shower " + GetGameObject().Name() +
                         ": its customer left before the shower was over; the head is free again");
    if (m_room) m_room->ReleaseShower(*this);
}

bool Shower::WaterRunning() const {
    return m_emission && m_emission->Enabled();
}

void Shower::RemapReferences(const engine::CloneMap& map) {
    CleanFacilityObject::RemapReferences(map);
    m_npcTransform = map.Remap(m_npcTransform);
    m_particle = map.Remap(m_particle);
    m_room = map.Remap(m_room);
    // A copy takes its own water's emission once it is initialised, and wears no effect.
    m_emission.reset();
    m_showerEffect.Reset();
}

void Shower::HashState(engine::StateHasher& hasher) const {
    CleanFacilityObject::HashState(hasher);
    hasher.Bool(m_emission && m_emission->Enabled());
}
