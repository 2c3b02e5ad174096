#pragma once

#include "game/queues/WorkerLine.h"

namespace engine {
class Transform;
}
class Facility_Bed;

/// One bed of a massage or scrub room: a station served by a worker. The customer walks to
/// `m_customerDestination`, lies down at `m_customerTransform` (its model moved there, its shadow
/// hidden) and is treated for the room's time; the timer runs only while somebody serves at the bed's
/// worker seat (WorkerState 0) and holds its remaining time while nobody does (WorkerState 1). When the
/// time is used up the room's callback gets the customer.
class Bed : public engine::Cloneable<Bed, WorkerLine> {
  public:
    // Set in the editor.
    engine::Transform* m_customerDestination = nullptr; // where the customer walks to
    engine::Transform* m_customerTransform = nullptr;   // where the lying customer's model is put

    /// The customer's destination (the bed's own object without one).
    engine::Transform* CustomerTransform() override;
    /// No links, the timer off, and no server yet (WorkerState 1).
    void Initialize(WaitingLine* prev, WaitingLine* next) override;
    /// The customer lies down and its treatment is timed; a server already at the bed takes up its
    /// work pose. False: the customer is not set back to Idle.
    bool ArriveHuman(CustomerController& human) override;
    /// The treatment timer; a customer gone back to its pool while lying frees the bed.
    void Update() override;
    /// The server is at the bed: the timer may run.
    void SeatWorker(HumanContoller* human) override;
    /// The server has left: the timer holds.
    void LeaveWorker() override;
    /// The customer gets up: its model back in place, shadow shown, a happy bubble over it, the server
    /// (who stays seated) back to Idle, and the bed is free of it.
    virtual void LeaveHuman();

    void RemapReferences(const engine::CloneMap& map) override;
    void HashState(engine::StateHasher& hasher) const override;

  private:
    friend class Facility_Bed;
    Facility_Bed* m_room = nullptr; // set by the room that owns the bed
};
