/*
 * Runs a room of shower heads fed by a single line. The customer at the front of the line draws a
 * free head and walks to it, and the head's callback brings it back to LeaveFacility, where the
 * use is counted. The head then either returns to the free list in m_heads or stays withdrawn
 * until CleanShower resets its count. Whatever may free a head ends in RetryHead, because a
 * refused customer only stands idle and does not ask again by itself. CheckInvariants compares
 * these states with the level and with what each head shows.
 */
#include "game/stage/Facility_Shower.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "game/core/GameManager.h"
#include "game/core/VariableManager.h"
#include "game/data/DataManager.h"
#include "game/people/CustomerController.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/stage/Shower.h"
#include "game/stage/Stage.h"

namespace {

Stage* CurrentStage() {
    GameManager* game = GameManager::instance();
    return game ? game->CurrentStage() : nullptr;
}

} // namespace

void Facility_Shower::Initialize() {
    Facility::Initialize();
    if (m_watingLineController)
        m_firstWaitingLine =
            GenerateLine(m_watingLineController, 0, [this](CustomerController& c) { EnterFirstWaitLine(c); });
    else
        engine::Log::Error("Facility_Shower " + GetGameObject().Name() +
                           ": no m_watingLineController, so no line to the showers");
    // Each head gets a pointer back to this room and two callbacks: its cleaning ends in
    // CleanShower, its shower in the public LeaveFacility.
    m_heads.SetUp(m_facilityUpgradeEffects, FacilityLv(), "Facility_Shower " + GetGameObject().Name(),
                  "Shower", [this](Shower& head) {
                      head.m_room = this;
                      head.Initialize(nullptr, nullptr);
                      head.Initialize([this](CleanFacilityObject& cleaned) { CleanShower(cleaned); });
                      head.SetCallback([this](CustomerController& c) { LeaveFacility(c); });
                  });
    if (const FacilityInfo* row = LevelRow(FacilityLv())) {
        m_dirtyCondition = row->DirtyCondition;
        m_heads.SetFreeTime(row->Time);
    }
}

// With `init` set, only the base class and the stage are told, since Initialize has already set up
// the heads of the current level. A later upgrade adds the new level's heads first and then
// retries the line, so that the waiting customer can draw one of them.
void Facility_Shower::Unlock(bool init) {
    Facility::Unlock(init);
    if (!init) {
        const FacilityInfo* row = LevelRow(FacilityLv());
        // A shower under way keeps its running time.
        m_heads.LevelUp(m_facilityUpgradeEffects, FacilityLv(),
                        row ? std::optional<float>(row->Time) : std::nullopt);
        if (row) m_dirtyCondition = row->DirtyCondition;
        RetryHead();
    }
    if (Stage* stage = CurrentStage()) stage->AddUnlockFacilityObject(this);
}

// Runs as the line's callback and again from RetryHead. The free list is tested before the line
// moves, so a refused customer keeps its place at the front.
void Facility_Shower::EnterFirstWaitLine(CustomerController& customer) {
    if (m_heads.FreeList().empty()) {
        FaceAlong(customer, m_firstWaitingLine);
        return;
    }
    // Another customer may stand at the front by now; moving the line then would push out the
    // wrong one.
    if (m_firstWaitingLine && m_firstWaitingLine->WaitingHuman() == &customer)
        m_firstWaitingLine->MoveHuman();
    // The drawn head leaves the free list here, before the customer arrives, so nobody else can be
    // sent to it during the walk.
    customer.SetDestination(m_heads.TakeRandom(), true);
    customer.AddUseFacility(m_facilityNo);
}

// Finds the head through the customer's current line, so it has to run before SetRandomAct makes
// the customer give up that head.
void Facility_Shower::LeaveFacility(CustomerController& customer) {
    if (auto* head = dynamic_cast<Shower*>(customer.CurrentWaitLine()))
        LeaveFacility(*head, customer);
    else
        engine::Log::Error("Facility_Shower: LeaveFacility for a customer who is under no shower head");
}

