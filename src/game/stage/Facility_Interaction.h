#pragma once

#include "game/stage/Facility.h"

class HumanContoller;

/// A facility that is served at a seat of its own (the counter): the seat tells it when somebody takes
/// or leaves the serving spot. Nothing happens here; the kinds decide.
class Facility_Interaction : public engine::Cloneable<Facility_Interaction, Facility> {
  public:
    virtual void SeatWorker(HumanContoller* /*human*/) {}
    virtual void LeaveWorker() {}
};
