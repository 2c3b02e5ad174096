#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the massage and scrub rooms: "Facility_Massage", "Facility_Bath",
/// "Massage" and "Bath".
///
/// - Facility_Massage, Facility_Bath: the Facility's keys with a required line and "m_moneyStack" (the
///   room's pile, a MoneyStack); the objects its levels bring are its beds (Massage beds in the massage
///   room, Bath beds in the scrub bath), and every row of its number in the facility table needs a
///   Time above 0 (a bed's timer only runs while somebody serves).
/// - Massage, Bath: "m_customerDestination" (where the customer walks to), "m_customerTransform" (where
///   it lies), optional "m_interaction" (a UIInteraction over the lying customer's head).
///
/// Each fault stops the load with one line naming the file, the JSON path and what is wrong.
void RegisterBedComponents(engine::ComponentRegistry& registry);
