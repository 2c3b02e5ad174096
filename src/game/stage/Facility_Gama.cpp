/*
 * Runs a kiln room from its waiting line through a low door to a seat and out again.
 * EnterFirstWaitLine admits the head, EnterLine01Callback seats it at the entrance slot, Update
 * counts its time down, and GetUp sends it through the two exit slots. The customer list, the seat
 * and time dictionaries and the free-seat list have to change together: a seat is either free or
 * held, and each listed customer has a time. A customer who finds no room stands Idle, and that
 * state is how OfferSeat and Retry recognise whom to try again.
 */
#include "game/stage/Facility_Gama.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "game/core/GameManager.h"
#include "game/core/VariableManager.h"
#include "game/data/DataManager.h"
#include "game/people/CustomerController.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/stage/Stage.h"

namespace {

/// The customer stands idle at `slot`, facing along it.
void WaitAt(CustomerController& customer, WaitingLineAtFirst* slot) {
    customer.SetState(HumanState::Idle, false);
    engine::Transform* at = slot ? slot->CustomerTransform() : nullptr;
    if (!at) return;
    customer.GetTransform().SetRotation(at->Rotation());
    // The agent gets the same rotation as the transform, so the two agree on where the customer
    // faces.
    if (engine::NavAgent* agent = customer.AI()) agent->SetRotation(at->Rotation());
}

/// Frees `slot` if `customer` still holds it.
void Release(WaitingLineAtFirst* slot, const CustomerController& customer) {
    // A slot may already hold the next customer, and moving that one on would skip its turn; the
    // check also makes a second call harmless.
    if (slot && slot->WaitingHuman() == &customer) slot->MoveHuman();
}

template <class T> std::string Name(const T& c) {
    return "'" + c.GetGameObject().Name() + "'";
}

} // namespace

engine::Transform* Facility_Gama::SeatOf(const CustomerController* customer) const {
    // Uses find rather than the index operator, which would add an empty entry for a customer who
    // has no seat.
    auto it = m_customerSeatDictionary.find(customer);
    return it == m_customerSeatDictionary.end() ? nullptr : it->second;
}

float Facility_Gama::UseTimeOf(const CustomerController* customer) const {
    auto it = m_customerUseTimeDictionary.find(customer);
    return it == m_customerUseTimeDictionary.end() ? 0.0f : it->second;
}

void Facility_Gama::Initialize() {
    Facility::Initialize();
    // The line's time is 0 because nobody serves here: the head only needs room inside.
    if (m_watingLineController)
        m_firstWaitingLine =
            GenerateLine(m_watingLineController, 0, [this](CustomerController& c) { EnterFirstWaitLine(c); });
    else
        engine::Log::Error("Facility_Gama " + GetGameObject().Name() + ": no m_watingLineController");
    const std::pair<WaitingLineAtFirst*, WaitingLineAtFirst::EnterCallback> slots[] = {
        {m_enterLine, [this](CustomerController& c) { EnterLine01Callback(c); }},
        {m_exitLine, [this](CustomerController& c) { ExitLine01Callback(c); }},
        {m_exitLine2, [this](CustomerController& c) { ExitLine02Callback(c); }},
    };
    for (const auto& [slot, callback] : slots) {
        // A slot left unset in the editor is skipped; without m_enterLine nobody is admitted,
        // since EnterFirstWaitLine tests for it.
        if (!slot) continue;
        slot->Initialize(nullptr, nullptr);
        slot->SetTime(0); // an arrival runs the callback at once
        slot->SetCallback(callback);
    }
    ReadRow(FacilityLv());
    // Room for the busiest level's customers, so that admitting one never allocates.
    const auto room = static_cast<std::size_t>(std::max(TopCustomerCapacity(), 0));
    m_customerList.reserve(room);
    m_customerSeatDictionary.reserve(room);
    m_customerUseTimeDictionary.reserve(room);
    m_availableSeatList.reserve(m_seats.size());
    // Cleared before filling, so that running Initialize again cannot list a seat twice.
    m_availableSeatList.clear();
    for (engine::Transform* seat : m_seats)
        if (seat) m_availableSeatList.push_back(seat);
    // Set last, once each seat is on the free list; until then CheckInvariants has nothing valid
    // to compare.
    m_initialized = true;
}

void Facility_Gama::ReadRow(int lv) {
    // A level without a row leaves the capacity and time as they were.
    if (const FacilityInfo* row = LevelRow(lv)) {
        m_maxCustomerCount = row->CustomerCapacity;
        m_maxTime = row->Time;
    }
}

