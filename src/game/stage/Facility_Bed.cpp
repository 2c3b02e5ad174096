/*
 * Admits customers from one waiting line to free beds, and frees the beds and collects the income
 * afterwards. An unlocked bed is in exactly one of two lists: m_availableBedList, or
 * m_customerList paired with the customer it was given to. EnterFirstWaitLine moves a bed from the
 * first to the second; EndBedAction, ReleaseBed and Update bring it back when the treatment ends,
 * the customer leaves the bed early, or its journey ends on the way. These three then call
 * RetryHead, since the head may be standing idle for want of a bed. Initialize has to run first:
 * it sets up the beds, the line and their callbacks.
 */
#include "game/stage/Facility_Bed.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/VariableManager.h"
#include "game/data/DataManager.h"
#include "game/money/MoneyLedger.h"
#include "game/money/MoneyStack.h"
#include "game/people/CustomerController.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/stage/Bed.h"
#include "game/stage/Stage.h"

namespace {

Stage* CurrentStage() {
    GameManager* game = GameManager::instance();
    return game ? game->CurrentStage() : nullptr;
}

bool Holds(const std::vector<Bed*>& list, const Bed* bed) {
    return std::find(list.begin(), list.end(), bed) != list.end();
}

} // namespace

// An entry is nullptr when that customer's journey has ended but Update has not yet dropped it, so
// callers must test each pointer.
std::vector<CustomerController*> Facility_Bed::CustomerList() const {
    std::vector<CustomerController*> list;
    for (const Admitted& a : m_customerList)
        list.push_back(a.customer.Get());
    return list;
}

Bed* Facility_Bed::BedOn(const engine::GameObject* o) {
    return o ? o->GetComponent<Bed>() : nullptr;
}

std::vector<Bed*> Facility_Bed::Beds() const {
    std::vector<Bed*> beds;
    for (const FacilityUpgradeEffect& e : m_facilityUpgradeEffects)
        for (const engine::GameObject* o : e.FacilityObjects)
            if (Bed* bed = BedOn(o)) beds.push_back(bed);
    return beds;
}

// A level without a row leaves both values as they are. Before the first row is read the capacity
// is 0, so EnterFirstWaitLine refuses everyone (0 inside >= 0).
void Facility_Bed::ReadRow(int lv) {
    const FacilityInfo* row = LevelRow(lv);
    if (!row) return;
    m_maxTime = row->Time > 0 ? row->Time : kMinTime;
    m_maxCustomerCount = row->CustomerCapacity;
}

void Facility_Bed::Initialize() {
    Facility::Initialize();
    if (m_moneyStack) m_moneyStack->Initialize(FacilityNo());
    if (m_watingLineController)
        m_firstWaitingLine =
            GenerateLine(m_watingLineController, 0, [this](CustomerController& c) { EnterFirstWaitLine(c); });
    else
        engine::Log::Error("Facility_Bed " + GetGameObject().Name() +
                           ": no m_watingLineController, so no line");
    ReadRow(FacilityLv());
    std::size_t beds = 0;
    for (std::size_t i = 0; i < m_facilityUpgradeEffects.size(); ++i) {
        const FacilityUpgradeEffect& e = m_facilityUpgradeEffects[i];
        for (engine::GameObject* o : e.FacilityObjects) {
            Bed* bed = o ? o->GetComponent<Bed>() : nullptr;
            if (!bed) {
                engine::Log::Error("Facility_Bed " + GetGameObject().Name() + ": m_facilityUpgradeEffects/" +
                                   std::to_string(i) + "/FacilityObjects: " + (o ? o->Name() : "(none)") +
                                   " is not a Bed");
                continue;
            }
            bed->m_room = this;
            bed->Initialize(nullptr, nullptr);
            bed->SetTime(m_maxTime);
            bed->SetCallback([this](CustomerController& c) { EndBedAction(c); });
            // Beds of levels still to be bought are set up as well but stay out of the free list
            // until Unlock adds them. At level 2, beds with Lv 1 and 2 become available, while one
            // with Lv 3 is only counted in `beds` for the reservation.
            if (FacilityLv() >= e.Lv) {
                m_availableBedList.push_back(bed);
                ++m_bedCount;
            }
            ++beds;
        }
    }
    // Reserved once: nothing below grows in play.
    m_availableBedList.reserve(beds);
    // An admitted customer holds exactly one bed, so the number of beds bounds this list too.
    m_customerList.reserve(beds);
    m_unlockedBeds.reserve(beds);
}

