#pragma once

#include "game/queues/WaitingLineAtFirst.h"

class HumanContoller;

/// A station that needs a worker (a masseur or scrubber at a bed) before its timer runs. By itself it
/// only stores and clears the worker; the beds set WorkerState.
class WorkerLine : public engine::Cloneable<WorkerLine, WaitingLineAtFirst> {
  public:
    HumanContoller* m_worker = nullptr;

    virtual void SeatWorker(HumanContoller* human) { m_worker = human; }
    virtual void LeaveWorker() { m_worker = nullptr; }

    void RemapReferences(const engine::CloneMap& map) override;
};