void Facility_Shower::LeaveFacility(Shower& head, CustomerController& customer) {
    // Counts the use and decides on it at once. With a DirtyCondition of 3, uses 1 and 2 free the
    // head again; at the third, 3 < 3 fails, the head is withdrawn and its cleaning spot appears.
    // The count stays at 3 until CleanShower.
    int* uses = m_heads.UsesOf(&head);
    if (!uses) {
        engine::Log::Error("Facility_Shower: " + head.GetGameObject().Name() + " is not in service");
    } else if (++*uses < m_dirtyCondition) {
        m_heads.Free(head);
    } else {
        // Out of service until cleaned, however it was reached.
        m_heads.Withdraw(head);
        if (::CleanInteraction* spot = head.CleanInteraction()) spot->SetActiveDirty(true, false);
    }

    customer.SetRandomAct(); // gives up the head
    if (VariableManager* vars = VariableManager::instance()) customer.ChangeCloth(vars->HallCloth);
    // Comes after SetRandomAct, so the leaving customer has let go of the head before the next one
    // may draw it.
    RetryHead();
    GenerateEmoji(m_emojiRatio, customer.GetGameObject());
}

void Facility_Shower::ReleaseShower(Shower& head) {
    // A head with its spot shown must stay off the free list, or a customer would be sent to a
    // dirty head.
    if (m_heads.InService(&head) && !SpotShown(head)) m_heads.Free(head);
    RetryHead();
}

void Facility_Shower::CleanShower(CleanFacilityObject& cleaned) {
    auto* head = dynamic_cast<Shower*>(&cleaned);
    int* uses = m_heads.UsesOf(head);
    // A head without a use count is not in service, so cleaning it must not put it on the free
    // list.
    if (!uses) return;
    *uses = 0;
    m_heads.Free(*head);
    RetryHead();
}

bool Facility_Shower::SpotShown(const Shower& head) {
    const ::CleanInteraction* spot = head.CleanInteraction();
    return spot && spot->GetGameObject().ActiveSelf();
}

// Only a customer standing idle in this line is offered a head; one still walking up gets its turn
// through the line's callback. At most one customer is served per call, and a refusal just leaves
// it idle.
void Facility_Shower::RetryHead() {
    CustomerController* first = m_firstWaitingLine ? m_firstWaitingLine->WaitingHuman() : nullptr;
    if (first && first->HumanState() == HumanState::Idle && first->CurrentWaitLine() == m_firstWaitingLine)
        EnterFirstWaitLine(*first);
}