// The base runs first, so the row and the comparison with e.Lv below use the level FacilityLv()
// gives afterwards. An init call stops after reading the row, since Initialize builds the free
// list by level itself.
void Facility_Bed::Unlock(bool init) {
    Facility::Unlock(init);
    if (Stage* stage = CurrentStage()) stage->AddUnlockFacilityObject(this); // the stage leaves beds out
    ReadRow(FacilityLv());
    if (init) return;
    for (const FacilityUpgradeEffect& e : m_facilityUpgradeEffects)
        for (const engine::GameObject* o : e.FacilityObjects) {
            Bed* bed = BedOn(o);
            if (!bed) continue;
            bed->SetTime(m_maxTime); // a running treatment keeps the time it has left
            // Only the level just opened adds beds: those of earlier levels are already free or
            // taken, and listing a taken one would offer it to a second customer. Holds keeps a
            // bed that is already free from being listed twice.
            if (e.Lv == FacilityLv() && !Holds(m_availableBedList, bed)) {
                m_availableBedList.push_back(bed);
                ++m_bedCount;
            }
        }
    // New beds or a higher capacity may let in a customer who was refused earlier.
    RetryHead();
}

void Facility_Bed::EnterFirstWaitLine(CustomerController& customer) {
    const int inside = static_cast<int>(m_customerList.size());
    // Capacity and beds limit separately: with capacity 3 and 4 beds, the fourth customer waits
    // although one bed is free. A refused customer stays at the head until RetryHead offers again.
    if (inside >= m_maxCustomerCount || inside >= m_bedCount || m_availableBedList.empty()) {
        FaceAlong(customer, m_firstWaitingLine);
        return;
    }
    // The pick is used directly as an index, so the range must leave out its upper bound.
    const int pick = engine::Random::Range(0, static_cast<int>(m_availableBedList.size()));
    Bed* bed = m_availableBedList[static_cast<std::size_t>(pick)];
    if (m_firstWaitingLine && m_firstWaitingLine->WaitingHuman() == &customer)
        m_firstWaitingLine->MoveHuman();
    customer.SetDestination(bed, true);
    m_customerList.push_back({customer.Handle(), bed});
    customer.AddUseFacility(m_facilityNo);
    m_availableBedList.erase(m_availableBedList.begin() + pick);
}

// Order matters: the customer leaves the bed before FreeBed lists it, because a free bed must have
// nobody on it, and RetryHead comes after both so that it can hand out this very bed.
void Facility_Bed::EndBedAction(CustomerController& customer) {
    auto* bed = dynamic_cast<Bed*>(customer.CurrentWaitLine());
    if (!bed) {
        engine::Log::Error("Facility_Bed " + GetGameObject().Name() +
                           ": a treatment ended for a customer who is on no bed");
        return;
    }
    bed->LeaveHuman();
    FreeBed(*bed);
    customer.SetState(HumanState::Idle, false);
    customer.SetState(CustomerState::UseFacility);
    customer.SetRandomAct();
    GenerateEmoji(m_emojiRatio, customer.GetGameObject());
    RetryHead();
    PayBundles();
}

void Facility_Bed::PayBundles() {
    VariableManager* vars = VariableManager::instance();
    const FacilityInfo* row = LevelRow(FacilityLv());
    const int perBundle = vars ? vars->MoneyPerBundle : 0;
    // Integer division drops the remainder: Income_2 250 with 100 per bundle makes 2 bundles,
    // worth 200. The ledger is told what PutBundles reports, not n.
    const int n = perBundle > 0 && row && row->Income_2 > 0 ? row->Income_2 / perBundle : 0;
    const std::int64_t made = m_moneyStack ? m_moneyStack->PutBundles(n) : 0;
    if (made > 0) MoneyLedger::Paid(made * perBundle, FacilityNo());
}

