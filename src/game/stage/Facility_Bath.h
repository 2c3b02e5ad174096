#pragma once

#include "game/stage/Facility_Bed.h"

/// The scrub bath: a bed room whose beds are scrub beds.
class Facility_Bath : public engine::Cloneable<Facility_Bath, Facility_Bed> {};
