#include "game/core/InvariantChecker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "game/data/UserDataManager.h"
#include "game/money/MoneyLedger.h"
#include "game/people/CustomerController.h"
#include "game/people/NPCManager.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility.h"
#include "game/stage/Facility_Locker.h"
#include "game/stage/Locker.h"
#include "game/stage/Stage.h"

namespace {

std::string NameOf(const engine::Component& c) {
    return "'" + c.GetGameObject().Name() + "'";
}

/// Live walkers of `slot` that are `customer`.
int WalkerCount(const WaitingLine& slot, const CustomerController* customer) {
    int n = 0;
    for (const CustomerHandle& h : slot.CommingList())
        if (h.Get() == customer) ++n;
    return n;
}

bool HasLiveWalker(const WaitingLine& slot) {
    for (const CustomerHandle& h : slot.CommingList())
        if (h.Get()) return true;
    return false;
}

} // namespace

void InvariantChecker::LateUpdate() {
    if (Failed()) return;
    std::string what;
    if (Check(what)) return;
    m_failure = "invariant: frame " + std::to_string(engine::Time::FrameCount()) + ": " + what;
    engine::Log::Error(m_failure);
}

bool InvariantChecker::Check(std::string& what) {
    engine::Scene& scene = GetGameObject().GetScene();
    if (const NPCManager* npc = scene.FindObjectOfType<NPCManager>(); npc && !CheckCustomers(*npc, what))
        return false;
    if (!CheckSlots(what)) return false;
    m_rooms.clear();
    scene.FindObjectsOfType(m_rooms, true);
    for (const Facility_Locker* room : m_rooms)
        if (!CheckLockerRoom(*room, what)) return false;
    if (const Stage* stage = scene.FindObjectOfType<Stage>())
        for (const Facility* facility : stage->m_facilities)
            if (facility && !facility->CheckInvariants(what)) return false;
    return CheckSeats(what) && CheckMoney(what);
}

bool InvariantChecker::CheckCustomers(const NPCManager& npc, std::string& what) {
    m_listed.clear();
    for (const AIController* ai : npc.InUse(NPCType::Customer)) {
        const auto* c = dynamic_cast<const CustomerController*>(ai);
        if (!c) {
            what = "the NPC manager's customers in use hold " + NameOf(*ai) + ", which is no customer";
            return false;
        }
        if (!c->GetGameObject().ActiveSelf() || c->Handle().Get() != c) {
            what = "customer " + NameOf(*c) + " is in use but " +
                   (c->GetGameObject().ActiveSelf() ? "its pool turn is over" : "switched off");
            return false;
        }
        m_listed.push_back(c);
    }
    const auto idle = npc.CustomerPool();
    for (std::size_t i = 0; i < idle.size(); ++i) {
        const CustomerController* c = idle[i];
        if (c->GetGameObject().ActiveSelf() || c->Handle().Get() == c) {
            what = "customer " + NameOf(*c) + " is in the pool but " +
                   (c->GetGameObject().ActiveSelf() ? "switched on" : "still on its pool turn");
            return false;
        }
        m_listed.push_back(c);
    }
    std::sort(m_listed.begin(), m_listed.end());
    if (auto twice = std::adjacent_find(m_listed.begin(), m_listed.end()); twice != m_listed.end()) {
        what = "customer " + NameOf(**twice) + " is in two of the NPC manager's lists (or one twice)";
        return false;
    }
    m_customers.clear();
    GetGameObject().GetScene().FindObjectsOfType(m_customers, true);
    for (const CustomerController* c : m_customers)
        if (!std::binary_search(m_listed.begin(), m_listed.end(), c)) {
            what = "customer " + NameOf(*c) + " is in neither the NPC manager's in-use list nor its pool";
            return false;
        }
    return true;
}

bool InvariantChecker::CheckSlots(std::string& what) {
    m_slots.clear();
    GetGameObject().GetScene().FindObjectsOfType(m_slots, true);
    for (WaitingLine* slot : m_slots) {
        if (const CustomerController* holder = slot->WaitingHuman();
            holder && holder->CurrentWaitLine() != slot) {
            what = "slot " + NameOf(*slot) + " is held by customer " + NameOf(*holder) +
                   ", whose CurrentWaitLine is " +
                   (holder->CurrentWaitLine() ? NameOf(*holder->CurrentWaitLine()) : std::string("none"));
            return false;
        }
        for (const CustomerHandle& h : slot->CommingList()) {
            const CustomerController* walker = h.Get();
            if (!walker) continue; // that journey is over; the slot forgets it when it next looks
            if (walker->CurrentWaitLine() != slot) {
                what = "customer " + NameOf(*walker) + " is listed as walking to slot " + NameOf(*slot) +
                       " but its CurrentWaitLine is " +
                       (walker->CurrentWaitLine() ? NameOf(*walker->CurrentWaitLine()) : std::string("none"));
                return false;
            }
            if (WalkerCount(*slot, walker) != 1) {
                what = "customer " + NameOf(*walker) + " is listed twice as walking to slot " + NameOf(*slot);
                return false;
            }
        }
    }
    return true;
}

