/*
 * Runs a room where customers sit for a set time and which gets dirty after a number of visits.
 * EnterFirstWaitLine admits the head of the line and enters it in three records that share the
 * customer as key: the guest list, the time left and the seat held. Update counts the time down,
 * and Remove clears all three and returns the seat. Derived rooms add their effects through Seated
 * and Finished. Whatever may open a place, such as a departure, an upgrade or a cleaning, calls
 * RetryHead, since an idle head does not ask again by itself.
 */
#include "game/stage/Facility_Seated.h"

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/data/DataManager.h"
#include "game/people/CustomerController.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/stage/Stage.h"

namespace {

bool Holds(const std::vector<engine::Transform*>& list, const engine::Transform* seat) {
    return std::find(list.begin(), list.end(), seat) != list.end();
}

std::string NameOf(const engine::Component& c) {
    return "'" + c.GetGameObject().Name() + "'";
}

} // namespace

std::vector<CustomerController*> Facility_Seated::CustomerList() const {
    // The result is a copy, so a caller may keep it while the room admits or removes guests.
    std::vector<CustomerController*> out;
    for (const Guest& g : m_customerList)
        out.push_back(g.customer);
    return out;
}

float Facility_Seated::UseTimeOf(const CustomerController* customer) const {
    auto it = m_customerUseTimeDictionary.find(customer);
    // -1 means not listed. It has to differ from 0, which is a real value here: a room turning
    // dirty sets the times to 0.
    return it == m_customerUseTimeDictionary.end() ? -1 : it->second;
}

engine::Transform* Facility_Seated::SeatOf(const CustomerController* customer) const {
    auto it = m_customerSeatDictionary.find(customer);
    return it == m_customerSeatDictionary.end() ? nullptr : it->second;
}

std::string Facility_Seated::Name() const {
    return std::string(KindName()) + " '" + GetGameObject().Name() + "'";
}

void Facility_Seated::Initialize() {
    Facility::Initialize();
    if (m_watingLineController)
        m_firstWaitingLine =
            GenerateLine(m_watingLineController, 0, [this](CustomerController& c) { EnterFirstWaitLine(c); });
    else
        engine::Log::Error(Name() + ": no m_watingLineController, so no line to the seats");
    ReadLimits(m_maxTime, m_maxCustomerCount, m_dirtyCondition);
    // Room for the busiest level's customers, so that admitting one never allocates.
    const auto room = static_cast<std::size_t>(std::max(TopCustomerCapacity(), 0));
    m_customerList.reserve(room);
    m_customerUseTimeDictionary.reserve(room);
    m_customerSeatDictionary.reserve(room);
    BuildSeats();
}

// After the first unlock, seats and limits are renewed before the retry, which checks both. The
// stage is told in either case.
void Facility_Seated::Unlock(bool init) {
    Facility::Unlock(init);
    if (!init) {
        BuildSeats();
        ReadLimits(m_maxTime, m_maxCustomerCount, m_dirtyCondition);
        RetryHead(); // the head customer waiting for a place gets one of the new seats at once
    }
    GameManager* game = GameManager::instance();
    if (Stage* stage = game ? game->CurrentStage() : nullptr) stage->AddUnlockFacilityObject(this);
}

// Rebuilds the free list from scratch: seats of the current level minus those in the seat
// dictionary. If seats A, B and C exist and a customer holds B, the list becomes A, C.
void Facility_Seated::BuildSeats() {
    CollectLevelSeats(m_seats);
    m_availableSeatList.clear();
    // A seat somebody sits on or walks to is handed out again only once it is given back.
    std::set<const engine::Transform*> held;
    for (const auto& [customer, seat] : m_customerSeatDictionary)
        held.insert(seat);
    for (engine::Transform* seat : m_seats)
        if (!held.count(seat)) m_availableSeatList.push_back(seat);
}

bool Facility_Seated::IsSeat(const engine::Transform* seat) const {
    return Holds(m_seats, seat);
}

