#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the kiln rooms: "Facility_Gama" and "Facility_ColdKiln".
///
/// Each fault stops the load with one line naming the file, the JSON path and what is wrong.
void RegisterKilnComponents(engine::ComponentRegistry& registry);
