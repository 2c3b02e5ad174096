#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the massage and scrub rooms: "Facility_Massage", "Facility_Bath",
/// "Massage" and "Bath".
///
/// Each fault stops the load with one line naming the file, the JSON path and what is wrong.
void RegisterBedComponents(engine::ComponentRegistry& registry);
