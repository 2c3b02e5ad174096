#include "game/stage/Spa.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "game/people/CustomerController.h"

engine::Transform* Spa::CustomerTransform() {
    return m_npcTransform ? m_npcTransform : WaitingLineAtFirst::CustomerTransform();
}

void Spa::Initialize(WaitingLine* prev, WaitingLine* next) {
    WaitingLineAtFirst::Initialize(prev, next);
    SetEnabled(false);
}

bool Spa::ArriveHuman(CustomerController& human) {
    WaitingLine::ArriveHuman(human); // the plain arrival: this slot times the customer itself
    m_curTime = m_maxTime;
    human.SetState(HumanState::Shower, false);
    if (engine::Transform* at = CustomerTransform())
        if (engine::NavAgent* agent = human.AI()) agent->SetRotation(at->Rotation());
    SetEnabled(true);
    return false;
}

void Spa::Update() {
    if (m_curTime > 0) {
        m_curTime -= engine::Time::DeltaTime();
        return;
    }
    // Off before the callback, so that a callback placing the next customer here keeps its timer.
    SetEnabled(false);
    CustomerController* customer = WaitingHuman();
    if (customer && m_enterCallback) m_enterCallback(*customer);
    if (WaitingHuman() == customer) SetWaitingHuman(nullptr);
}

void Spa::RemapReferences(const engine::CloneMap& map) {
    WaitingLineAtFirst::RemapReferences(map);
    m_npcTransform = map.Remap(m_npcTransform);
}
