/*
 * Runs a staff member's cycle of searching for a seat, walking to it, working and going home.
 * Initialize sets the role and timer, and Set hands over the seat list and home spot that Search
 * relies on. Update drives the walking and idle states and calls Search when the timer runs out or
 * a seat is lost. Search picks the seat and sends the path agent there. During work Update does
 * nothing, and the seat ends that state from outside.
 */
#include "game/people/WorkerController.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "game/people/WeaponController.h"
#include "game/queues/WorkerSeat.h"

namespace {

// These are the states in which SetState stops the path agent.
bool IsWorking(HumanState state) {
    return state == HumanState::Counter || state == HumanState::Massage || state == HumanState::Bath ||
           state == HumanState::Clean;
}

bool Contains(const std::vector<WorkerSeat*>& list, const WorkerSeat* seat) {
    return std::find(list.begin(), list.end(), seat) != list.end();
}

} // namespace

void WorkerController::Initialize(::NPCType type, int stageTag) {
    AIController::Initialize(stageTag);
    // Set before SetSpeed is called, which reads the role to decide whether "CleanSpeed" applies.
    m_npcType = type;
    m_curTime = kFirstSearchTime;
    SetState(::HumanState::Idle, true);
    if (m_weaponController) m_weaponController->AllControl(false);
    // Listen to the model's animation events, once however often the worker is initialised.
    if (m_receiver) m_receiver->RemoveReceiver(m_subscription);
    engine::Animator* animator = Animator();
    m_receiver = animator ? animator->GetGameObject().GetComponent<AnimationReceiver>() : nullptr;
    if (m_receiver)
        m_subscription = m_receiver->AddReceiver([this](std::string_view name) { Receive(name); });
}

// The list is kept by pointer, so it must outlive its use here, and later changes to it are seen
// by the next search.
void WorkerController::Set(Facility* facility, const std::vector<WorkerSeat*>* workerSeats,
                           engine::Transform* home) {
    m_originFacility = facility;
    m_workerSeats = workerSeats;
    m_home = home;
    // With the target already at home, a first search that finds nothing gives no walking order.
    m_target = Home();
}

void WorkerController::SetSpeed(float moveSpeed, float workSpeed) {
    if (m_ai) m_ai->SetMaxSpeed(moveSpeed);
    m_workSpeed = workSpeed;
    if (engine::Animator* animator = Animator()) {
        animator->SetFloat("Speed", moveSpeed);
        if (m_npcType == ::NPCType::Cleaner) animator->SetFloat("CleanSpeed", workSpeed);
    }
}

void WorkerController::SetState(::HumanState state, bool force) {
    AIController::SetState(state, force);
    const bool walks = !IsWorking(state);
    if (m_ai) {
        // The agent is switched off as well as stopped, so it does not steer a worker who is at a
        // seat.
        m_ai->SetOn(walks);
        m_ai->SetCanMove(walks);
    }
    if (!m_weaponController) return;
    if (state == ::HumanState::Clean)
        m_weaponController->ActiveCleaner(true);
    else
        m_weaponController->AllControl(false);
}

void WorkerController::Receive(std::string_view eventName) {
    if (!m_weaponController) return;
    if (eventName == "MassageHit")
        m_weaponController->ActiveMassageHit();
    else if (eventName == "BathHit")
        m_weaponController->ActiveBathHit();
}

void WorkerController::TurnTo(const engine::Transform* placement) {
    if (m_ai && placement) m_ai->SetRotation(placement->Rotation());
}

void WorkerController::Update() {
    switch (HumanState()) {
    case ::HumanState::Move: {
        const bool reached = m_ai && m_ai->ReachedDestination();
        // A seat that already holds this worker counts as free, so it is not mistaken for one
        // taken by somebody else.
        const bool free = m_curSeat && (m_curSeat->IsEmpty() || m_curSeat->Worker() == this);
        if (reached && m_curSeat) {
            if (free) {
                m_curSeat->SeatWorker(this);
                return;
            }
            // Search may change m_target, so the turn below uses the new target's rotation.
            Search(); // somebody else took the seat
            TurnTo(m_target);
        } else if (reached) { // home
            SetState(::HumanState::Idle, false);
            // Arriving home starts a full wait before the next search.
            m_curTime = kSearchTime;
            TurnTo(Home());
        } else if (m_curSeat) {
            // Reacts while still walking, so the worker does not finish a trip to a seat that is
            // already taken.
            if (!free) Search();
        } else if (m_npcType == ::NPCType::Cleaner) {
            // On the way home a cleaner keeps looking for dirt.
            m_curTime -= engine::Time::DeltaTime();
            if (m_curTime < 0) Search();
        }
        return;
    }
    case ::HumanState::Idle:
        m_curTime -= engine::Time::DeltaTime();
        // A timer set to 0 by a seat drops below zero on the next frame with any elapsed time, for
        // example to -0.02, and the search runs at once.
        if (m_curTime < 0) Search();
        return;
    default: // working: the seat or bed lets the worker go
        return;
    }
}