void Facility_Bed::Update() {
    for (std::size_t i = 0; i < m_customerList.size();) {
        Bed* bed = m_customerList[i].bed;
        // An entry stays while its handle still finds the customer, or while someone is recorded
        // on the bed; that second case is left to ReleaseBed, which also sees to the server.
        if (m_customerList[i].customer || bed->WaitingHuman()) {
            ++i;
            continue;
        }
        m_customerList.erase(m_customerList.begin() + static_cast<std::ptrdiff_t>(i));
        if (!Holds(m_availableBedList, bed)) m_availableBedList.push_back(bed);
        // RetryHead may append an admission to the list being walked. The loop uses an index and
        // reads size() afresh, so the new entry is simply visited later, and i already points at
        // the entry after the erased one.
        RetryHead();
    }
}

void Facility_Bed::ReleaseBed(Bed& bed) {
    engine::Log::Warning("Facility_Bed " + GetGameObject().Name() + ": the customer on " +
                         bed.GetGameObject().Name() + " left before its treatment ended; the bed is free");
    // The server would otherwise keep its current state with nobody left to treat.
    if (bed.m_worker) bed.m_worker->SetState(HumanState::Idle, false);
    FreeBed(bed);
    RetryHead();
}

void Facility_Bed::FreeBed(Bed& bed) {
    std::erase_if(m_customerList, [&bed](const Admitted& a) { return a.bed == &bed; });
    if (!Holds(m_availableBedList, &bed)) m_availableBedList.push_back(&bed);
}

void Facility_Bed::RetryHead() {
    CustomerController* head = m_firstWaitingLine ? m_firstWaitingLine->WaitingHuman() : nullptr;
    // A head still walking up is skipped, because the line's own callback calls EnterFirstWaitLine
    // for it.
    if (head && head->HumanState() == HumanState::Idle && head->CurrentWaitLine() == m_firstWaitingLine)
        EnterFirstWaitLine(*head);
}

