#pragma once

#include "game/people/WorkerController.h"

/// A worker that never acts by itself: its per-frame and start steps are empty, so it neither counts
/// down, nor searches, nor walks. Seats and beds still seat it, set its states and let it go.
class MassageWorkerController : public engine::Cloneable<MassageWorkerController, WorkerController> {
  public:
    void Start() override;
    void Update() override;
};
