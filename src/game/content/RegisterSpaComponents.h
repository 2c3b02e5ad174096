#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the pools: "Facility_Spa" and "Spa".
///
/// Each fault stops the load with one line naming the file, the JSON path and what is wrong.
void RegisterSpaComponents(engine::ComponentRegistry& registry);
