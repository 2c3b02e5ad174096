/*
 * Takes a customer through one bath, from the head of the queue to the second exit slot.
 * EnterFirstWaitLine admits it and sends it to the entrance slot, where EnterLine01Callback gives
 * it a seat. Update then runs its timers until LeaveWater sends it to the two exit callbacks, the
 * first of which counts toward dirt. The admission list and three dictionaries keyed by the
 * controller have to agree, so entries leave them together through Forget. Whatever frees a place
 * or a seat is followed by OfferHead, because a refused head stays where it stands until it is
 * asked again.
 */
#include "game/stage/Facility_Spa.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/VariableManager.h"
#include "game/data/DataManager.h"
#include "game/people/CustomerController.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/stage/Stage.h"

namespace {

constexpr int kSpaTag = static_cast<int>(PathType::Spa);

Stage* CurrentStage() {
    GameManager* game = GameManager::instance();
    return game ? game->CurrentStage() : nullptr;
}

template <class V> bool Holds(const std::vector<V>& list, const V& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

/// The customer's model (the animator's object) at local height `y`.
void PlaceModel(CustomerController& customer, float y) {
    // When the animator sits on the customer's own object there is no separate model to lower, and
    // writing the local position would move the customer itself.
    engine::Animator* model = customer.Animator();
    if (model && &model->GetGameObject() != &customer.GetGameObject())
        model->GetTransform().SetLocalPosition({0, y, 0});
}

std::string NameOf(const engine::Transform* t) {
    return t ? t->GetGameObject().Name() : std::string("(none)");
}

} // namespace

void Facility_Spa::Initialize() {
    Facility::Initialize();
    if (m_watingLineController)
        m_firstWaitingLine =
            GenerateLine(m_watingLineController, 0, [this](CustomerController& c) { EnterFirstWaitLine(c); });
    else
        engine::Log::Error("Facility_Spa " + GetGameObject().Name() +
                           ": no m_watingLineController, no queue");
    const std::pair<WaitingLineAtFirst*, void (Facility_Spa::*)(CustomerController&)> slots[] = {
        {m_enterLine, &Facility_Spa::EnterLine01Callback},
        {m_exitLine, &Facility_Spa::ExitLine01Callback},
        {m_exitLine2, &Facility_Spa::ExitLine02Callback}};
    // A missing slot is logged and skipped while the others are still set up, so the code that
    // uses m_enterLine, m_exitLine or m_exitLine2 later has to allow for a null one.
    for (auto [slot, callback] : slots) {
        if (!slot) {
            engine::Log::Error("Facility_Spa " + GetGameObject().Name() +
                               ": an entrance or exit slot is missing");
            continue;
        }
        slot->Initialize(nullptr, nullptr);
        slot->SetTime(0); // the callback runs as the customer arrives
        // The member pointer is copied into the lambda, because the loop variable is gone by the
        // time a customer arrives and the callback runs.
        slot->SetCallback([this, arrived = callback](CustomerController& c) { (this->*arrived)(c); });
    }
    ReadLimits(m_maxTime, m_maxCustomerCount, m_dirtyCondition);
    // Room for the busiest level's customers, so that admitting one never allocates.
    const auto room = static_cast<std::size_t>(std::max(TopCustomerCapacity(), 0));
    // The capacity was clamped at 0 before the cast: -1 turned into a size_t would ask for an
    // enormous reserve.
    m_customerList.reserve(room);
    for (auto* timer : {&m_customerDictionary, &m_customerUseTimeDictionary})
        timer->reserve(room);
    m_customerSeatDictionary.reserve(room);
    ReadSeats();
}

// Seats and limits are read after the base call and before OfferHead, which decides by them. With
// `init` set, the values read by Initialize stand and nobody is offered a place.
void Facility_Spa::Unlock(bool init) {
    Facility::Unlock(init);
    if (!init) {
        ReadSeats();
        ReadLimits(m_maxTime, m_maxCustomerCount, m_dirtyCondition);
    }
    if (Stage* stage = CurrentStage()) stage->AddUnlockFacilityObject(this);
    if (!init) OfferHead(); // a bigger level may have room for the head
}

// Rebuilds the free list from the level's seats minus those in the seat dictionary: with seats A,
// B and C and a bather on B, the list becomes A, C. Bathers keep their seats through a level
// change.
void Facility_Spa::ReadSeats() {
    CollectLevelSeats(m_seats);
    m_availableSeatList.clear();
    for (engine::Transform* seat : m_seats) {
        // A seat that a bather still holds or swims to is not handed out twice.
        bool held = false;
        for (const auto& [customer, at] : m_customerSeatDictionary)
            held = held || at == seat;
        if (!held) m_availableSeatList.push_back(seat);
    }
}

// An entry whose journey has ended stays in m_customerList until the next Update forgets it, so it
// is filtered out here.
std::vector<CustomerController*> Facility_Spa::CustomerList() const {
    std::vector<CustomerController*> out;
    for (const Admitted& a : m_customerList)
        if (a.Live()) out.push_back(a.customer);
    return out;
}

engine::Transform* Facility_Spa::SeatOf(const CustomerController* customer) const {
    auto it = m_customerSeatDictionary.find(customer);
    return it == m_customerSeatDictionary.end() ? nullptr : it->second;
}

float Facility_Spa::SeatTimeOf(const CustomerController* customer) const {
    auto it = m_customerDictionary.find(customer);
    return it == m_customerDictionary.end() ? -1 : it->second;
}

float Facility_Spa::UseTimeOf(const CustomerController* customer) const {
    auto it = m_customerUseTimeDictionary.find(customer);
    return it == m_customerUseTimeDictionary.end() ? -1 : it->second;
}

// Counts every entry without a seat, even one whose journey is over. Its claim lasts until Update
// forgets it, which can hold a seat back for a moment but never promises one twice.
int Facility_Spa::UnseatedCount() const {
    int n = 0;
    for (const Admitted& a : m_customerList)
        if (!m_customerSeatDictionary.count(a.customer)) ++n;
    return n;
}

bool Facility_Spa::Listed(const CustomerController* customer) const {
    for (const Admitted& a : m_customerList)
        if (a.customer == customer) return true;
    return false;
}

// Runs when a customer reaches the head of the queue and again from OfferHead. A refusal records
// nothing, so it can be repeated at will. Both limits count customers already let in: with 3 free
// seats and 2 unseated customers, 3 <= 2 is false and the head goes in; now 3 are unseated, 3 <= 3
// holds and the next one waits.
void Facility_Spa::EnterFirstWaitLine(CustomerController& customer) {
    // Every admitted customer without a seat yet claims one of the free seats.
    const bool full = static_cast<int>(m_customerList.size()) >= m_maxCustomerCount;
    const bool noSeat = static_cast<int>(m_availableSeatList.size()) <= UnseatedCount();
    if (Dirty() || full || noSeat || !m_enterLine) {
        FaceAlong(customer, m_firstWaitingLine);
        return;
    }
    if (m_firstWaitingLine && m_firstWaitingLine->WaitingHuman() == &customer)
        m_firstWaitingLine->MoveHuman();
    customer.SetDestination(m_enterLine, true);
    // The handle is stored with the controller so that Live() can later tell this journey from
    // another one made by the same controller.
    if (!Listed(&customer)) m_customerList.push_back({&customer, customer.Handle()});
    // Only a placeholder: the real seat time is drawn when the customer gets its seat at the
    // entrance.
    m_customerDictionary[&customer] = 0;
    // The full time is set at admission but does not run yet. Update skips customers in Move or
    // Idle, so the walk to the entrance costs nothing.
    m_customerUseTimeDictionary[&customer] = m_maxTime;
    customer.AddUseFacility(m_facilityNo);
    customer.AddGraphUpdateTag(kSpaTag);
}

// The seat leaves the free list as it is drawn, so a second draw in the same frame cannot return
// it. The upper bound is the list's size and has to be exclusive: with 3 free seats the pick is 0,
// 1 or 2.
engine::Transform* Facility_Spa::TakeRandomSeat() {
    if (m_availableSeatList.empty()) return nullptr;
    const int pick = engine::Random::Range(0, static_cast<int>(m_availableSeatList.size()));
    engine::Transform* seat = m_availableSeatList[static_cast<std::size_t>(pick)];
    m_availableSeatList.erase(m_availableSeatList.begin() + pick);
    return seat;
}

// A bather may still hold a seat of an earlier level after ReadSeats has replaced m_seats. Such a
// seat is dropped here instead of being handed out again.
void Facility_Spa::FreeSeat(engine::Transform* seat) {
    if (seat && Holds(m_seats, seat) && !Holds(m_availableSeatList, seat))
        m_availableSeatList.push_back(seat);
}

// Runs on arrival at the entrance slot, and again from Update for a customer who found no seat.
// Until a seat is drawn nothing about the customer changes, which is what allows the repeat.
void Facility_Spa::EnterLine01Callback(CustomerController& customer) {
    // Update steps only listed customers, so one seated without an entry would never be timed or
    // sent out. It is sent on to another visit, after the slot has been cleared for the next
    // arrival.
    if (!Listed(&customer)) {
        engine::Log::Error("Facility_Spa " + GetGameObject().Name() + ": " + customer.GetGameObject().Name() +
                           " reached the entrance without being let in");
        if (m_enterLine->WaitingHuman() == &customer) m_enterLine->MoveHuman();
        customer.SetRandomAct();
        return;
    }
    engine::Transform* seat = TakeRandomSeat();
    if (!seat) {
        // It waits at the entrance; the pool offers it a seat every frame until one frees.
        FaceAlong(customer, m_enterLine);
        return;
    }
    customer.SetDestination(seat, false);
    // Both states matter to Update: its timers skip Move and Idle, so Swimming lets the bath time
    // run, and a seated customer not in CustomerState::Spa is forgotten on the next frame.
    customer.SetState(HumanState::Swimming, false);
    customer.SetState(CustomerState::Spa);
    if (VariableManager* vars = VariableManager::instance()) customer.ChangeCloth(vars->SpaCloth);
    PlaceModel(customer, m_animatorPosY);
    // From here the customer no longer counts as unseated, while the free list has shrunk by one
    // as well. Going from 3 free and 2 unseated to 2 free and 1 unseated leaves the same one seat
    // to spare for the next admission.
    m_customerSeatDictionary[&customer] = seat;
    // This time runs only in the two seat states, so the swim to the seat is not taken from it.
    m_customerDictionary[&customer] = engine::Random::Range(m_seatTime.first, m_seatTime.second);
    if (m_enterLine->WaitingHuman() == &customer) m_enterLine->MoveHuman();
}

// Stale entries are dropped first, so that the second loop does not apply timers, temperature or a
// new destination to a customer who has gone elsewhere.
void Facility_Spa::Update() {
    // Admitted customers whose journey went on elsewhere (or ended) are forgotten, their seats freed.
    bool forgot = false;
    for (std::size_t i = 0; i < m_customerList.size();) {
        const Admitted& a = m_customerList[i];
        const bool seated = m_customerSeatDictionary.count(a.customer) > 0;
        // A seated customer has to be in the Spa state, an unseated one on its way to or at the
        // entrance slot. Liveness is tested first, because a controller on another journey could
        // show a matching state by chance.
        const bool ours =
            a.Live() && (seated ? a.customer->CustomerState() == CustomerState::Spa
                                : a.customer->CurrentWaitLine() == m_enterLine &&
                                      a.customer->CustomerState() == CustomerState::UseFacility);
        if (ours) {
            ++i;
            continue;
        }
        // `a` refers into m_customerList, so the warning is written before Forget erases the
        // entry. The index then stays, as the next entry has moved into its place.
        engine::Log::Warning("Facility_Spa " + GetGameObject().Name() + ": " +
                             a.customer->GetGameObject().Name() + " left the pool's care; forgotten");
        Forget(i);
        forgot = true;
    }
    if (forgot) OfferHead(); // their places are free
    // A customer waiting at the entrance for a seat.
    if (CustomerController* waiting = m_enterLine ? m_enterLine->WaitingHuman() : nullptr)
        if (waiting->CurrentWaitLine() == m_enterLine && !SeatOf(waiting) && !m_availableSeatList.empty())
            EnterLine01Callback(*waiting);

    const float dt = engine::Time::DeltaTime();
    // The loop goes by index and reads the size each time, because LeaveWater erases entry `i` and
    // its OfferHead may append a new one, either of which would break iterators.
    for (std::size_t i = 0; i < m_customerList.size();) {
        CustomerController& c = *m_customerList[i].customer;
        const HumanState state = c.HumanState();
        if (state == HumanState::Move || state == HumanState::Idle) {
            ++i;
            continue;
        }
        // Scaled by the frame time so that the sum over a second does not depend on the frame
        // rate: a ratio of 0.5 at 0.02 s passes 0.01.
        GenerateEmoji(m_emojiRatio * dt, c.GetGameObject());
        float& use = m_customerUseTimeDictionary[&c];
        use -= dt;
        c.ApplyTemperature(m_temperaturePerSec * dt);
        // The test is strict: with 0.03 s left and frames of 0.02 s, the first leaves 0.01 and the
        // bather stays, the second gives -0.01 and it leaves. A time set to 0 by SetDirty
        // therefore ends on the next counted frame.
        if (use < 0) {
            // This erases the dictionary entry that `use` refers to, so `use` must not be touched
            // afterwards. The index is not raised, since another customer now stands at `i`.
            LeaveWater(i);
            continue;
        }
        if (state == HumanState::SpaSeat01 || state == HumanState::SpaSeat02) {
            float& seatTime = m_customerDictionary[&c];
            seatTime -= dt;
            if (seatTime < 0) {
                // Another free seat if there is one (drawn before its own is freed), else it stays.
                if (engine::Transform* next = TakeRandomSeat()) {
                    // The old seat is remembered before the dictionary entry is overwritten. One
                    // seat is taken and one of the current level given back, so the number of free
                    // seats that admission relies on stays the same.
                    engine::Transform* old = m_customerSeatDictionary[&c];
                    c.SetDestination(next, false);
                    c.SetState(HumanState::Swimming, false);
                    FreeSeat(old);
                    m_customerSeatDictionary[&c] = next;
                }
                // Drawn anew whether or not the bather moved; otherwise one that found no free
                // seat would try again every frame.
                seatTime = engine::Random::Range(m_seatTime.first, m_seatTime.second);
            }
        }
        ++i;
    }
}

// Only the pool's records change; the customer keeps its state and destination. It works for
// entries with or without a seat, and callers have to call OfferHead themselves once they are
// done.
void Facility_Spa::Forget(std::size_t i) {
    CustomerController* c = m_customerList[i].customer;
    auto seat = m_customerSeatDictionary.find(c);
    if (seat != m_customerSeatDictionary.end()) {
        engine::Transform* s = seat->second;
        m_customerSeatDictionary.erase(seat);
        FreeSeat(s);
    }
    m_customerDictionary.erase(c);
    m_customerUseTimeDictionary.erase(c);
    m_customerList.erase(m_customerList.begin() + static_cast<std::ptrdiff_t>(i));
}

// The reference is taken before Forget, after which `i` means another customer. Place and seat are
// free at once, while the bather is still swimming to the exit, so OfferHead at the end can
// already admit the next one.
void Facility_Spa::LeaveWater(std::size_t i) {
    CustomerController& c = *m_customerList[i].customer;
    Forget(i);
    if (m_exitLine) {
        c.SetDestination(m_exitLine, false);
        c.SetState(HumanState::Swimming, false);
        c.SetState(CustomerState::SpaExit);
    } else {
        engine::Log::Error("Facility_Spa " + GetGameObject().Name() + ": no exit slot; the bather walks on");
        PlaceModel(c, 0);
        c.SetState(CustomerState::UseFacility);
        c.SetRandomAct();
    }
    OfferHead();
}

// Each customer who climbs out here counts as one use. With a DirtyCondition of 3 the first two
// leave the pool clean and the third makes it dirty. Those who get out while it is dirty are not
// counted, so the count starts from 0 after cleaning.
void Facility_Spa::ExitLine01Callback(CustomerController& customer) {
    PlaceModel(customer, 0);
    if (m_exitLine2) customer.SetDestination(m_exitLine2, true);
    customer.SetState(CustomerState::UseFacility);
    customer.RemoveGraphUpdateTag(kSpaTag);
    if (m_exitLine->WaitingHuman() == &customer) m_exitLine->MoveHuman();
    // Without a second slot the visit ends here, once the state is back to UseFacility and this
    // slot has been cleared.
    if (!m_exitLine2) customer.SetRandomAct();
    if (Dirty() || m_dirtyCondition <= 0) return; // a pool without a DirtyCondition never gets dirty
    if (++m_useCustomerCount >= m_dirtyCondition) SetDirty(true);
}

void Facility_Spa::ExitLine02Callback(CustomerController& customer) {
    customer.SetRandomAct();
    if (VariableManager* vars = VariableManager::instance()) customer.ChangeCloth(vars->HallCloth);
    if (m_exitLine2->WaitingHuman() == &customer) m_exitLine2->MoveHuman();
    // The ratio is not scaled by the frame time as in Update, because this runs once per visit and
    // not every frame.
    GenerateEmoji(m_emojiRatio, customer.GetGameObject());
}

// Only a customer already idle at the head is asked. One still walking up is handled by the line's
// callback when it arrives, and would otherwise be let in early.
void Facility_Spa::OfferHead() {
    CustomerController* head = m_firstWaitingLine ? m_firstWaitingLine->WaitingHuman() : nullptr;
    if (head && head->HumanState() == HumanState::Idle && head->CurrentWaitLine() == m_firstWaitingLine)
        EnterFirstWaitLine(*head);
}

void Facility_Spa::SetDirty(bool dirty) {
    // The base call comes first because OfferHead below asks Dirty(): after a cleaning the head
    // can go in at once, while on getting dirty it is refused.
    Facility::SetDirty(dirty);
    for (engine::GameObject* o : m_cleanObjects)
        if (o) o->SetActive(!dirty);
    OfferHead();
    if (!dirty) return;
    m_useCustomerCount = 0;
    for (CleanInteraction* spot : m_cleanInteractions)
        if (spot) spot->SetActiveDirty(true, false);
    // Everybody in the water gets out on its next counted frame; those walking in, once they are in.
    for (auto& [customer, use] : m_customerUseTimeDictionary)
        use = 0;
}

// Stops at the first broken rule and describes it in `what`, which stays untouched on success. A
// customer whose journey ended since the last Update still fails the check, because its entry has
// not been forgotten yet.
bool Facility_Spa::CheckInvariants(std::string& what) const {
    const std::string me = "Facility_Spa " + std::to_string(m_facilityNo) + ": ";
    auto fail = [&](const std::string& text) {
        what = me + text;
        return false;
    };
    if (static_cast<int>(m_customerList.size()) > std::max(m_maxCustomerCount, 0))
        return fail(std::to_string(m_customerList.size()) + " customers admitted, capacity " +
                    std::to_string(m_maxCustomerCount));
    std::set<const CustomerController*> listed;
    std::set<const engine::Transform*> held;
    for (const Admitted& a : m_customerList) {
        const std::string name = a.customer ? a.customer->GetGameObject().Name() : "(none)";
        if (!a.Live()) return fail(name + " is listed but its journey is over");
        if (!listed.insert(a.customer).second) return fail(name + " is listed twice");
        if (!m_customerDictionary.count(a.customer) || !m_customerUseTimeDictionary.count(a.customer))
            return fail(name + " is listed without its seat time or use time");
        engine::Transform* seat = SeatOf(a.customer);
        if (seat) {
            if (!held.insert(seat).second) return fail("seat " + NameOf(seat) + " is held twice");
            if (a.customer->CustomerState() != CustomerState::Spa)
                return fail(name + " holds seat " + NameOf(seat) + " but is not in the water");
        } else if (a.customer->CurrentWaitLine() != m_enterLine) {
            return fail(name + " is let in but does not head for the entrance");
        }
    }
    // The loop above showed that each listed customer has its timers; this is the other direction,
    // so list and timers hold exactly the same customers.
    for (const auto* dict : {&m_customerDictionary, &m_customerUseTimeDictionary})
        for (const auto& [customer, t] : *dict)
            if (!listed.count(customer)) return fail("timers kept for a customer who is not listed");
    for (const auto& [customer, seat] : m_customerSeatDictionary)
        if (!listed.count(customer))
            return fail("seat " + NameOf(seat) + " kept for a customer who is not listed");
    std::set<const engine::Transform*> free;
    for (const engine::Transform* seat : m_availableSeatList) {
        if (!Holds(m_seats, const_cast<engine::Transform*>(seat)))
            return fail("free seat " + NameOf(seat) + " is not a seat of level " +
                        std::to_string(FacilityLv()));
        if (!free.insert(seat).second) return fail("seat " + NameOf(seat) + " is free twice");
    }
    for (const engine::Transform* seat : m_seats) {
        const bool isFree = free.count(seat) > 0, isHeld = held.count(seat) > 0;
        // Equal flags cover both faults, free and held at once or neither. Only the current
        // level's seats are walked, so a bather still on a seat of an earlier level passes.
        if (isFree == isHeld)
            return fail("seat " + NameOf(seat) +
                        (isFree ? " is free and held at once" : " is neither free nor held"));
    }
    // The dirt: the cleaning spots are shown and the clean look hidden exactly while the pool is dirty.
    bool spotShown = false;
    // One shown spot is enough: a pool with one of three spots left to clean must still be dirty.
    for (const CleanInteraction* spot : m_cleanInteractions)
        spotShown = spotShown || (spot && spot->GetGameObject().ActiveSelf());
    if (!m_cleanInteractions.empty() && spotShown != Dirty())
        return fail(Dirty() ? "dirty with no cleaning spot shown" : "clean with a cleaning spot shown");
    for (const engine::GameObject* look : m_cleanObjects)
        if (look && look->ActiveSelf() == Dirty())
            return fail("its clean look '" + look->Name() + "' is " +
                        (Dirty() ? "shown while dirty" : "hidden while clean"));
    return true;
}

void Facility_Spa::RemapReferences(const engine::CloneMap& map) {
    Facility::RemapReferences(map);
    for (engine::GameObject*& o : m_cleanObjects)
        o = map.Remap(o);
    m_enterLine = map.Remap(m_enterLine);
    m_exitLine = map.Remap(m_exitLine);
    m_exitLine2 = map.Remap(m_exitLine2);
    m_firstWaitingLine = map.Remap(m_firstWaitingLine);
    // Both lists hold the same transforms and are compared by pointer, so remapping only one would
    // make every free seat look foreign to the level.
    for (auto* list : {&m_seats, &m_availableSeatList})
        for (engine::Transform*& t : *list)
            t = map.Remap(t);
    // Customers belong to the scene that admitted them.
    m_customerList.clear();
    // The copied free list still lacks the seats held in the source scene. ReadSeats, called by
    // Initialize, rebuilds it against the now empty seat dictionary.
    m_customerDictionary.clear();
    m_customerUseTimeDictionary.clear();
    m_customerSeatDictionary.clear();
}

void Facility_Spa::HashState(engine::StateHasher& h) const {
    Facility::HashState(h);
    h.Int(m_maxCustomerCount);
    h.Int(m_useCustomerCount);
    h.Int(m_dirtyCondition);
    h.Float(m_maxTime, engine::StateHasher::kSeconds);
    // By scene order numbers: addresses differ from run to run.
    auto serial = [](const engine::Transform* t) {
        return t ? static_cast<std::int64_t>(t->GetGameObject().Serial()) : -1;
    };
    // The order is hashed too, since TakeRandomSeat picks by index and the same draw on another
    // order gives another seat. Each size goes first, so that 1, 2 | 3 differs from 1 | 2, 3.
    for (const auto* list : {&m_seats, &m_availableSeatList}) {
        h.Int(static_cast<std::int64_t>(list->size()));
        for (const engine::Transform* t : *list)
            h.Int(serial(t));
    }
    h.Int(static_cast<std::int64_t>(m_customerList.size()));
    // Goes through the list in admission order and looks the timers up, as the dictionaries are
    // keyed by addresses.
    for (const Admitted& a : m_customerList) {
        h.Int(static_cast<std::int64_t>(a.customer->GetGameObject().Serial()));
        h.Bool(a.Live());
        h.Int(serial(SeatOf(a.customer)));
        h.Float(SeatTimeOf(a.customer), engine::StateHasher::kSeconds);
        h.Float(UseTimeOf(a.customer), engine::StateHasher::kSeconds);
    }
}
