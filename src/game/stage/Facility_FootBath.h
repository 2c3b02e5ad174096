#pragma once

#include "game/stage/Facility_Seated.h"

/// The foot bath: customers sit at the edge of its basin with their feet in the water for the level's
/// time. It neither warms the customers nor takes money; stepping in washes off the street's dust.
class Facility_FootBath : public engine::Cloneable<Facility_FootBath, Facility_Seated> {
  protected:
    ::CustomerState SeatedState() const override;
    const char* KindName() const override;
};