void Facility_Seated::EnterFirstWaitLine(CustomerController& customer) {
    // Capacity and seats are separate limits: with 6 seats and a capacity of 4, the fifth customer
    // waits although 2 seats are free. Customers still walking count too, as they are listed from
    // admission on.
    if (Dirty() || static_cast<int>(m_customerList.size()) >= m_maxCustomerCount ||
        m_availableSeatList.empty()) {
        FaceAlong(customer, m_firstWaitingLine);
        return;
    }
    // The pick is used as an index, so it has to stay below the size; the check above has ruled
    // out an empty list.
    const int pick = engine::Random::Range(0, static_cast<int>(m_availableSeatList.size()));
    engine::Transform* seat = m_availableSeatList[static_cast<std::size_t>(pick)];
    // The seat leaves the free list at once, not on arrival, so the next customer cannot draw it
    // during the walk.
    m_availableSeatList.erase(m_availableSeatList.begin() + pick);
    customer.SetState(SeatedState());
    // A customer that is not the one recorded at the head leaves the slot alone, so somebody
    // else's place is not given up.
    if (m_firstWaitingLine && m_firstWaitingLine->WaitingHuman() == &customer)
        m_firstWaitingLine->MoveHuman();
    customer.SetDestination(seat, true);
    // The handle is stored beside the pointer so that DropGone can tell when this visit has ended,
    // even though the pointer itself does not change.
    m_customerList.push_back({&customer, customer.Handle()});
    // The full time is entered now, but Update takes nothing off it while the customer is walking.
    m_customerUseTimeDictionary[&customer] = m_maxTime;
    m_customerSeatDictionary[&customer] = seat;
    customer.AddUseFacility(m_facilityNo);
}

void Facility_Seated::RetryHead() {
    CustomerController* head = m_firstWaitingLine ? m_firstWaitingLine->WaitingHuman() : nullptr;
    // Only a customer standing idle at the head is admitted here; one still on its way gets its
    // turn through the line's callback.
    if (head && head->HumanState() == HumanState::Idle && head->CurrentWaitLine() == m_firstWaitingLine)
        EnterFirstWaitLine(*head);
}

// The base flag changes first, because the retry at the end reads it. The listed objects are
// visible only while the room is clean.
void Facility_Seated::SetDirty(bool dirty) {
    Facility::SetDirty(dirty);
    for (engine::GameObject* o : m_cleanObjects)
        if (o) o->SetActive(!dirty);
    RetryHead(); // refused while dirty, let in right after the cleaning
}

void Facility_Seated::Remove(std::size_t i) {
    const CustomerController* customer = m_customerList[i].customer;
    engine::Transform* seat = SeatOf(customer);
    // The seat has to be looked up before its record is erased. It may belong to an earlier
    // level's layout, in which case it is not offered again, and the last check keeps it from
    // being listed twice.
    if (seat && IsSeat(seat) && !Holds(m_availableSeatList, seat)) m_availableSeatList.push_back(seat);
    m_customerSeatDictionary.erase(customer);
    m_customerUseTimeDictionary.erase(customer);
    m_customerList.erase(m_customerList.begin() + static_cast<std::ptrdiff_t>(i));
}

// Finds guests whose handle no longer leads to them. Update calls this first, so the timing loop
// works only on customers whose visit still runs.
void Facility_Seated::DropGone() {
    bool dropped = false;
    for (std::size_t i = 0; i < m_customerList.size();) {
        if (m_customerList[i].turn.Get() == m_customerList[i].customer) {
            ++i;
            continue;
        }
        engine::Log::Warning(Name() + ": " + NameOf(*m_customerList[i].customer) +
                             " left before its time was up; its seat is free again");
        // The index stays put after a removal, because the following guest moves into this
        // position.
        Remove(i);
        dropped = true;
    }
    if (dropped) RetryHead();
}

