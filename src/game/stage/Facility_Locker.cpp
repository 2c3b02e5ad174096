/*
 * Tracks how often each locker has been used and steers the head of the waiting line to a free
 * one. A locker drawn for a customer comes back through LeaveLocker, ReleaseLocker or CleanLocker;
 * the use that reaches the dirty condition moves it to the dirty list instead. Those three paths
 * and an upgrade end in RetryHead, which gives the customer idling at the head another try.
 * WhyRefused answers from the same lists whether one more customer can be sent here.
 */
#include "game/stage/Facility_Locker.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/data/DataManager.h"
#include "game/people/CustomerController.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/stage/Locker.h"
#include "game/stage/Stage.h"

namespace {

Stage* CurrentStage() {
    GameManager* game = GameManager::instance();
    return game ? game->CurrentStage() : nullptr;
}

bool Holds(const std::vector<Locker*>& list, const Locker* locker) {
    return std::find(list.begin(), list.end(), locker) != list.end();
}

} // namespace

Facility_Locker::Refusal Facility_Locker::WhyRefused() const {
    // The empty check must come first: with no locker in service, 0 dirty of 0 would pass the next
    // test and be reported as every locker dirty.
    if (!Open() || m_lockers.Uses().empty()) return Refusal::NotOpen;
    if (m_dirtyList.size() >= m_lockers.Uses().size()) return Refusal::EveryLockerDirty;
    if (!m_watingLineController) return Refusal::LineFull;
    // Every customer holding a slot or walking to one will stand in a slot of its own.
    const std::vector<WaitingLine*>& slots = m_watingLineController->WaitingLineList();
    std::size_t claimed = 0;
    for (const WaitingLine* slot : slots) {
        const CustomerController* holder = slot->WaitingHuman();
        if (holder) ++claimed;
        // A walker counts while its handle still resolves, it is not the slot's holder and this
        // slot is still its target, so a holder still listed as coming is counted once. With 4
        // slots, 2 held and 1 walked to, claimed is 3 and the room accepts; one more walker gives
        // LineFull.
        for (const CustomerHandle& h : slot->CommingList()) {
            const CustomerController* walker = h.Get();
            if (walker && walker != holder && walker->CurrentWaitLine() == slot) ++claimed;
        }
    }
    return claimed < slots.size() ? Refusal::None : Refusal::LineFull;
}

void Facility_Locker::Initialize() {
    Facility::Initialize();
    if (m_watingLineController)
        m_firstWaitingLine =
            GenerateLine(m_watingLineController, 0, [this](CustomerController& c) { EnterFirstWaitLine(c); });
    else
        engine::Log::Error("Facility_Locker " + GetGameObject().Name() +
                           ": no m_watingLineController, so no line to the lockers");
    m_lockers.SetUp(m_facilityUpgradeEffects, FacilityLv(), "Facility_Locker " + GetGameObject().Name(),
                    "Locker", [this](Locker& locker) {
                        locker.m_room = this;
                        locker.Initialize(nullptr, nullptr);
                        locker.Initialize([this](CleanFacilityObject& cleaned) { CleanLocker(cleaned); });
                        // The callback carries the locker's own address, so a finished change is
                        // booked on that locker without asking the customer where it stands.
                        locker.SetCallback(
                            [this, at = &locker](CustomerController& c) { LeaveLocker(*at, &c); });
                    });
    // Every locker of every level may wait for its cleaning at once.
    std::size_t lockers = 0;
    for (const FacilityUpgradeEffect& e : m_facilityUpgradeEffects)
        lockers += e.FacilityObjects.size();
    m_dirtyList.reserve(lockers);
    if (const FacilityInfo* row = LevelRow(FacilityLv())) {
        m_dirtyCondition = row->DirtyCondition;
        m_lockers.SetFreeTime(row->Time);
    }
}

void Facility_Locker::Unlock(bool init) {
    Facility::Unlock(init);
    if (init) return;
    const FacilityInfo* row = LevelRow(FacilityLv());
    // A locker in use keeps its running change.
    m_lockers.LevelUp(m_facilityUpgradeEffects, FacilityLv(),
                      row ? std::optional<float>(row->Time) : std::nullopt);
    if (row) m_dirtyCondition = row->DirtyCondition;
    // Settled before the head is retried. If 2 of 2 lockers were dirty and a third is now in
    // service, 2 >= 3 fails and the room stops being dirty.
    UpdateDirty();
    RetryHead();
}

void Facility_Locker::EnterFirstWaitLine(CustomerController& customer) {
    // Without a free locker the customer keeps its slot, and RetryHead calls this method again
    // later.
    if (m_lockers.FreeList().empty()) {
        FaceAlong(customer, m_firstWaitingLine);
        return;
    }
    if (m_firstWaitingLine && m_firstWaitingLine->WaitingHuman() == &customer)
        m_firstWaitingLine->MoveHuman();
    customer.SetDestination(m_lockers.TakeRandom(), true);
}