bool Facility_Bed::CheckInvariants(std::string& what) const {
    const std::string room =
        "bed room " + std::to_string(m_facilityNo) + " ('" + GetGameObject().Name() + "')";
    auto fail = [&what, &room](const std::string& message) {
        what = room + ": " + message;
        return false;
    };
    auto name = [](const engine::Component& c) { return "'" + c.GetGameObject().Name() + "'"; };
    std::vector<const Bed*>& unlocked = m_unlockedBeds; // kept: the check runs every frame
    unlocked.clear();
    for (const FacilityUpgradeEffect& e : m_facilityUpgradeEffects)
        if (e.Lv <= FacilityLv())
            for (const engine::GameObject* o : e.FacilityObjects)
                if (const Bed* bed = BedOn(o);
                    bed && std::find(unlocked.begin(), unlocked.end(), bed) == unlocked.end())
                    unlocked.push_back(bed);
    auto isUnlocked = [&unlocked](const Bed* b) {
        return std::find(unlocked.begin(), unlocked.end(), b) != unlocked.end();
    };
    if (m_bedCount != static_cast<int>(unlocked.size()))
        return fail("counts " + std::to_string(m_bedCount) + " beds but its levels bring " +
                    std::to_string(unlocked.size()));
    for (std::size_t i = 0; i < m_availableBedList.size(); ++i) {
        const Bed* bed = m_availableBedList[i];
        if (std::find(m_availableBedList.begin(), m_availableBedList.begin() + static_cast<std::ptrdiff_t>(i),
                      bed) != m_availableBedList.begin() + static_cast<std::ptrdiff_t>(i))
            return fail("bed " + name(*bed) + " is free twice");
        if (!isUnlocked(bed)) return fail("bed " + name(*bed) + " is free but not unlocked");
        if (bed->WaitingHuman()) return fail("free bed " + name(*bed) + " has a customer lying on it");
    }
    for (std::size_t i = 0; i < m_customerList.size(); ++i) {
        const Admitted& a = m_customerList[i];
        const CustomerController* c = a.customer.Get();
        // Update drops such entries, so the check must run after it in a frame.
        if (!c) return fail("an admitted customer's journey is over but it still has bed " + name(*a.bed));
        for (std::size_t j = 0; j < i; ++j) {
            if (m_customerList[j].customer.Get() == c)
                return fail("customer " + name(*c) + " is admitted twice");
            if (m_customerList[j].bed == a.bed)
                return fail("bed " + name(*a.bed) + " is given to two customers");
        }
        if (!isUnlocked(a.bed))
            return fail("customer " + name(*c) + " has bed " + name(*a.bed) + ", not unlocked");
        if (Holds(m_availableBedList, a.bed))
            return fail("bed " + name(*a.bed) + " is free and given to customer " + name(*c));
        // EndBedAction finds the bed through CurrentWaitLine, so with a mismatch here it could not
        // free this bed.
        if (c->CurrentWaitLine() != a.bed)
            return fail("customer " + name(*c) + " was given bed " + name(*a.bed) +
                        " but its CurrentWaitLine is " +
                        (c->CurrentWaitLine() ? name(*c->CurrentWaitLine()) : std::string("none")));
        const CustomerController* lying = a.bed->WaitingHuman();
        if (lying && lying != c) return fail("bed " + name(*a.bed) + " has someone else lying on it");
        if (lying && c->CustomerState() != CustomerState::Bed)
            return fail("customer " + name(*c) + " lies on bed " + name(*a.bed) + " but is not in state Bed");
    }
    // The loops above have shown that both lists hold distinct, unlocked beds and share none, so
    // equal totals mean no bed is lost: 4 unlocked beds may be 1 free and 3 taken.
    if (m_availableBedList.size() + m_customerList.size() != unlocked.size())
        return fail(std::to_string(m_availableBedList.size()) + " free and " +
                    std::to_string(m_customerList.size()) + " taken beds, but it has " +
                    std::to_string(unlocked.size()));
    if (static_cast<int>(m_customerList.size()) > m_maxCustomerCount)
        return fail(std::to_string(m_customerList.size()) + " customers inside, capacity " +
                    std::to_string(m_maxCustomerCount));
    for (const Bed* bed : unlocked)
        if (bed->WorkerState != (bed->m_worker ? 0 : 1))
            return fail("bed " + name(*bed) + " has WorkerState " + std::to_string(bed->WorkerState) +
                        (bed->m_worker ? " with a server" : " without a server"));
    return true;
}

void Facility_Bed::RemapReferences(const engine::CloneMap& map) {
    Facility::RemapReferences(map);
    m_moneyStack = map.Remap(m_moneyStack);
    m_firstWaitingLine = map.Remap(m_firstWaitingLine);
    // Taken by reference so that the list entry itself is rewritten. m_unlockedBeds needs no
    // remapping, as each check clears and refills it.
    for (Bed*& bed : m_availableBedList)
        bed = map.Remap(bed);
    for (Admitted& a : m_customerList)
        a.bed = map.Remap(a.bed);
}

void Facility_Bed::HashState(engine::StateHasher& hasher) const {
    Facility::HashState(hasher);
    hasher.Float(m_maxTime, engine::StateHasher::kSeconds);
    hasher.Int(m_maxCustomerCount);
    hasher.Int(m_bedCount);
    // By scene order: addresses differ from run to run.
    hasher.Int(static_cast<std::int64_t>(m_availableBedList.size()));
    // Order counts as state here: EnterFirstWaitLine draws an index into this list, so the same
    // beds in another order could give a customer a different bed from the same draw.
    for (const Bed* bed : m_availableBedList)
        hasher.Int(static_cast<std::int64_t>(bed->GetGameObject().Serial()));
    hasher.Int(static_cast<std::int64_t>(m_customerList.size()));
    for (const Admitted& a : m_customerList) {
        const CustomerController* c = a.customer.Get();
        // -1 stands for a customer whose journey is over and whose entry Update has not yet
        // dropped.
        hasher.Int(c ? static_cast<std::int64_t>(c->GetGameObject().Serial()) : -1);
        hasher.Int(static_cast<std::int64_t>(a.bed->GetGameObject().Serial()));
    }
}
