#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the shower rooms: "Facility_Shower" and "Shower".
///
/// - Facility_Shower: the Facility's keys with a required line; its shower heads are the
///   FacilityObjects of its levels. Every row of its number in the facility table needs a Time above 0.
/// - Shower: "m_npcTransform" (where the customer stands), "m_particle" (the water, a ParticleSystem)
///   and "m_cleanInteraction" (its cleaning spot, a CleanInteraction), all required.
///
/// Each fault stops the load with one line naming the file, the JSON path and what is wrong.
void RegisterShowerComponents(engine::ComponentRegistry& registry);