void Facility_Locker::LeaveLocker(CustomerController& customer) {
    if (auto* locker = dynamic_cast<Locker*>(customer.CurrentWaitLine()))
        LeaveLocker(*locker, &customer);
    else
        engine::Log::Error("Facility_Locker: LeaveLocker for a customer who is at no locker");
}

void Facility_Locker::LeaveLocker(Locker& locker, CustomerController* customer) {
    int* uses = m_lockers.UsesOf(&locker);
    if (!uses) {
        // The use is counted before it is compared: with a condition of 3, the first two uses free
        // the locker and the third makes it dirty. With a condition of 1 or less, every use does.
        engine::Log::Error("Facility_Locker: " + locker.GetGameObject().Name() + " is not in service");
    } else if (++*uses < m_dirtyCondition) {
        m_lockers.Free(locker);
    } else if (!Holds(m_dirtyList, &locker)) {
        if (::CleanInteraction* spot = locker.CleanInteraction()) spot->SetActiveDirty(true, false);
        m_lockers.Withdraw(locker); // out of service until cleaned, however it was reached
        m_dirtyList.push_back(&locker);
        UpdateDirty();
    }

    // With a null customer neither branch runs, though the use above still counts and the head is
    // still retried.
    if (customer && customer->CustomerState() == CustomerState::Exit) {
        customer->ActiveEffectHomecomming(true);
        Stage* stage = CurrentStage();
        if (engine::Transform* point = stage ? stage->GetRandomNPCGenerateTransform() : nullptr)
            customer->SetDestination(point, true);
        else
            engine::Log::Error("Facility_Locker: no spawn point for a leaving customer to walk to");
    } else if (customer) {
        GenerateEmoji(m_emojiRatio, customer->GetGameObject());
        customer->SetRandomAct();
    }
    RetryHead();
}

void Facility_Locker::ReleaseLocker(Locker& locker) {
    // A dirty locker must stay off the free list until CleanLocker handles it, hence the second
    // test.
    if (m_lockers.InService(&locker) && !Holds(m_dirtyList, &locker)) m_lockers.Free(locker);
    RetryHead();
}

void Facility_Locker::CleanLocker(CleanFacilityObject& cleaned) {
    auto* locker = dynamic_cast<Locker*>(&cleaned);
    auto dirty = std::find(m_dirtyList.begin(), m_dirtyList.end(), locker);
    // Only a locker on the dirty list is reset and freed, so a repeated cleaning call cannot free
    // one that is in use.
    if (locker && dirty != m_dirtyList.end()) {
        m_dirtyList.erase(dirty);
        if (int* uses = m_lockers.UsesOf(locker)) *uses = 0;
        m_lockers.Free(*locker);
    }
    UpdateDirty();
    RetryHead();
}

void Facility_Locker::UpdateDirty() {
    // Having no locker in service does not count as dirty. SetDirty is called on a change only, so
    // repeated calls here have no further effect.
    const bool dirty = !m_lockers.Uses().empty() && m_dirtyList.size() >= m_lockers.Uses().size();
    if (dirty != Dirty()) SetDirty(dirty);
}

void Facility_Locker::RetryHead() {
    CustomerController* head = m_firstWaitingLine ? m_firstWaitingLine->WaitingHuman() : nullptr;
    // The head must be idle and still bound to this line; otherwise a customer already sent to a
    // locker could be given a second one. One call serves at most one customer.
    if (head && head->HumanState() == HumanState::Idle && head->CurrentWaitLine() == m_firstWaitingLine)
        EnterFirstWaitLine(*head);
}

void Facility_Locker::RemapReferences(const engine::CloneMap& map) {
    Facility::RemapReferences(map);
    m_firstWaitingLine = map.Remap(m_firstWaitingLine);
    m_lockers.RemapReferences(map);
    for (Locker*& l : m_dirtyList)
        l = map.Remap(l);
}

void Facility_Locker::HashState(engine::StateHasher& hasher) const {
    Facility::HashState(hasher);
    hasher.Int(m_dirtyCondition);
    // By the lockers' scene order: their addresses differ from run to run.
    for (const auto* list : {&m_lockers.FreeList(), &m_dirtyList}) {
        hasher.Int(static_cast<std::int64_t>(list->size()));
        for (const Locker* l : *list)
            hasher.Int(static_cast<std::int64_t>(l->GetGameObject().Serial()));
    }
    // The use counts sit in a map ordered by address, so they are hashed in the order of the
    // upgrade lists, skipping lockers that are not in service.
    for (const FacilityUpgradeEffect& e : m_facilityUpgradeEffects)
        for (const engine::GameObject* o : e.FacilityObjects) {
            auto uses = m_lockers.Uses().find(StationSet<Locker>::On(o));
            if (uses != m_lockers.Uses().end()) hasher.Int(uses->second);
        }
}
