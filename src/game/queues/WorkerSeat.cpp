/*
 * Fills and empties a work seat and keeps the served target informed. For the player,
 * OnTriggerEnter registers it, DwellStep adds up the time it stands idle, and SeatWorker runs once
 * that exceeds the interaction time; moving afterwards vacates the seat. Staff are put in through
 * SeatWorker directly. m_wait is true while a dwell is still to be completed and false once it has
 * led to seating. The gauge belongs to the in-game screen, not to the seat, so it is hidden
 * whenever a dwell ends or pauses.
 */
#include "game/queues/WorkerSeat.h"

#include "engine/core/FifoPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "game/core/VariableManager.h"
#include "game/people/PlayerController.h"
#include "game/people/WorkerController.h"
#include "game/queues/DirtyObject.h"
#include "game/queues/WorkerLine.h"
#include "game/stage/Facility_Interaction.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UIInteraction.h"
#include "game/ui/UIManager.h"

namespace {

// Without a VariableManager instance the time comes from a default-constructed one, built once on
// first use.
float InteractionTime() {
    static const VariableManager defaults;
    VariableManager* v = VariableManager::instance();
    return (v ? *v : defaults).InteractionTime;
}

/// The in-game screen's gauge of work seats, or nullptr when the screen has none.
UIInteraction* Gauge() {
    UIManager* ui = UIManager::instance();
    UIInGame* inGame = ui ? ui->GetUI<UIInGame>() : nullptr;
    return inGame ? inGame->UIInteraction() : nullptr;
}

void HideGauge() {
    if (UIInteraction* g = Gauge()) g->SetActive(false);
}

void ShowGauge(float fill) {
    if (UIInteraction* g = Gauge()) g->SetGauge(fill);
}

PlayerController* PlayerOf(engine::Collider& collider) {
    return collider.GetGameObject().GetComponent<PlayerController>();
}

} // namespace

engine::Transform* WorkerSeat::WorkerTransform() {
    return &GetTransform();
}

void WorkerSeat::SeatWorker(HumanContoller* human) {
    // Runs before the new worker is stored, because LeaveWorker clears m_workerHuman and tells the
    // target that its worker has gone. It also sets the dwell time back to 0.
    if (m_workerHuman) LeaveWorker();
    m_workerHuman = human;
    // A bed is a WorkerLine whatever else it is; a dirty spot next; the counter last.
    if (auto* line = dynamic_cast<WorkerLine*>(m_target))
        line->SeatWorker(human);
    else if (auto* dirt = dynamic_cast<DirtyObject*>(m_target))
        dirt->SeatWorker(human);
    else if (auto* facility = dynamic_cast<Facility_Interaction*>(m_target))
        facility->SeatWorker(human);
    // A null human still reaches the target above, which is then told it has no worker; only the
    // placing is skipped.
    if (!human) return;
    engine::Transform* place = WorkerTransform();
    if (!place) place = &GetTransform();
    human->GetTransform().SetPositionAndRotation(place->Position(), place->Rotation());
    // The agent gets the same facing as the transform, so the two agree.
    if (auto* staff = dynamic_cast<WorkerController*>(human); staff && staff->AI())
        staff->AI()->SetRotation(place->Rotation());
}

// May be called on an empty seat: the cast of a null pointer fails, and the target is still told.
void WorkerSeat::LeaveWorker() {
    // A staff worker let go looks for new work on its next frame; the player is left as it is.
    if (auto* staff = dynamic_cast<WorkerController*>(m_workerHuman)) {
        staff->SetState(::HumanState::Idle, false);
        staff->SetSearchTime(0);
    }
    // Cleared before the target is told, so a target that looks back at this seat finds it empty.
    m_workerHuman = nullptr;
    m_curWorkerTime = 0;
    if (auto* line = dynamic_cast<WorkerLine*>(m_target))
        line->LeaveWorker();
    else if (auto* dirt = dynamic_cast<DirtyObject*>(m_target))
        dirt->LeaveWorker();
    else if (auto* facility = dynamic_cast<Facility_Interaction*>(m_target))
        facility->LeaveWorker();
}

// For a bed only a customer who holds the slot counts, not one still walking to it. A
// Facility_Interaction target always wants a worker; a null target never does.
bool WorkerSeat::IsWaitingHuman() const {
    if (auto* line = dynamic_cast<WorkerLine*>(m_target)) return line->WaitingHuman() != nullptr;
    if (auto* dirt = dynamic_cast<DirtyObject*>(m_target)) return dirt->Dirty();
    return dynamic_cast<Facility_Interaction*>(m_target) != nullptr;
}

void WorkerSeat::Update() {
    DwellStep();
}

// States other than Idle and Move change nothing: the time and the gauge stay as they are.
void WorkerSeat::DwellStep() {
    if (!m_player) return;
    const ::HumanState state = m_player->HumanState();
    // Once seated, m_wait is false and idle frames do nothing, so the player is not seated again
    // each frame.
    if (m_wait && state == ::HumanState::Idle) {
        m_curWorkerTime += engine::Time::DeltaTime();
        const float needed = InteractionTime();
        // With 2 s needed, 1 s of standing shows the gauge half full, and seating comes on the
        // first frame past 2 s. A staff worker already in the seat is turned out by SeatWorker.
        if (m_curWorkerTime > needed) {
            m_wait = false;
            HideGauge();
            SeatWorker(m_player);
        } else {
            ShowGauge(needed > 0 ? m_curWorkerTime / needed : 1.0f);
        }
    } else if (state == ::HumanState::Move) {
        // Walking pauses the dwell without losing it; walking off the seat gives it up.
        m_wait = true;
        HideGauge();
        // Only the player's own seating is given up; a staff worker stays while the player walks
        // about inside. LeaveWorker also zeroes the time, so sitting down again takes a full
        // dwell.
        if (m_workerHuman == m_player) LeaveWorker();
    }
}

void WorkerSeat::OnTriggerEnter(engine::Collider& other) {
    PlayerController* player = PlayerOf(other);
    if (!player) return;
    m_player = player;
    ShowGauge(0);
    // Time from an earlier visit does not count.
    m_curWorkerTime = 0;
    m_wait = true;
}

void WorkerSeat::OnTriggerExit(engine::Collider& other) {
    // Somebody else passing through leaves the player where it stands.
    if (m_player && PlayerOf(other) == m_player) UnregisterPlayer();
}

void WorkerSeat::OnDisable() {
    // A hidden seat hears no more leaves: the player inside must not stay registered.
    if (m_player) UnregisterPlayer();
}

// m_wait can keep its value: DwellStep does nothing without a player, and the next entry sets it
// again.
void WorkerSeat::UnregisterPlayer() {
    m_player = nullptr;
    m_curWorkerTime = 0;
    HideGauge();
}

void WorkerSeat::RemapReferences(const engine::CloneMap& map) {
    m_target = map.Remap(m_target);
    m_workerHuman = map.Remap(m_workerHuman);
    m_player = map.Remap(m_player);
}

void WorkerSeat::HashState(engine::StateHasher& h) const {
    h.Bool(m_wait);
    // Hashes whether the pointers are set, not their values, since addresses differ between runs.
    // The next flag tells the player from a staff worker.
    h.Bool(m_workerHuman != nullptr);
    h.Bool(m_workerHuman != nullptr && m_workerHuman == m_player);
    h.Bool(m_player != nullptr);
    h.Float(m_curWorkerTime, engine::StateHasher::kSeconds);
}
