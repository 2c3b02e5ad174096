#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the lines, seats and cleaning spots: "WaitingLineConroller",
/// "WorkerSeat", "CleanInteraction", "DirtyObject", "CleanFacilityObject" and "Locker".
///
/// - WaitingLineConroller: "m_waitingHumanCount" (at least 1), "m_lines" (the path's corners, head end
///   first: at least two, no two at one place).
/// - WorkerSeat: "m_target" (an object with a WorkerLine, a DirtyObject or a Facility_Interaction, taken
///   in that order); the seat's object needs a trigger collider.
/// - CleanInteraction: the seat's fields with a DirtyObject as "m_target", "m_gauge" (a SpriteRenderer
///   whose first material has the float "_Arc2"), "m_npcTransform" (where a cleaner stands).
/// - DirtyObject: "m_dirtySet" {"DirtyObjects", "CleanObjects", "CleanParticles"} (lists of objects).
/// - CleanFacilityObject: "m_cleanInteraction" (an object with a CleanInteraction).
/// - Locker: "m_cleanInteraction", "m_npcTransform" (where the customer changes), "m_animation" (the
///   door: an Animation with the clips "Locker_Open", firing "DoorOpen", and "Locker_Close", firing
///   "DoorClose", and an AnimationReceiver on the same object). All three are required.
///
/// Each fault stops the load with one line naming the file, the JSON path and what is wrong.
void RegisterQueuesComponents(engine::ComponentRegistry& registry);