void Facility_Gama::Unlock(bool init) {
    Facility::Unlock(init);
    if (!init) {
        // Read before Retry, so that the waiting head is judged by the new level's capacity.
        ReadRow(FacilityLv()); // the customers inside keep the time they have left
        Retry();
    }
    GameManager* game = GameManager::instance();
    if (Stage* stage = game ? game->CurrentStage() : nullptr) stage->AddUnlockFacilityObject(this);
}

// Counts admitted customers who hold no seat yet. Each has a claim on one free seat, though which
// one is drawn only at the entrance.
std::size_t Facility_Gama::Unseated() const {
    return static_cast<std::size_t>(
        std::count_if(m_customerList.begin(), m_customerList.end(),
                      [this](const auto* c) { return !m_customerSeatDictionary.count(c); }));
}

void Facility_Gama::Admit(CustomerController& customer) {
    // Keeps the list free of duplicates, on which the invariants and GetUp's single erase depend.
    if (std::find(m_customerList.begin(), m_customerList.end(), &customer) == m_customerList.end())
        m_customerList.push_back(&customer);
    // The full time is stored at admission, but Update takes nothing off until the customer's
    // state says it has gone to a seat, so the walk to the entrance is free.
    m_customerUseTimeDictionary[&customer] = m_maxTime;
    customer.AddUseFacility(m_facilityNo);
    if (VariableManager* vars = VariableManager::instance()) customer.ChangeCloth(vars->GamaCloth);
}

// Comparing free seats with unseated customers prevents promising one seat twice. With a capacity
// of 6, 4 seats, 2 people seated and 1 on the way, 2 free seats exceed 1 claim and the head goes
// in; the next finds 2 against 2 and waits.
void Facility_Gama::EnterFirstWaitLine(CustomerController& customer) {
    // Room for one more, and a seat that no admitted customer on its way in has claimed.
    const bool room = static_cast<int>(m_customerList.size()) < m_maxCustomerCount &&
                      m_availableSeatList.size() > Unseated();
    if (!room || !m_enterLine) {
        WaitAt(customer, m_firstWaitingLine);
        return;
    }
    Release(m_firstWaitingLine, customer);
    // The destination has to be m_enterLine, because ForgetGone drops a listed customer without a
    // seat who is headed anywhere else.
    customer.SetDestination(m_enterLine, false);
    customer.SetState(HumanState::Bow, false); // crouching through the low door
    Admit(customer);
}

void Facility_Gama::EnterLine01Callback(CustomerController& customer) {
    TakeSeat(customer, SeatedState());
}

// Turns a claim into a seat. It can run repeatedly for the same customer, first on arrival and
// then from OfferSeat, until a seat is free; derived rooms pass their own journey state.
void Facility_Gama::TakeSeat(CustomerController& customer, ::CustomerState state) {
    // A customer who is already listed is not admitted again, as that would reset its time.
    if (std::find(m_customerList.begin(), m_customerList.end(), &customer) == m_customerList.end()) {
        engine::Log::Warning("Facility_Gama " + GetGameObject().Name() + ": " +
                             customer.GetGameObject().Name() +
                             " came in without being admitted; it is taken in now");
        Admit(customer);
    }
    if (m_availableSeatList.empty()) {
        WaitAt(customer, m_enterLine); // offered a seat again every frame
        return;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(m_availableSeatList.size()));
    engine::Transform* seat = m_availableSeatList[static_cast<std::size_t>(pick)];
    customer.SetDestination(seat, true);
    customer.SetState(state);
    // The seat leaves the free list and enters the dictionary in the same call, so no check
    // between frames can find it in both or in neither.
    m_availableSeatList.erase(m_availableSeatList.begin() + pick);
    m_customerSeatDictionary[&customer] = seat;
    // The entrance is released only once the customer has a seat; one still waiting keeps the slot
    // and blocks those behind it.
    Release(m_enterLine, customer);
}

// First exit slot: the customer crouches on to the second one, and this slot is freed for whoever
// gets up next.
void Facility_Gama::ExitLine01Callback(CustomerController& customer) {
    customer.SetDestination(m_exitLine2, false);
    customer.SetState(HumanState::Bow, false); // crouching out
    customer.SetState(CustomerState::UseFacility);
    Release(m_exitLine, customer);
}

void Facility_Gama::ExitLine02Callback(CustomerController& customer) {
    // From here the customer picks its next activity and has left the room's hands; its place was
    // already given up in GetUp.
    customer.SetRandomAct();
    if (VariableManager* vars = VariableManager::instance()) customer.ChangeCloth(vars->HallCloth);
    Release(m_exitLine2, customer);
}

