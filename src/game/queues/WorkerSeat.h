#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Transform;
}
class HumanContoller;
class PlayerController;

/// A spot where somebody must stand for a facility to work: behind the counter, beside a bed, on a
/// patch of dirt (CleanInteraction). The player takes it by entering its trigger volume and standing
/// still for `InteractionTime`; a staff worker is seated by its own search. Whoever is seated is put at
/// WorkerTransform and the target is told: a WorkerLine (bed), a DirtyObject or a Facility_Interaction
/// (the counter), tested in that order.
///
/// Only the player's own collider registers and unregisters the player; other colliders entering or
/// leaving the volume change nothing.
class WorkerSeat : public engine::Cloneable<WorkerSeat, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::LinesAndSeats; }

    engine::Behaviour* m_target = nullptr; // editor-set: the served object

    /// The seat can be taken (always, for a plain seat).
    virtual bool Active() const { return true; }
    /// Where a seated worker stands and faces: the seat's own object.
    virtual engine::Transform* WorkerTransform();
    bool IsEmpty() const { return m_workerHuman == nullptr; }
    HumanContoller* Worker() const { return m_workerHuman; }
    /// Seats `human`, unseating whoever sat there first; puts it at WorkerTransform; tells the target.
    void SeatWorker(HumanContoller* human);
    /// Unseats whoever sits there and tells the target.
    void LeaveWorker();
    /// The served object needs a worker now (a customer on the bed, dirt on the spot, the counter).
    bool IsWaitingHuman() const;
    /// The player registered inside the volume, or nullptr.
    PlayerController* RegisteredPlayer() const { return m_player; }
    float CurWorkerTime() const { return m_curWorkerTime; }

    /// The player's dwell.
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    /// A seat hidden or switched off lets go of the player inside (no leave would come any more).
    void OnDisable() override;

    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  protected:
    /// The dwell step shared with CleanInteraction's own per-frame step.
    void DwellStep();
    /// Forgets the registered player and hides the interaction gauge.
    void UnregisterPlayer();

    bool m_wait = false;
    HumanContoller* m_workerHuman = nullptr;
    PlayerController* m_player = nullptr;
    float m_curWorkerTime = 0;
};
