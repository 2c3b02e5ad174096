#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the kiln rooms: "Facility_Gama" and "Facility_ColdKiln", and of
/// their slots, "WaitingLineAtFirst" (no keys).
///
/// Both take the Facility's keys with a required "m_watingLineController" (the queue outside), and
/// "m_enterLine", "m_exitLine", "m_exitLine2" (three different objects with a WaitingLineAtFirst: the
/// entrance slot at the door, the exit slot inside it and the slot outside) and "m_seats" (at least one
/// object, each once). Every level of the room in the facility table must admit no more customers
/// (CustomerCapacity) than the room has seats.
///
/// Each fault stops the load with one line naming the file, the JSON path and what is wrong.
void RegisterKilnComponents(engine::ComponentRegistry& registry);