// Stops at the first broken rule and describes it in `what`, which stays untouched when all rules
// hold.
bool Facility_Shower::CheckInvariants(std::string& what) const {
    // Names are made only for the line that reports a difference.
    auto room = [this] { return "shower room '" + GetGameObject().Name() + "'"; };
    auto nameOf = [&room](const Shower* head) {
        return "shower head '" + head->GetGameObject().Name() + "' of " + room();
    };
    if (Dirty()) {
        what = room() + " is dirty; its dirt stays with its heads";
        return false;
    }
    // The heads in service are exactly those of the levels bought so far.
    std::size_t inService = 0;
    for (const FacilityUpgradeEffect& e : m_facilityUpgradeEffects)
        for (const engine::GameObject* o : e.FacilityObjects) {
            Shower* head = StationSet<Shower>::On(o);
            if (!head) continue;
            const bool serves = m_heads.InService(head);
            // In a room of level 2, heads listed under Lv 1 and 2 must be in service and those
            // under Lv 3 must not.
            if (serves != (FacilityLv() >= e.Lv)) {
                what = nameOf(head) + (serves ? " is in service above the room's level"
                                              : " of a level bought is not in service");
                return false;
            }
            if (serves) {
                ++inService;
                continue;
            }
            if (head->WaitingHuman() || !head->CommingList().empty() || SpotShown(*head) ||
                head->WaterRunning()) {
                what = nameOf(head) + " is not in service but is used, walked to, dirty or running";
                return false;
            }
        }
    // Catches a head that no upgrade effect lists: 4 heads found above against 5 use counts means
    // one is foreign.
    if (inService != m_heads.Uses().size()) {
        what = room() + " has heads in service that none of its levels brings";
        return false;
    }
    for (const Shower* head : m_heads.FreeList())
        if (!m_heads.InService(head)) {
            what = "shower head '" + head->GetGameObject().Name() + "' is free in " + room() +
                   " but not in service";
            return false;
        }
    // Each head in service is in one state: free, walked to, showered under or dirty.
    const std::vector<Shower*>& freeList = m_heads.FreeList();
    for (const auto& [head, uses] : m_heads.Uses()) {
        // Counted rather than searched, so a head listed as free twice gives 2 states and fails
        // below.
        const int free = static_cast<int>(std::count(freeList.begin(), freeList.end(), head));
        const CustomerController* holder = head->WaitingHuman();
        int walkers = 0;
        // The list can still name customers who are gone, who hold the head already or who chose
        // another line; none of them counts as walking here.
        for (const CustomerHandle& h : head->CommingList())
            if (const CustomerController* c = h.Get(); c && c != holder && c->CurrentWaitLine() == head)
                ++walkers;
        const bool dirty = SpotShown(*head);
        const int states = free + (dirty ? 1 : 0) + (holder ? 1 : 0) + walkers;
        // A sum of 0 is a head lost to the room, such as one withdrawn without its spot shown; 2
        // is a head claimed twice, such as one free while a customer walks to it.
        if (states != 1) {
            what = nameOf(head) + " is in " + std::to_string(states) + " states (free " +
                   std::to_string(free) + ", dirty " + std::to_string(dirty) + ", showered under " +
                   std::to_string(holder != nullptr) + ", walked to by " + std::to_string(walkers) + ")";
            return false;
        }
        // With a DirtyCondition of 3 a free head may show 0 to 2 uses. A dirty one keeps its full
        // count until cleaned, so the upper limit applies to free heads only.
        if (uses < 0 || (free && uses >= m_dirtyCondition)) {
            what = nameOf(head) + " is free with " + std::to_string(uses) + " uses and DirtyCondition " +
                   std::to_string(m_dirtyCondition);
            return false;
        }
        const bool showering = holder && holder->HumanState() == HumanState::Shower;
        if (holder && !showering) {
            what = nameOf(head) + " is held by a customer who is not showering";
            return false;
        }
        // `showering` is false for a head without a holder, so water, timer and effect must all be
        // off there too.
        if (head->WaterRunning() != showering || head->TimerOn() != showering ||
            (head->ShowerEffect() != nullptr) != showering) {
            what = nameOf(head) +
                   (showering ? " has a customer showering without" : " has nobody showering but") +
                   " its water, timer or shower effect";
            return false;
        }
    }
    return true;
}

void Facility_Shower::RemapReferences(const engine::CloneMap& map) {
    Facility::RemapReferences(map);
    m_firstWaitingLine = map.Remap(m_firstWaitingLine);
    m_heads.RemapReferences(map);
}

void Facility_Shower::HashState(engine::StateHasher& hasher) const {
    Facility::HashState(hasher);
    hasher.Int(m_dirtyCondition);
    // By the heads' scene order: their addresses differ from run to run.
    hasher.Int(static_cast<std::int64_t>(m_heads.FreeList().size()));
    // The order is hashed as well, because it decides which head a given random draw picks.
    for (const Shower* head : m_heads.FreeList())
        hasher.Int(static_cast<std::int64_t>(head->GetGameObject().Serial()));
    for (const FacilityUpgradeEffect& e : m_facilityUpgradeEffects)
        for (const engine::GameObject* o : e.FacilityObjects) {
            auto uses = m_heads.Uses().find(StationSet<Shower>::On(o));
            // -1 marks an object without a use count, which keeps it apart from a head in service
            // with 0 uses.
            hasher.Int(uses != m_heads.Uses().end() ? uses->second : -1);
        }
}
