#pragma once

#include <any>
#include <vector>

#include "engine/core/Behaviour.h"

/// Values handed to a screen or popup when it is shown; may be empty.
using UIParameters = std::vector<std::any>;

/// The behaviour on a full-screen root (loading, in-game, result). UIManager initialises it once
/// and calls OnEnter each time it is shown.
class UIRoot : public engine::Behaviour {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Presentation; }
    virtual void Initialize() = 0;
    virtual void OnEnter(const UIParameters& parameters) = 0;
};
