#pragma once

namespace engine {
class ContentKeys;
class ComponentRegistry;
class JsonReader;
class LoadContext;
} // namespace engine
class Facility;

/// Registers the content readers of the bath house: "Stage", "Facility", "Facility_Counter",
/// "Facility_Locker" and "Pay".
///
/// - Stage: "m_playerController" (an object with a PlayerController), "m_facilities" (objects with a
///   Facility, in initialisation order), "m_npcGenerateTransforms" (spawn and exit points).
/// - Facility: "m_facilityNo", "m_facilityUpgradeEffects" (records {"Lv", "OpenObject", "Pay",
///   "UnlockTweens", "FacilityObjects", "Guos", "DirtyObjects", "Effects"}), "m_emojiRatio" (0..1),
///   "m_exitEmojis" (emoji effect names), "m_watingLineController" (an object with a
///   WaitingLineConroller), "m_cleanInteractions" (objects with a CleanInteraction).
/// - Facility_Counter: the Facility's keys with a required line and "m_moneyStack" (a MoneyStack),
///   "m_locker" (the locker room, a Facility_Locker), "m_npcTransform" (the serving person's spot).
/// - Facility_Locker: the Facility's keys with a required line; its lockers are the FacilityObjects of
///   its levels.
/// - Pay: "m_text" (a Text in the world), "m_fillSprite" (a SpriteRenderer), "m_moneyTarget".
///
/// The layout is checked once every object exists; each fault stops the load with one line naming the
/// file, the JSON path and what is wrong: a facility number the facility table lacks, two facilities
/// with one number, a record whose level has no price row, a record without an OpenObject or whose
/// OpenObject does not start hidden, and a facility number the game asks for (the counter, the locker
/// room, the massage room, the scrub bath, every number of the unlock table and every fixed visit of
/// the customer table) that no facility of the stage has. The counter's and the locker room's rows of the
/// facility table need a Time above 0 (a staff post's 0 is fine). With an NPCManager in the scene the
/// stage needs a spawn point.
void RegisterStageComponents(engine::ComponentRegistry& registry);

/// The Facility's keys (see above), for the readers of the facility kinds.
void ReadFacility(Facility& f, const engine::JsonReader& r, engine::LoadContext& ctx,
                  engine::ContentKeys& key);
/// Each row of `f`'s number in the facility table needs a Time above 0 (`what` names the time).
void RequirePositiveTimes(const Facility& f, const engine::JsonReader& r, engine::LoadContext& ctx,
                          const char* what);