void Facility_Seated::Update() {
    DropGone();
    const float dt = engine::Time::DeltaTime();
    // The loop goes by index because the list changes under it: Remove closes the gap at i, and
    // RetryHead may append a newly admitted guest, which would invalidate iterators.
    for (std::size_t i = 0; i < m_customerList.size();) {
        CustomerController& customer = *m_customerList[i].customer;
        const HumanState state = customer.HumanState();
        if (state == HumanState::Move || state == HumanState::Idle) { // still walking to its seat
            ++i;
            continue;
        }
        // The ratio is per second, so it is scaled by the frame time to make the chance
        // independent of the frame rate.
        GenerateEmoji(m_emojiRatio * dt, customer.GetGameObject());
        float& left = m_customerUseTimeDictionary[&customer];
        left -= dt;
        // Exactly 0 is not yet done. With 1 second and frames of 0.25, the fourth frame leaves 0
        // and the fifth, at -0.25, ends the sitting.
        const bool done = left < 0;
        // This comes before the check for the end, so the last frame has its effect too.
        Seated(customer, dt);
        if (!done) {
            ++i;
            continue;
        }
        // Runs while the customer is still listed, so an override can still ask for its seat.
        Finished(customer);
        Remove(i); // the next customer now stands at index i
        // The state changes only after the removal, because CheckInvariants requires each listed
        // customer to be in the room's seated state.
        customer.SetState(CustomerState::UseFacility);
        customer.SetRandomAct();
        if (Dirty()) continue; // getting up from a dirty room counts toward no cycle
        // With a dirty condition of 3, the third customer to get up makes the room dirty and the
        // count starts over.
        if (++m_useCustomerCount >= m_dirtyCondition) {
            SetDirty(true);
            // The count must be 0 for as long as the room is dirty; CheckInvariants tests this.
            m_useCustomerCount = 0;
            for (CleanInteraction* spot : m_cleanInteractions)
                if (spot) spot->SetActiveDirty(true, false);
            // Everybody gets up: the seated on their next timed frame (so none is timed again in this
            // pass), the walking once they sit.
            for (auto& [who, time] : m_customerUseTimeDictionary)
                time = 0;
            break;
        }
        // Reached only while the room is clean, when the place just given up can go to the head of
        // the line.
        RetryHead();
    }
}

