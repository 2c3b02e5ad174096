#include "game/queues/WaitingLineAtFirst.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "game/people/CustomerController.h"
#include "game/ui/UIInteraction.h"

void WaitingLineAtFirst::Initialize(WaitingLine* prev, WaitingLine* next) {
    WaitingLine::Initialize(prev, next);
    SetEnabled(false); // nothing to time until a customer arrives
}

bool WaitingLineAtFirst::ArriveHuman(CustomerController& human) {
    WaitingLine::ArriveHuman(human);
    if (m_maxTime > 0) {
        m_curTime = m_maxTime;
        SetEnabled(true);
        if (m_interaction) {
            engine::Animator* animator = human.Animator();
            engine::Transform* head =
                animator ? animator->GetBoneTransform(engine::HumanBone::Head) : nullptr;
            m_interaction->Initialize(head ? head : &human.GetTransform());
            m_interaction->SetGauge(0); // shows it
        }
        return true;
    }
    // No timer: the owner takes the customer now and either keeps it here or sends it on.
    CustomerController* customer = WaitingHuman();
    if (!customer) return false;
    if (m_enterCallback)
        m_enterCallback(*customer);
    else
        engine::Log::Error("WaitingLineAtFirst " + GetGameObject().Name() + ": m_enterCallback is not set");
    // Settled only if the one who arrived is still here: the owner may have pulled the next customer
    // into this slot while sending this one on.
    return WaitingHuman() == &human && human.CurrentWaitLine() == this;
}

void WaitingLineAtFirst::Update() {
    if (Wait || WorkerState == 1) return; // paused: the time left is kept
    if (m_curTime > 0) {
        m_curTime -= engine::Time::DeltaTime();
        if (m_interaction && m_maxTime > 0) m_interaction->SetGauge((m_maxTime - m_curTime) / m_maxTime);
        return;
    }
    if (m_interaction) m_interaction->SetActive(false);
    // Off before the owner runs, so that an owner seating the next customer at once keeps its timer.
    SetEnabled(false);
    if (CustomerController* customer = WaitingHuman()) {
        if (m_enterCallback)
            m_enterCallback(*customer);
        else
            engine::Log::Error("WaitingLineAtFirst " + GetGameObject().Name() +
                               ": m_enterCallback is not set");
    }
}

void WaitingLineAtFirst::RemapReferences(const engine::CloneMap& map) {
    WaitingLine::RemapReferences(map);
    m_interaction = map.Remap(m_interaction);
}

void WaitingLineAtFirst::HashState(engine::StateHasher& hasher) const {
    WaitingLine::HashState(hasher);
    hasher.Float(m_curTime, engine::StateHasher::kSeconds);
    hasher.Float(m_maxTime, engine::StateHasher::kSeconds);
    hasher.Int(WorkerState);
    hasher.Bool(Wait);
}
