/*
 * Adds the readers of two room kinds and their two bed kinds to the registry. Both rooms go
 * through one template that differs in the bed type it looks for and the word its error uses, and
 * both beds go through one function written for their common base. A room's keys are checked while
 * it is read, but whether its levels bring beds of the right kind is checked in a deferred step,
 * which needs the objects themselves and not just their names.
 */
#include "game/content/RegisterBedComponents.h"

#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Transform.h"
#include "game/content/RegisterStageComponents.h"
#include "game/money/MoneyStack.h"
#include "game/stage/Bath.h"
#include "game/stage/Facility_Bath.h"
#include "game/stage/Facility_Massage.h"
#include "game/stage/Massage.h"
#include "game/ui/UIInteraction.h"

using engine::ContentError;
using engine::ContentKeys;
using engine::JsonReader;
using engine::LoadContext;

namespace {

// Puts the purpose of the key into the fault, so its reader learns what the object is for and not
// just which name is absent.
void Required(const JsonReader& r, std::string_view key, const char* what) {
    if (!r.Has(key)) r.Fail(key, std::string("is missing: ") + what);
}

/// A bed room: the Facility's keys with a required line and pile, a positive treatment time on every
/// row, and beds of kind `BedKind` as the objects its levels bring.
template <class BedKind>
void ReadBedRoom(Facility_Bed& f, const JsonReader& r, LoadContext& ctx, ContentKeys& key, const char* kind) {
    ReadFacility(f, r, ctx, key);
    if (!r.Has("m_watingLineController")) r.Fail("m_watingLineController", "is missing: the room's line");
    Required(r, key("m_moneyStack"), "the room's money pile (a MoneyStack)");
    ctx.Ref(r, "m_moneyStack", f.m_moneyStack);
    RequirePositiveTimes(f, r, ctx, "the treatment time");
    // The deferred step runs after this reader has returned, so it takes copies of the file name
    // and path instead of holding on to `r`. `kind` is captured as a bare pointer and must outlive
    // the step; both callers pass a string literal.
    Facility_Bed* room = &f;
    const std::string file = r.File(), where = r.PathOf("m_facilityUpgradeEffects");
    ctx.Defer([room, file, where, kind] {
        // A wrong object is reported by its place: the second object of the first record gives a
        // path ending in "/0/FacilityObjects/1". A record without objects passes.
        const std::vector<FacilityUpgradeEffect>& records = room->UpgradeEffects();
        for (std::size_t i = 0; i < records.size(); ++i)
            for (std::size_t j = 0; j < records[i].FacilityObjects.size(); ++j)
                if (!records[i].FacilityObjects[j]->GetComponent<BedKind>())
                    throw ContentError(
                        file, where + "/" + std::to_string(i) + "/FacilityObjects/" + std::to_string(j),
                        "the object \"" + records[i].FacilityObjects[j]->Name() + "\" is not a " + kind);
    });
}

void ReadBed(Bed& b, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    Required(r, key("m_customerDestination"), "where the customer walks to, beside the bed");
    ctx.RefTransform(r, "m_customerDestination", b.m_customerDestination);
    Required(r, key("m_customerTransform"), "where the customer lies on the bed");
    ctx.RefTransform(r, "m_customerTransform", b.m_customerTransform);
    if (r.Has(key("m_interaction"))) ctx.Ref(r, "m_interaction", b.m_interaction);
}

} // namespace

void RegisterBedComponents(engine::ComponentRegistry& registry) {
    registry.AddKeyed<Facility_Massage>(
        "Facility_Massage", [](Facility_Massage& f, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
            ReadBedRoom<Massage>(f, r, ctx, key, "Massage bed");
        });
    registry.AddKeyed<Facility_Bath>("Facility_Bath",
                                     [](Facility_Bath& f, const JsonReader& r, LoadContext& ctx,
                                        ContentKeys& key) { ReadBedRoom<Bath>(f, r, ctx, key, "Bath bed"); });
    // One function serves both kinds because it takes the base `Bed&`.
    registry.AddKeyed<Massage>("Massage", ReadBed);
    registry.AddKeyed<Bath>("Bath", ReadBed);
}