bool WorkerController::IsCandidate(const WorkerSeat* seat) const {
    return seat && seat->Active() && (seat->IsEmpty() || seat->Worker() == this);
}

// Narrows the seats in two steps: those this worker may take, then those among them with somebody
// waiting. Waiting seats win over the rest, and the current seat is kept if it belongs to the
// better group.
void WorkerController::Search() {
    m_candidates.clear();
    m_waiting.clear();
    if (m_workerSeats) {
        // Room for every seat of the post at once, so that a busier search never allocates.
        m_candidates.reserve(m_workerSeats->size());
        m_waiting.reserve(m_workerSeats->size());
    }
    if (m_workerSeats)
        for (WorkerSeat* seat : *m_workerSeats)
            if (IsCandidate(seat)) m_candidates.push_back(seat);

    if (m_candidates.empty()) {
        // Leaving comes before the timer is set, because LeaveWorker puts the timer to 0 and would
        // cancel the 2 s wait.
        if (m_curSeat && m_curSeat->Worker() == this) m_curSeat->LeaveWorker();
        m_curTime = kSearchTime;
        m_curSeat = nullptr;
        engine::Transform* home = Home();
        // Skipped when home is already the target, so repeated empty searches do not restart the
        // walk.
        if (home && m_target != home) SetDestination(home, true);
        return;
    }

    for (WorkerSeat* seat : m_candidates)
        if (seat->IsWaitingHuman()) m_waiting.push_back(seat);
    // With nobody waiting anywhere, any seat still open to this worker is good enough to keep.
    // Once somebody waits at another seat, a current seat without anyone waiting is given up.
    if (m_curSeat &&
        (m_waiting.empty() ? Contains(m_candidates, m_curSeat) : Contains(m_waiting, m_curSeat))) {
        m_curTime = kSearchTime;
        return;
    }

    WorkerSeat* chosen = nullptr;
    if (m_waiting.empty()) {
        // The index relies on Range leaving out its upper bound: three candidates must give 0, 1
        // or 2.
        chosen = m_candidates[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(m_candidates.size())))];
    } else {
        const engine::Vector3 here = GetTransform().Position();
        float best = 0;
        for (WorkerSeat* seat : m_waiting) {
            // Straight-line distance, not path length. Distances of 4, 2.5 and 2.5 choose the
            // second seat.
            const float d = (seat->GetTransform().Position() - here).Magnitude();
            // A later seat must be strictly nearer.
            if (!chosen || d < best) chosen = seat, best = d;
        }
    }
    if (&chosen->GetTransform() == m_target) return;
    // A seat that is only being walked to does not hold the worker yet, so there is nothing to
    // leave. LeaveWorker also sets Idle, so it has to run before the new destination is given.
    if (m_curSeat && m_curSeat->Worker() == this) m_curSeat->LeaveWorker();
    m_curSeat = chosen;
    SetDestination(&chosen->GetTransform(), true);
}

void WorkerController::RemapReferences(const engine::CloneMap& map) {
    AIController::RemapReferences(map);
    m_weaponController = map.Remap(m_weaponController);
    m_originFacility = map.Remap(m_originFacility);
    m_home = map.Remap(m_home);
    m_curSeat = map.Remap(m_curSeat);
    m_receiver = map.Remap(m_receiver);
}

// Seats are hashed by list index because addresses differ between runs and would make equal states
// look different.
void WorkerController::HashState(engine::StateHasher& h) const {
    AIController::HashState(h);
    h.Enum(m_npcType);
    h.Float(m_workSpeed, engine::StateHasher::kRatio);
    h.Float(m_curTime, engine::StateHasher::kSeconds);
    // Seats by their place in the post's list: -1 none, -2 a seat outside the list.
    auto indexOf = [this](const engine::Transform* t) -> std::int64_t {
        if (!t || !m_workerSeats) return -1;
        for (std::size_t i = 0; i < m_workerSeats->size(); ++i)
            if ((*m_workerSeats)[i] && &(*m_workerSeats)[i]->GetTransform() == t)
                return static_cast<std::int64_t>(i);
        return -2;
    };
    h.Int(indexOf(m_curSeat ? &m_curSeat->GetTransform() : nullptr));
    // Tells home apart from other places outside the seat list, which would all hash as -2.
    // Heading for the second seat gives false here and 1 below.
    h.Bool(m_target != nullptr && m_target == Home());
    h.Int(indexOf(m_target));
}