bool InvariantChecker::CheckLockerRoom(const Facility_Locker& room, std::string& what) {
    const auto& free = room.EnableUseList();
    const auto& dirty = room.DirtyList();
    const auto& uses = room.UseCountDictionary();
    for (const auto* list : {&free, &dirty})
        for (const Locker* locker : *list)
            if (!uses.count(const_cast<Locker*>(locker))) {
                what = "locker " + NameOf(*locker) + " is in the " + (list == &free ? "free" : "dirty") +
                       " list of " + NameOf(room) + " but not in service";
                return false;
            }
    for (const auto& [locker, count] : uses) {
        const int inFree = static_cast<int>(std::count(free.begin(), free.end(), locker));
        const int inDirty = static_cast<int>(std::count(dirty.begin(), dirty.end(), locker));
        const bool occupied = locker->WaitingHuman() != nullptr;
        const bool reserved = HasLiveWalker(*locker);
        const int states = inFree + inDirty + (occupied ? 1 : 0) + (reserved ? 1 : 0);
        if (states != 1) {
            what = "locker " + NameOf(*locker) + " of " + NameOf(room) + " is in " + std::to_string(states) +
                   " states (free " + std::to_string(inFree) + ", dirty " + std::to_string(inDirty) +
                   ", occupied " + std::to_string(occupied) + ", reserved " + std::to_string(reserved) + ")";
            return false;
        }
        if (inDirty ? count < room.DirtyCondition() : count >= room.DirtyCondition()) {
            what = "locker " + NameOf(*locker) + " of " + NameOf(room) + " has " + std::to_string(count) +
                   " uses with DirtyCondition " + std::to_string(room.DirtyCondition()) + " but is " +
                   (inDirty ? "dirty" : "not dirty");
            return false;
        }
    }
    if (!uses.empty() && dirty.size() == uses.size() && !room.Dirty()) {
        what = "every locker of " + NameOf(room) + " is dirty but the room is not";
        return false;
    }
    return true;
}

bool InvariantChecker::CheckSeats(std::string& what) {
    m_seated.clear();
    m_seats.clear();
    GetGameObject().GetScene().FindObjectsOfType(m_seats, true);
    for (const WorkerSeat* seat : m_seats)
        if (const HumanContoller* worker = seat->Worker()) {
            if (std::find(m_seated.begin(), m_seated.end(), worker) != m_seated.end()) {
                what = NameOf(*worker) + " is seated in two seats (one is " + NameOf(*seat) + ")";
                return false;
            }
            m_seated.push_back(worker);
        }
    return true;
}

bool InvariantChecker::CheckMoney(std::string& what) {
    engine::Scene& scene = GetGameObject().GetScene();
    const UserDataManager* data = scene.FindObjectOfType<UserDataManager>();
    if (!data) return true;
    const std::int64_t money = data->Money();
    if (money < 0) {
        what = "money is " + std::to_string(money);
        return false;
    }
    const MoneyLedger* ledger = MoneyLedger::Current();
    const Stage* stage = scene.FindObjectOfType<Stage>();
    // The ledger's start is set when the stage starts; before that there is nothing to balance.
    if (!ledger || !stage || !stage->Initialized()) return true;
    const std::int64_t expected = ledger->StartMoney() + ledger->CollectedMoney() - ledger->SpentMoney();
    if (expected != money) {
        what = "the ledger does not balance: start " + std::to_string(ledger->StartMoney()) +
               " + collected " + std::to_string(ledger->CollectedMoney()) + " - spent " +
               std::to_string(ledger->SpentMoney()) + " = " + std::to_string(expected) + ", money is " +
               std::to_string(money);
        return false;
    }
    if (ledger->CollectedMoney() > ledger->PaidByCustomers()) {
        what = "the player collected " + std::to_string(ledger->CollectedMoney()) +
               " but customers paid only " + std::to_string(ledger->PaidByCustomers());
        return false;
    }
    return true;
}
