#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the staff: "Facility_AI", "WorkerController" and
/// "MassageWorkerController".
///
/// - Facility_AI: the Facility's keys with a required "m_watingLineController" (the worker's home
///   spot), "m_npcType" (Cashier, Massage, Scrub or Cleaner; the NPCManager needs a template with a
///   WorkerController for it) and "m_workerSeats" (objects with a WorkerSeat or CleanInteraction; may
///   be left out or empty: the worker then stands at home). Every row of its number in the facility
///   table needs a MoveSpeed above 0.
/// - WorkerController, MassageWorkerController: the AIController's keys and "m_weaponController" (a
///   WeaponController); the object needs a NavAgent and a NavSeeker, and an Animator on its model.
///
/// Each fault stops the load with one line naming the file, the JSON path and what is wrong.
void RegisterStaffComponents(engine::ComponentRegistry& registry);
