#pragma once

#include "game/core/SceneSingleton.h"

/// Takes part in the start-up only: its load step completes at once. Input reaches the game as one
/// record a frame, applied by the session's InputApplier.
class InputManager : public engine::Cloneable<InputManager, SceneSingleton<InputManager>> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Input; }
    void Load(Complete complete) override {
        if (complete) complete();
    }
};