// Returns at the first broken rule with its description in `what`; on success `what` is left
// untouched. The order matters: later checks build on the customers and holders collected by the
// first loop.
bool Facility_Seated::CheckInvariants(std::string& what) const {
    const std::string name = Name();
    std::set<const CustomerController*> listed;
    std::map<const engine::Transform*, const CustomerController*> holder;
    for (const Guest& g : m_customerList) {
        const CustomerController* c = g.customer;
        if (!listed.insert(c).second) {
            what = name + " lists customer " + NameOf(*c) + " twice";
            return false;
        }
        if (g.turn.Get() != c || !c->GetGameObject().ActiveSelf()) {
            what = name + " lists customer " + NameOf(*c) + ", whose journey is over";
            return false;
        }
        if (c->CustomerState() != SeatedState()) {
            what = name + " lists customer " + NameOf(*c) + ", who is no longer in the room's state";
            return false;
        }
        if (!m_customerUseTimeDictionary.count(c)) {
            what = name + " has no time left for customer " + NameOf(*c);
            return false;
        }
        const engine::Transform* seat = SeatOf(c);
        if (!seat) {
            what = name + " has no seat for customer " + NameOf(*c);
            return false;
        }
        // emplace keeps the first holder when the seat is already entered, which lets the message
        // name both customers.
        if (auto [at, fresh] = holder.emplace(seat, c); !fresh) {
            what = name + ": seat '" + seat->GetGameObject().Name() + "' is held by customers " +
                   NameOf(*at->second) + " and " + NameOf(*c);
            return false;
        }
        if (Holds(m_availableSeatList, seat)) {
            what = name + ": seat '" + seat->GetGameObject().Name() + "' is free but held by customer " +
                   NameOf(*c);
            return false;
        }
    }
    // Each listed customer was found in both dictionaries above, so equal sizes prove that there
    // are no leftover entries. A third entry with 2 listed customers would be a stray.
    if (m_customerUseTimeDictionary.size() != listed.size() ||
        m_customerSeatDictionary.size() != listed.size()) {
        what = name + " keeps times or seats of customers it does not list";
        return false;
    }
    if (static_cast<int>(listed.size()) > m_maxCustomerCount) {
        what = name + " holds " + std::to_string(listed.size()) + " customers, more than its capacity " +
               std::to_string(m_maxCustomerCount);
        return false;
    }
    for (std::size_t i = 0; i < m_availableSeatList.size(); ++i) {
        const engine::Transform* seat = m_availableSeatList[i];
        // A free seat must belong to the current level and appear exactly once, or the random draw
        // could give it to two customers.
        if (!IsSeat(seat) || std::count(m_availableSeatList.begin(), m_availableSeatList.end(), seat) != 1) {
            what = name + ": free seat '" + seat->GetGameObject().Name() + "' is " +
                   (IsSeat(seat) ? "listed twice" : "no seat of this level");
            return false;
        }
    }
    // The reverse check: a seat that is neither held nor free would be lost to the room. A held
    // seat outside the current level is allowed, since an upgrade can change the layout under a
    // sitting customer.
    for (const engine::Transform* seat : m_seats)
        if (!holder.count(seat) && !Holds(m_availableSeatList, seat)) {
            what = name + ": seat '" + seat->GetGameObject().Name() + "' is neither free nor held";
            return false;
        }
    // The lower bound of 1 lets a dirty condition of 0 pass with a count of 0; without it, 0 >= 0
    // would report an error in a fresh room.
    if (Dirty() ? m_useCustomerCount != 0 : m_useCustomerCount >= std::max(m_dirtyCondition, 1)) {
        what = name + " counts " + std::to_string(m_useCustomerCount) + " finished customers " +
               (Dirty() ? "while dirty" : "with dirt due at " + std::to_string(m_dirtyCondition));
        return false;
    }
    bool spotShown = false;
    for (const CleanInteraction* spot : m_cleanInteractions)
        spotShown = spotShown || (spot && spot->GetGameObject().ActiveSelf());
    // One visible spot is enough for a dirty room, and a clean one may show none. Rooms without
    // any spots skip this check.
    if (!m_cleanInteractions.empty() && spotShown != Dirty()) {
        what = name +
               (Dirty() ? " is dirty with no cleaning spot shown" : " is clean with a cleaning spot shown");
        return false;
    }
    return true;
}

// After cloning, the line, the objects and both seat lists still point into the source, so each
// pointer is exchanged for its counterpart in the copy.
void Facility_Seated::RemapReferences(const engine::CloneMap& map) {
    Facility::RemapReferences(map);
    m_firstWaitingLine = map.Remap(m_firstWaitingLine);
    for (engine::GameObject*& o : m_cleanObjects)
        o = map.Remap(o);
    for (auto* list : {&m_seats, &m_availableSeatList})
        for (engine::Transform*& t : *list)
            t = map.Remap(t);
}

void Facility_Seated::HashState(engine::StateHasher& hasher) const {
    Facility::HashState(hasher);
    hasher.Int(m_maxCustomerCount);
    hasher.Int(m_useCustomerCount);
    hasher.Int(m_dirtyCondition);
    hasher.Float(m_maxTime, engine::StateHasher::kSeconds);
    // By scene order: addresses differ from run to run.
    for (const auto* list : {&m_seats, &m_availableSeatList}) {
        // Writing the size first separates the two lists, so a seat at the end of one cannot pass
        // for the start of the other.
        hasher.Int(static_cast<std::int64_t>(list->size()));
        for (const engine::Transform* t : *list)
            hasher.Word(t->GetGameObject().Serial());
    }
    hasher.Int(static_cast<std::int64_t>(m_customerList.size()));
    // Times and seats are hashed by way of the guest list, whose order comes from admissions and
    // removals, rather than from dictionaries keyed by address.
    for (const Guest& g : m_customerList) {
        hasher.Word(g.customer->GetGameObject().Serial());
        hasher.Float(UseTimeOf(g.customer), engine::StateHasher::kSeconds);
        const engine::Transform* seat = SeatOf(g.customer);
        // A 0 takes the place of a missing seat, so each guest adds the same number of values.
        hasher.Word(seat ? seat->GetGameObject().Serial() : 0);
    }
}
