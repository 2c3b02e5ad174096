/*
 * Reads the two facilities where customers sit and checks that their seats match the facility
 * table. ReadSeated does the common work for both rooms on top of ReadFacility, and the sauna adds
 * its money pile and temperature rate. Missing members are refused while reading, whereas cleaning
 * spots and seat numbers are judged in a deferred step, once the referenced objects exist.
 */
#include "game/content/RegisterSaunaComponents.h"

#include <algorithm>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Scene.h"
#include "game/content/RegisterStageComponents.h"
#include "game/data/DataManager.h"
#include "game/money/MoneyStack.h"
#include "game/stage/Facility_FootBath.h"
#include "game/stage/Facility_Sauna.h"

using engine::ContentError;
using engine::ContentKeys;
using engine::JsonReader;
using engine::LoadContext;

namespace {

/// What both rooms read beyond the Facility's keys, and the checks of their layout once every object
/// exists: a line, cleaning spots, and for every level a seat set with room for the level's capacity.
void ReadSeated(Facility_Seated& f, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    // The base reader runs first; the two tests after it make the line and the cleaning spots
    // compulsory for these rooms.
    ReadFacility(f, r, ctx, key);
    if (!r.Has("m_watingLineController"))
        r.Fail("m_watingLineController", "is missing: the line to the seats");
    if (!r.Has("m_cleanInteractions"))
        r.Fail("m_cleanInteractions", "is missing: the cleaning spots that make the room clean again");
    if (r.Has(key("m_cleanObjects"))) ctx.RefObjectList(r, "m_cleanObjects", f.m_cleanObjects);
    RequirePositiveTimes(f, r, ctx, "the sitting time");

    // Looked up while the room is being read and kept for the deferred step. Null is allowed
    // there: the table is then ignored and one seat per level is enough.
    const DataManager* tables = ctx.GetScene().FindObjectOfType<DataManager>();
    Facility_Seated* room = &f;
    // The paths are copied as strings, so the deferred step does not depend on the reader.
    const std::string file = r.File(), spots = r.PathOf("m_cleanInteractions"),
                      records = r.PathOf("m_facilityUpgradeEffects");
    ctx.Defer([room, tables, file, spots, records] {
        // The earlier test proves that the key is present; an empty list gets past it and is
        // caught here.
        if (room->m_cleanInteractions.empty())
            throw ContentError(file, spots, "needs at least one cleaning spot, or the room never gets clean");
        const std::vector<FacilityUpgradeEffect>& levels = room->UpgradeEffects();
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const std::size_t seats = levels[i].FacilityObjects.size();
            // Stays 1 when no row has both this facility's number and this level. If several rows
            // match, the last one counts.
            int capacity = 1;
            if (tables)
                for (const FacilityInfo& row : tables->FacilityTable().Data)
                    if (row.FacilityNo == room->FacilityNo() && row.Lv == levels[i].Lv)
                        capacity = row.CustomerCapacity;
            // A level with 3 seats and a CustomerCapacity of 4 fails, as 3 < 4. A capacity of 0 is
            // raised to 1, so a level without seats fails too. The number in the path is the
            // record's position from 0, while the text gives its Lv.
            if (static_cast<int>(seats) < std::max(capacity, 1))
                throw ContentError(file, records + "/" + std::to_string(i) + "/FacilityObjects",
                                   "level " + std::to_string(levels[i].Lv) + " brings " +
                                       std::to_string(seats) + " seats, fewer than its CustomerCapacity " +
                                       std::to_string(capacity) + " in " + DataManager::kFacilityTableFile);
        }
    });
}

// A money pile is compulsory for the sauna but not for the foot bath, so it is read here and not
// in ReadSeated.
void ReadSauna(Facility_Sauna& s, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadSeated(s, r, ctx, key);
    if (!r.Has(key("m_moneyStack")))
        r.Fail("m_moneyStack", "is missing: the sauna's money pile (a MoneyStack)");
    ctx.Ref(r, "m_moneyStack", s.m_moneyStack);
    r.Optional(key("m_temperaturePerSec"), s.m_temperaturePerSec);
}

} // namespace

void RegisterSaunaComponents(engine::ComponentRegistry& registry) {
    registry.AddKeyed<Facility_Sauna>("Facility_Sauna", ReadSauna);
    // The foot bath has no members beyond the shared ones; the lambda passes it to ReadSeated as
    // its base type.
    registry.AddKeyed<Facility_FootBath>("Facility_FootBath",
                                         [](Facility_FootBath& f, const JsonReader& r, LoadContext& ctx,
                                            ContentKeys& key) { ReadSeated(f, r, ctx, key); });
}
