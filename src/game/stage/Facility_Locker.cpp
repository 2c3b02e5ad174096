#include "game/stage/Facility_Locker.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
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

const FacilityInfo* RowOf(int facilityNo, int lv) {
    DataManager* tables = DataManager::instance();
    return tables ? tables->GetFacilityInfo(facilityNo, lv) : nullptr;
}

bool Holds(const std::vector<Locker*>& list, const Locker* locker) {
    return std::find(list.begin(), list.end(), locker) != list.end();
}

} // namespace

bool Facility_Locker::CanAdmit() const {
    if (!Open() || m_dirtyList.size() >= m_useCountDictionary.size() || !m_watingLineController) return false;
    // Every customer holding a slot or walking to one will stand in a slot of its own.
    const std::vector<WaitingLine*>& slots = m_watingLineController->WaitingLineList();
    std::size_t claimed = 0;
    for (const WaitingLine* slot : slots) {
        const CustomerController* holder = slot->WaitingHuman();
        if (holder) ++claimed;
        for (const CustomerHandle& h : slot->CommingList()) {
            const CustomerController* walker = h.Get();
            if (walker && walker != holder && walker->CurrentWaitLine() == slot) ++claimed;
        }
    }
    return claimed < slots.size();
}

void Facility_Locker::Initialize() {
    Facility::Initialize();
    if (m_watingLineController)
        m_firstWaitingLine =
            GenerateLine(m_watingLineController, 0, [this](CustomerController& c) { EnterFirstWaitLine(c); });
    else
        engine::Log::Error("Facility_Locker " + GetGameObject().Name() +
                           ": no m_watingLineController, so no line to the lockers");
    InitializeLockers();
    // Every locker of every level may wait for its cleaning at once.
    std::size_t lockers = 0;
    for (const FacilityUpgradeEffect& e : m_facilityUpgradeEffects)
        lockers += e.FacilityObjects.size();
    m_dirtyList.reserve(lockers);
    if (const FacilityInfo* row = RowOf(m_facilityNo, FacilityLv())) {
        m_dirtyCondition = row->DirtyCondition;
        for (Locker* locker : m_enableUseList)
            locker->SetTime(row->Time);
    }
}

void Facility_Locker::InitializeLockers() {
    for (std::size_t i = 0; i < m_facilityUpgradeEffects.size(); ++i) {
        const FacilityUpgradeEffect& e = m_facilityUpgradeEffects[i];
        for (engine::GameObject* o : e.FacilityObjects) {
            Locker* locker = o ? o->GetComponent<Locker>() : nullptr;
            if (!locker) {
                engine::Log::Error("Facility_Locker " + GetGameObject().Name() +
                                   ": m_facilityUpgradeEffects/" + std::to_string(i) +
                                   "/FacilityObjects: " + (o ? o->Name() : "(none)") + " is not a Locker");
                continue;
            }
            locker->m_room = this;
            locker->Initialize(nullptr, nullptr);
            locker->Initialize([this](CleanFacilityObject& cleaned) { CleanLocker(cleaned); });
            locker->SetCallback([this, locker](CustomerController& c) { LeaveLocker(*locker, &c); });
            if (FacilityLv() >= e.Lv && !m_useCountDictionary.count(locker)) {
                m_enableUseList.push_back(locker);
                m_useCountDictionary[locker] = 0;
            }
        }
    }
}

void Facility_Locker::Unlock(bool init) {
    Facility::Unlock(init);
    if (init) return;
    const int lv = FacilityLv();
    const FacilityInfo* row = RowOf(m_facilityNo, lv);
    for (const FacilityUpgradeEffect& e : m_facilityUpgradeEffects) {
        if (e.Lv > lv) continue;
        for (engine::GameObject* o : e.FacilityObjects) {
            Locker* locker = o ? o->GetComponent<Locker>() : nullptr;
            if (!locker) continue;
            if (row) locker->SetTime(row->Time); // a locker in use keeps its running change
            if (e.Lv == lv && !m_useCountDictionary.count(locker)) {
                m_enableUseList.push_back(locker);
                m_useCountDictionary[locker] = 0;
            }
        }
    }
    if (row) m_dirtyCondition = row->DirtyCondition;
    UpdateDirty();
    RetryHead();
}

