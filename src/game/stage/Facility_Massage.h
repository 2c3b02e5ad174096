#pragma once

#include "game/stage/Facility_Bed.h"

/// The massage room: a bed room whose beds are massage beds.
class Facility_Massage : public engine::Cloneable<Facility_Massage, Facility_Bed> {};
