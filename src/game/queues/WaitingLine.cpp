#include "game/queues/WaitingLine.h"

#include <algorithm>
#include <string>

#include "engine/core/FifoPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "game/people/CustomerController.h"
#include "game/stage/Facility.h"

namespace {
// Walkers a slot can take without growing its list: more than a line ever sends to one slot at once.
constexpr std::size_t kCommingCapacity = 8;
} // namespace

bool WaitingLine::Dirty() const {
    return m_facility && m_facility->Dirty();
}

engine::Transform* WaitingLine::CustomerTransform() {
    return &GetTransform();
}

void WaitingLine::Initialize(WaitingLine* prev, WaitingLine* next) {
    m_prev = prev;
    m_next = next;
    if (m_commingList.capacity() < kCommingCapacity) m_commingList.reserve(kCommingCapacity);
}

bool WaitingLine::ArriveHuman(CustomerController& human) {
    m_waitingHuman = human.Handle();
    RemoveCommingHuman(human);
    if (m_next) {
        // By index: sending a walker on may come back into this slot's list.
        for (std::size_t i = 0; i < m_commingList.size(); ++i) {
            CustomerController* walker = m_commingList[i].Get();
            if (!walker) continue; // its journey is over: dropped below
            m_next->RegistCommingHuman(*walker);
            walker->SetDestination(m_next, true);
        }
    }
    m_commingList.clear();
    return true;
}

void WaitingLine::RegistCommingHuman(CustomerController& human) {
    const CustomerHandle handle = human.Handle();
    if (!handle) {
        engine::Log::Error("WaitingLine " + GetGameObject().Name() + ": customer " +
                           human.GetGameObject().Name() + " has no pool turn and cannot queue");
        return;
    }
    // Walkers whose journey ended while on the way are forgotten here, so the list stays short.
    std::erase_if(m_commingList, [](const CustomerHandle& h) { return !h; });
    if (std::find(m_commingList.begin(), m_commingList.end(), handle) == m_commingList.end())
        m_commingList.push_back(handle);
}

void WaitingLine::RemoveCommingHuman(CustomerController& human) {
    auto it = std::find(m_commingList.begin(), m_commingList.end(), human.Handle());
    if (it != m_commingList.end()) m_commingList.erase(it);
}

void WaitingLine::RegistCommingHuman(WaitingLine& other) {
    if (&other == this) return;
    // By index: a walker sent on may give up a slot of its own, which may come back here.
    for (std::size_t i = 0; i < m_commingList.size(); ++i) {
        CustomerController* walker = m_commingList[i].Get();
        if (!walker) continue;
        other.RegistCommingHuman(*walker);
        walker->SetDestination(&other, true);
    }
    m_commingList.clear();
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