void Facility_Locker::EnterFirstWaitLine(CustomerController& customer) {
    if (m_enableUseList.empty()) {
        customer.SetState(HumanState::Idle, false);
        if (engine::Transform* at = m_firstWaitingLine ? m_firstWaitingLine->CustomerTransform() : nullptr) {
            customer.GetTransform().SetRotation(at->Rotation());
            if (engine::NavAgent* agent = customer.AI()) agent->SetRotation(at->Rotation());
        }
        return;
    }
    if (m_firstWaitingLine && m_firstWaitingLine->WaitingHuman() == &customer)
        m_firstWaitingLine->MoveHuman();
    const int pick = engine::Random::Range(0, static_cast<int>(m_enableUseList.size()));
    Locker* locker = m_enableUseList[static_cast<std::size_t>(pick)];
    m_enableUseList.erase(m_enableUseList.begin() + pick);
    customer.SetDestination(locker, true);
}

void Facility_Locker::LeaveLocker(CustomerController& customer) {
    if (auto* locker = dynamic_cast<Locker*>(customer.CurrentWaitLine()))
        LeaveLocker(*locker, &customer);
    else
        engine::Log::Error("Facility_Locker: LeaveLocker for a customer who is at no locker");
}

void Facility_Locker::LeaveLocker(Locker& locker, CustomerController* customer) {
    auto count = m_useCountDictionary.find(&locker);
    if (count == m_useCountDictionary.end()) {
        engine::Log::Error("Facility_Locker: " + locker.GetGameObject().Name() + " is not in service");
    } else if (++count->second < m_dirtyCondition) {
        Free(locker);
    } else if (!Holds(m_dirtyList, &locker)) {
        if (::CleanInteraction* spot = locker.CleanInteraction()) spot->SetActiveDirty(true, false);
        std::erase(m_enableUseList, &locker); // out of service until cleaned, however it was reached
        m_dirtyList.push_back(&locker);
        UpdateDirty();
    }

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
    if (m_useCountDictionary.count(&locker) && !Holds(m_dirtyList, &locker)) Free(locker);
    RetryHead();
}

void Facility_Locker::CleanLocker(CleanFacilityObject& cleaned) {
    auto* locker = dynamic_cast<Locker*>(&cleaned);
    auto dirty = std::find(m_dirtyList.begin(), m_dirtyList.end(), locker);
    if (locker && dirty != m_dirtyList.end()) {
        m_dirtyList.erase(dirty);
        m_useCountDictionary[locker] = 0;
        Free(*locker);
    }
    UpdateDirty();
    RetryHead();
}

void Facility_Locker::Free(Locker& locker) {
    if (!Holds(m_enableUseList, &locker)) m_enableUseList.push_back(&locker);
}

void Facility_Locker::UpdateDirty() {
    const bool dirty = !m_useCountDictionary.empty() && m_dirtyList.size() >= m_useCountDictionary.size();
    if (dirty != Dirty()) SetDirty(dirty);
}

void Facility_Locker::RetryHead() {
    CustomerController* head = m_firstWaitingLine ? m_firstWaitingLine->WaitingHuman() : nullptr;
    if (head && head->HumanState() == HumanState::Idle && head->CurrentWaitLine() == m_firstWaitingLine)
        EnterFirstWaitLine(*head);
}

void Facility_Locker::RemapReferences(const engine::CloneMap& map) {
    Facility::RemapReferences(map);
    m_firstWaitingLine = map.Remap(m_firstWaitingLine);
    for (auto* list : {&m_enableUseList, &m_dirtyList})
        for (Locker*& l : *list)
            l = map.Remap(l);
    std::map<Locker*, int> counts;
    for (auto [locker, uses] : m_useCountDictionary)
        counts[map.Remap(locker)] = uses;
    m_useCountDictionary.swap(counts);
}

void Facility_Locker::HashState(engine::StateHasher& hasher) const {
    Facility::HashState(hasher);
    hasher.Int(m_dirtyCondition);
    // By the lockers' scene order: their addresses differ from run to run.
    for (const auto* list : {&m_enableUseList, &m_dirtyList}) {
        hasher.Int(static_cast<std::int64_t>(list->size()));
        for (const Locker* l : *list)
            hasher.Int(static_cast<std::int64_t>(l->GetGameObject().Serial()));
    }
    for (const FacilityUpgradeEffect& e : m_facilityUpgradeEffects)
        for (const engine::GameObject* o : e.FacilityObjects) {
            auto uses = m_useCountDictionary.find(o ? o->GetComponent<Locker>() : nullptr);
            if (uses != m_useCountDictionary.end()) hasher.Int(uses->second);
        }
}