// Ends the stay of the customer at `index`. Later entries move down by one: with A, B, C listed,
// GetUp(1) leaves A, C, and index 1 is now C. Retry may also append a newly admitted customer, so
// callers must loop by index and reread the size instead of keeping iterators.
void Facility_Gama::GetUp(std::size_t index) {
    // The pointer is copied out first because the list entry is erased before the customer is sent
    // off.
    CustomerController* customer = m_customerList[index];
    if (auto seat = m_customerSeatDictionary.find(customer); seat != m_customerSeatDictionary.end()) {
        m_availableSeatList.push_back(seat->second);
        m_customerSeatDictionary.erase(seat);
    }
    m_customerUseTimeDictionary.erase(customer);
    m_customerList.erase(m_customerList.begin() + static_cast<std::ptrdiff_t>(index));
    customer->SetDestination(m_exitLine, true);
    customer->SetState(CustomerState::GamaExit);
    // Comes last, when both the seat and the place in the list are free; earlier, the waiting head
    // would still be counted out.
    Retry();
}

void Facility_Gama::OfferSeat() {
    CustomerController* in = m_enterLine ? m_enterLine->WaitingHuman() : nullptr;
    // A customer still walking to the slot is in the Bow state, not Idle, and is left to the
    // arrival callback.
    if (in && in->CurrentWaitLine() == m_enterLine && in->HumanState() == HumanState::Idle &&
        !m_availableSeatList.empty())
        EnterLine01Callback(*in);
}

void Facility_Gama::Retry() {
    OfferSeat(); // first: its seat was claimed at its admission
    CustomerController* head = m_firstWaitingLine ? m_firstWaitingLine->WaitingHuman() : nullptr;
    // Calling EnterFirstWaitLine is harmless when the room is still full: it checks everything
    // again and leaves the head Idle.
    if (head && head->HumanState() == HumanState::Idle && head->CurrentWaitLine() == m_firstWaitingLine)
        EnterFirstWaitLine(*head);
}

// Clears out customers who vanished without GetUp. It runs before the countdown so that no time is
// counted, and no seat kept, for someone who is gone.
void Facility_Gama::ForgetGone() {
    for (std::size_t i = 0; i < m_customerList.size();) {
        CustomerController* c = m_customerList[i];
        // Gone back to the pool, or, unseated, sent somewhere other than the entrance.
        const bool gone = c->Handle().Get() != c ||
                          (!m_customerSeatDictionary.count(c) && c->CurrentWaitLine() != m_enterLine);
        if (!gone) {
            ++i;
            continue;
        }
        engine::Log::Warning("Facility_Gama " + GetGameObject().Name() + ": " + c->GetGameObject().Name() +
                             " left without getting up; its place is free again");
        if (auto seat = m_customerSeatDictionary.find(c); seat != m_customerSeatDictionary.end()) {
            m_availableSeatList.push_back(seat->second);
            m_customerSeatDictionary.erase(seat);
        }
        m_customerUseTimeDictionary.erase(c);
        m_customerList.erase(m_customerList.begin() + static_cast<std::ptrdiff_t>(i));
        // May append a customer to the list being walked; the newcomer is headed for m_enterLine,
        // so the loop passes over it.
        Retry();
    }
}

void Facility_Gama::Update() {
    ForgetGone();
    OfferSeat();
    const float dt = engine::Time::DeltaTime();
    for (std::size_t i = 0; i < m_customerList.size();) {
        CustomerController* c = m_customerList[i];
        // Only the Gama state is counted here, so a room that seats customers in another state, as
        // the cold kiln does with GamaCold, needs its own countdown.
        if (c->CustomerState() != CustomerState::Gama) {
            ++i;
            continue;
        }
        // The test is below zero, not at zero: a time of 8 with frames of 0.5 reaches exactly 0 on
        // the 16th frame and ends on the 17th.
        if ((m_customerUseTimeDictionary[c] -= dt) < 0) {
            GetUp(i); // the next customer is now at index i
            continue;
        }
        ++i;
    }
}

