#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

/// Makes its object bob up and down around where it was created: `height` above and below, with
/// `period` as the angular speed in radians per second (one bob every 2π / `period` seconds). Each
/// object gets its own random phase (from the presentation stream), so a row of them does not move in
/// step.
class FlowThings : public engine::Cloneable<FlowThings, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Presentation; }
    float height = 0.1f;
    float period = 1.0f;
    engine::Vector3 initialPosition; // world position at creation
    float offset = 0;                // phase in (-1, 1], drawn at creation

    void Awake() override;
    void Update() override;
    /// Decoration: its bobbing stays out of the state hash.
    bool IsPresentation() const override { return true; }
};
