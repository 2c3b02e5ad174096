#include "game/queues/WaitingLine.h"

#include <string>

#include "engine/core/FifoPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "game/people/CustomerController.h"
#include "game/stage/Facility.h"

bool WaitingLine::Dirty() const {
    return m_facility && m_facility->Dirty();
}

engine::Transform* WaitingLine::CustomerTransform() {
    return &GetTransform();
}

void WaitingLine::Initialize(WaitingLine* prev, WaitingLine* next) {
    m_prev = prev;
    m_next = next;
}

bool WaitingLine::ArriveHuman(CustomerController& human) {
    m_waitingHuman = human.Handle();
    RemoveCommingHuman(human);
    if (m_next)
        SendWalkersTo(*m_next);
    else
        m_commingList.Clear(); // no next slot: the walkers are dropped (they still walk here)
    return true;
}

void WaitingLine::RegistCommingHuman(CustomerController& human) {
    const CustomerHandle handle = human.Handle();
    if (!handle) {
        engine::Log::Error("WaitingLine " + GetGameObject().Name() + ": customer " +
                           human.GetGameObject().Name() + " has no pool turn and cannot queue");
        return;
    }
    WalkerList::Link& link = human.WalkerLink();
    if (!link.ListedOn(m_commingList)) m_commingList.PushBack(link, handle);
}

void WaitingLine::RemoveCommingHuman(CustomerController& human) {
    m_commingList.Remove(human.WalkerLink());
}

void WaitingLine::RegistCommingHuman(WaitingLine& other) {
    if (&other == this) return;
    SendWalkersTo(other);
}

void WaitingLine::SendWalkersTo(WaitingLine& to) {
    // One walker at a time from the front: sending one on may give up a slot of its own, which may
    // list more walkers here; they are sent on after the others.
    while (WalkerList::Link* first = m_commingList.Front()) {
        CustomerController* walker = first->Handle().Get();
        if (!walker) {
            m_commingList.Remove(*first); // its journey is over
            continue;
        }
        to.RegistCommingHuman(*walker); // off this list, last on `to`'s
        walker->SetDestination(&to, true);
    }
}

void WaitingLine::MoveHuman() {
    // The order of these steps is what pulls a full line forward one place (see the header's rules):
    // the customer behind is made the holder here at once and sent here; its SetDestination gives up
    // its own slot (the nested MoveHuman pulls the rest); the second pass over that slot then clears
    // whom the nested call placed there and hands its walkers one place forward.
    WaitingLine* current = this;
    while (current) {
        current->m_waitingHuman.Reset();
        WaitingLine* next = current->m_next;
        if (!next) return;
        if (next->EnableTarget()) {
            next->RegistCommingHuman(*current);
            return;
        }
        CustomerController* behind = next->WaitingHuman();
        current->m_waitingHuman = behind->Handle();
        // Pulled into `next` earlier, it may not have got there yet: it no longer walks to it (else
        // whoever arrives there next would send it back from the place it holds now).
        next->RemoveCommingHuman(*behind);
        behind->SetDestination(current, true);
        current = next;
    }
}

void WaitingLine::SetWaitingHuman(CustomerController* human) {
    if (human)
        m_waitingHuman = human->Handle();
    else
        m_waitingHuman.Reset();
}

void WaitingLine::RemapReferences(const engine::CloneMap& map) {
    m_prev = map.Remap(m_prev);
    m_next = map.Remap(m_next);
    m_facility = map.Remap(m_facility);
}

void WaitingLine::HashState(engine::StateHasher& hasher) const {
    const CustomerController* holder = WaitingHuman();
    hasher.Int(holder ? static_cast<std::int64_t>(holder->GetGameObject().Serial()) : -1);
    std::int64_t walkers = 0;
    for (const CustomerHandle& h : m_commingList)
        if (h) ++walkers;
    hasher.Int(walkers);
    for (const CustomerHandle& h : m_commingList)
        if (const CustomerController* c = h.Get())
            hasher.Int(static_cast<std::int64_t>(c->GetGameObject().Serial()));
}
