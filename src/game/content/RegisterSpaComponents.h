#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the pools: "Facility_Spa" and "Spa".
///
/// - Facility_Spa: the Facility's keys (a queue required; each level's FacilityObjects are its seats)
///   and "m_cleanObjects" (shown while clean), "m_enterLine", "m_exitLine", "m_exitLine2" (objects
///   whose WaitingLineAtFirst, or a plain one given to them, is the entrance and the two exit slots),
///   "m_seatTime" ([min, max] s at one seat), "m_animatorPosY" (a bather's model offset, 0 or below),
///   "m_temperaturePerSec" (-1..1).
/// - Spa: "m_npcTransform" (where the customer stands) and "m_maxTime" (its seconds there).
///
/// Each fault stops the load with one line naming the file, the JSON path and what is wrong: a missing
/// slot, a seat time whose min exceeds its max, a level without seats, a raised bather, a rate out of
/// range, and a row of the pool in the facility table with a Time not above 0 or a CustomerCapacity
/// below 1 (named at its row of tables/TableFacility.json).
void RegisterSpaComponents(engine::ComponentRegistry& registry);