// Stops at the first broken rule and describes it in `what`, which stays untouched when everything
// holds.
bool Facility_Gama::CheckInvariants(std::string& what) const {
    if (!m_initialized) return true; // the seats go onto the free list when the stage starts
    const std::string me = "kiln room " + Name(*this);
    for (const engine::Transform* seat : m_seats) {
        const auto free = std::count(m_availableSeatList.begin(), m_availableSeatList.end(), seat);
        const auto held = std::count_if(m_customerSeatDictionary.begin(), m_customerSeatDictionary.end(),
                                        [seat](const auto& kv) { return kv.second == seat; });
        // A sum of 0 means the seat is lost and nobody can get it; 2 means two customers could end
        // up on it.
        if (free + held != 1) {
            what = me + ": seat " + Name(*seat) + " is free " + std::to_string(free) + " times and held " +
                   std::to_string(held) + " times (once in all is right)";
            return false;
        }
    }
    // The loop above counts only the room's own seats and would miss a foreign one on the free
    // list.
    for (const engine::Transform* seat : m_availableSeatList)
        if (std::find(m_seats.begin(), m_seats.end(), seat) == m_seats.end()) {
            what = me + ": the free seat " + Name(*seat) + " is none of the room's seats";
            return false;
        }
    for (const CustomerController* c : m_customerList) {
        if (std::count(m_customerList.begin(), m_customerList.end(), c) != 1) {
            what = me + ": customer " + Name(*c) + " is listed twice";
            return false;
        }
        if (c->Handle().Get() != c) {
            what = me + ": customer " + Name(*c) + " is listed but no longer in use";
            return false;
        }
        if (!m_customerUseTimeDictionary.count(c)) {
            what = me + ": customer " + Name(*c) + " is listed without a time";
            return false;
        }
        // A seated customer must be in SeatedState(), which each kind of room overrides; one
        // without a seat must be headed for the entrance.
        if (m_customerSeatDictionary.count(c) ? c->CustomerState() != SeatedState()
                                              : c->CurrentWaitLine() != m_enterLine) {
            what = me + ": customer " + Name(*c) +
                   (m_customerSeatDictionary.count(c) ? " holds a seat but is not in the room's journey state"
                                                      : " holds no seat and is not on its way in");
            return false;
        }
    }
    // GetUp and ForgetGone find seats through the list, so a seat held by someone not on it would
    // never come back.
    for (const auto* keys : {&m_customerSeatDictionary})
        for (const auto& [c, seat] : *keys)
            if (std::find(m_customerList.begin(), m_customerList.end(), c) == m_customerList.end()) {
                what = me + ": a customer who is not listed holds seat " + Name(*seat);
                return false;
            }
    // Each listed customer was found above to be unique and to have a time, so equal sizes prove
    // there are no leftover times.
    if (m_customerUseTimeDictionary.size() != m_customerList.size()) {
        what = me + ": " + std::to_string(m_customerUseTimeDictionary.size()) + " times for " +
               std::to_string(m_customerList.size()) + " customers";
        return false;
    }
    // The rule that EnterFirstWaitLine keeps at admission: 3 customers on their way in with 2 free
    // seats would leave one standing.
    if (Unseated() > m_availableSeatList.size()) {
        what = me + ": " + std::to_string(Unseated()) + " customers on their way in claim " +
               std::to_string(m_availableSeatList.size()) + " free seats";
        return false;
    }
    return true;
}

void Facility_Gama::RemapReferences(const engine::CloneMap& map) {
    Facility::RemapReferences(map);
    for (WaitingLineAtFirst** slot : {&m_enterLine, &m_exitLine, &m_exitLine2, &m_firstWaitingLine})
        *slot = map.Remap(*slot);
    for (auto* list : {&m_seats, &m_availableSeatList})
        for (engine::Transform*& seat : *list)
            seat = map.Remap(seat);
    // The dictionary's values point at seats as well, and have to match the remapped lists or a
    // seat would no longer compare equal.
    for (auto& [customer, seat] : m_customerSeatDictionary)
        seat = map.Remap(seat);
}

void Facility_Gama::HashState(engine::StateHasher& hasher) const {
    Facility::HashState(hasher);
    hasher.Int(m_maxCustomerCount);
    hasher.Float(m_maxTime, engine::StateHasher::kSeconds);
    // Seats by their place in m_seats, customers by their scene order: addresses differ between runs.
    auto seatIndex = [this](const engine::Transform* seat) {
        // A seat not found in m_seats gives the list's size, which no real seat has as its index.
        return static_cast<std::int64_t>(std::find(m_seats.begin(), m_seats.end(), seat) - m_seats.begin());
    };
    // The size goes in ahead of the entries, which marks where one list ends and the next begins.
    // The free seats' order matters too, since TakeSeat draws by index.
    hasher.Word(m_availableSeatList.size());
    for (const engine::Transform* seat : m_availableSeatList)
        hasher.Int(seatIndex(seat));
    hasher.Word(m_customerList.size());
    for (const CustomerController* c : m_customerList) {
        hasher.Word(c->GetGameObject().Serial());
        // -1 stands for no seat, as 0 is the first seat's index.
        hasher.Int(m_customerSeatDictionary.count(c) ? seatIndex(SeatOf(c)) : -1);
        hasher.Float(UseTimeOf(c), engine::StateHasher::kSeconds);
    }
}
