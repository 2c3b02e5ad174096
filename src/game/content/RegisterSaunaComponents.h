#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the sauna and the foot bath: "Facility_Sauna" and "Facility_FootBath".
///
/// Each fault stops the load with one line naming the file, the JSON path and what is wrong.
void RegisterSaunaComponents(engine::ComponentRegistry& registry);
