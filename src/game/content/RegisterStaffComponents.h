#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the staff: "Facility_AI", "WorkerController" and
/// "MassageWorkerController".
///
/// Each fault stops the load with one line naming the file, the JSON path and what is wrong.
void RegisterStaffComponents(engine::ComponentRegistry& registry);
