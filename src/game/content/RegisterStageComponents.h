#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the bath house: "Stage", "Facility" and "Pay".
///
/// - Stage: "m_playerController" (an object with a PlayerController), "m_facilities" (objects with a
///   Facility, in initialisation order), "m_npcGenerateTransforms" (spawn and exit points).
/// - Facility: "m_facilityNo", "m_facilityUpgradeEffects" (records {"Lv", "OpenObject", "Pay",
///   "UnlockTweens", "FacilityObjects", "Guos", "DirtyObjects", "Effects"}), "m_emojiRatio" (0..1),
///   "m_exitEmojis" (emoji effect names).
/// - Pay: "m_text" (a Text in the world), "m_fillSprite" (a SpriteRenderer), "m_moneyTarget".
///
/// The layout is checked once every object exists; each fault stops the load with one line naming the
/// file, the JSON path and what is wrong: a facility number the facility table lacks, two facilities
/// with one number, a record whose level has no price row, a record without an OpenObject or whose
/// OpenObject does not start hidden, and a facility number the game asks for (the counter, the locker
/// room, the massage room, the scrub bath, every number of the unlock table and every fixed visit of
/// the customer table) that no facility of the stage has.
void RegisterStageComponents(engine::ComponentRegistry& registry);
