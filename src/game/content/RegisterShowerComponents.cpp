/*
 * Reads shower rooms and the single showers inside them. A room gets its showers from the
 * FacilityObjects of its upgrade levels, not from a list of its own, so a deferred step checks
 * that each of those objects carries a Shower. The showers are read separately, each with its own
 * cleaning spot, standing place and water.
 */
#include "game/content/RegisterShowerComponents.h"

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Transform.h"
#include "engine/visual/ParticleSystem.h"
#include "game/content/RegisterStageComponents.h"
#include "game/queues/CleanInteraction.h"
#include "game/stage/Facility_Shower.h"
#include "game/stage/Shower.h"

using engine::ContentError;
using engine::ContentKeys;
using engine::JsonReader;
using engine::LoadContext;

namespace {

/// A member that must be there.
void Required(const JsonReader& r, std::string_view key, const char* what) {
    if (!r.Has(key)) r.Fail(key, std::string("is missing: ") + what);
}

// ReadFacility fills the common members first, since the checks after it concern the levels and
// times of the same facility.
void ReadShowerRoom(Facility_Shower& f, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadFacility(f, r, ctx, key);
    if (!r.Has("m_watingLineController"))
        r.Fail("m_watingLineController", "is missing: the shower room's line");
    RequirePositiveTimes(f, r, ctx, "the shower time");
    // The shower heads are the objects its levels bring.
    Facility_Shower* room = &f;
    // Copied now, because the deferred step outlives the reader.
    const std::string file = r.File(), where = r.PathOf("m_facilityUpgradeEffects");
    ctx.Defer([room, file, where] {
        const std::vector<FacilityUpgradeEffect>& records = room->UpgradeEffects();
        // Both positions count from 0: a wrong first object of the second level is reported at
        // "/1/FacilityObjects/0" below the levels' path.
        for (std::size_t i = 0; i < records.size(); ++i)
            for (std::size_t j = 0; j < records[i].FacilityObjects.size(); ++j)
                if (!records[i].FacilityObjects[j]->GetComponent<Shower>())
                    throw ContentError(
                        file, where + "/" + std::to_string(i) + "/FacilityObjects/" + std::to_string(j),
                        "the object \"" + records[i].FacilityObjects[j]->Name() + "\" is not a Shower");
    });
}

// Each member is tested for presence before its reference is requested, so the message can say
// what the object is for. None of the three has a default.
void ReadShower(Shower& s, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    Required(r, key("m_cleanInteraction"), "the head's cleaning spot (a CleanInteraction)");
    ctx.Ref(r, "m_cleanInteraction", s.m_cleanInteraction);
    Required(r, key("m_npcTransform"), "where the customer stands under the water");
    ctx.RefTransform(r, "m_npcTransform", s.m_npcTransform);
    Required(r, key("m_particle"), "the falling water (a ParticleSystem)");
    ctx.Ref(r, "m_particle", s.m_particle);
}

} // namespace

// The room and the shower are separate content types, so an object in a level's list needs its own
// "Shower" component to pass the room's check.
void RegisterShowerComponents(engine::ComponentRegistry& registry) {
    registry.AddKeyed<Facility_Shower>("Facility_Shower", ReadShowerRoom);
    registry.AddKeyed<Shower>("Shower", ReadShower);
}
