#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the shower rooms: "Facility_Shower" and "Shower".
///
/// Each fault stops the load with one line naming the file, the JSON path and what is wrong.
void RegisterShowerComponents(engine::ComponentRegistry& registry);
