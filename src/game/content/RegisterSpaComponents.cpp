/*
 * Reads pools and their slots, and refuses values or table rows with which a pool could not run.
 * Numbers are checked as they are read, and slots and seats in deferred steps once the objects
 * exist. The pool's rows in the facility table are checked last, straight away, against the
 * DataManager found in the scene. Such a fault is reported at the table's row, with the pool's
 * place in the content file added.
 */
#include "game/content/RegisterSpaComponents.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Transform.h"
#include "game/content/RegisterStageComponents.h"
#include "game/data/DataManager.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/stage/Facility_Spa.h"
#include "game/stage/Spa.h"

using engine::ContentError;
using engine::ContentKeys;
using engine::GameObject;
using engine::JsonReader;
using engine::LoadContext;

namespace {

void Required(const JsonReader& r, std::string_view key, const char* what) {
    if (!r.Has(key)) r.Fail(key, std::string("is missing: ") + what);
}

/// A slot of the pool named by `key`: the object's own WaitingLineAtFirst (a Spa slot is one), or a plain
/// one given to it.
void RefSlot(const JsonReader& r, LoadContext& ctx, ContentKeys& key, const char* name, const char* what,
             WaitingLineAtFirst*& slot) {
    // The name is tested before the reference is requested, so a missing slot is reported with its
    // purpose in `what`.
    Required(r, key(name), what);
    auto object = std::make_shared<GameObject*>(nullptr);
    ctx.RefObject(r, name, *object);
    // `slot` refers to a member of the pool, so the pool must stay at its address until this step
    // has run. The shared holder keeps the object pointer alive until then.
    ctx.Defer([object, &slot] {
        GameObject& o = **object;
        slot = o.GetComponent<WaitingLineAtFirst>();
        // Added just when none is found, so two members naming the same object end up with the
        // same slot and not with two.
        if (!slot) slot = o.AddComponent<WaitingLineAtFirst>();
    });
}

bool Finite(float v) {
    // False for NaN as well as for both infinities.
    return std::isfinite(v);
}

// Fills the common members first, then the pool's own. The table check at the end uses
// m_facilityNo, so it has to come after ReadFacility.
void ReadPool(Facility_Spa& s, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadFacility(s, r, ctx, key);
    if (!r.Has("m_watingLineController")) r.Fail("m_watingLineController", "is missing: the pool's queue");
    if (r.Has(key("m_cleanObjects"))) ctx.RefObjectList(r, "m_cleanObjects", s.m_cleanObjects);
    RefSlot(r, ctx, key, "m_enterLine", "the slot at the pool's edge where customers step in", s.m_enterLine);
    RefSlot(r, ctx, key, "m_exitLine", "the slot where customers climb out", s.m_exitLine);
    RefSlot(r, ctx, key, "m_exitLine2", "the slot past the exit from which customers walk on", s.m_exitLine2);
    if (r.Has(key("m_seatTime"))) {
        engine::Vector2 range;
        r.Read("m_seatTime", range);
        // Written as the negation of what is wanted, so NaN fails too, since comparisons with it
        // are false. [2, 5] and [3, 3] pass, [5, 2] does not. A finite max also bounds min.
        if (!(range.x >= 0 && range.x <= range.y && Finite(range.y)))
            r.Fail("m_seatTime", "needs [min, max] seconds with 0 <= min <= max");
        s.m_seatTime = {range.x, range.y};
    }
    // 0 leaves the model where it is and passes, as does -0.3; 0.2 is refused. Without the member
    // the default stays and is not tested.
    if (r.Optional(key("m_animatorPosY"), s.m_animatorPosY) &&
        !(Finite(s.m_animatorPosY) && s.m_animatorPosY <= 0))
        r.Fail("m_animatorPosY", "a bather sits lower in the water: 0 or below");
    // Both ends are permitted, and a negative rate is valid.
    if (r.Optional(key("m_temperaturePerSec"), s.m_temperaturePerSec) &&
        !(Finite(s.m_temperaturePerSec) && std::fabs(s.m_temperaturePerSec) <= 1))
        r.Fail("m_temperaturePerSec", "must lie between -1 and 1");

    // Every level brings its own seats; a level without any would let nobody in.
    Facility_Spa* pool = &s;
    const std::string file = r.File(), where = r.PathOf("m_facilityUpgradeEffects");
    ctx.Defer([pool, file, where] {
        const std::vector<FacilityUpgradeEffect>& records = pool->UpgradeEffects();
        // The path uses the record's position and the text its Lv, so a first record with Lv 1
        // reads "/0/FacilityObjects" and "level 1".
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].FacilityObjects.empty())
                throw ContentError(file, where + "/" + std::to_string(i) + "/FacilityObjects",
                                   "level " + std::to_string(records[i].Lv) +
                                       " of the pool needs its seats (the objects customers sit at)");
    });
    // Its rows give the bathing time and how many may bathe at once.
    const DataManager* tables = ctx.GetScene().FindObjectOfType<DataManager>();
    // Without a DataManager at this moment the rows go unchecked. The return leaves the whole
    // function, so a check that does not need the tables belongs above this line.
    if (!tables) return;
    const std::vector<FacilityInfo>& rows = tables->FacilityTable().Data;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].FacilityNo != s.m_facilityNo) continue;
        // Past the next line at least one value is bad, and `time` tells which to report: true
        // means the capacity, false the time. If both are bad, the time is named.
        const bool time = rows[i].Time > 0;
        if (time && rows[i].CustomerCapacity >= 1) continue;
        const std::string table =
            (std::filesystem::path(ctx.File()).parent_path() / DataManager::kFacilityTableFile).string();
        // Rows are counted from 1 for the reader of the message: index 2 of 5 rows gives "row 3 of
        // 5".
        throw ContentError(table,
                           "row " + std::to_string(i + 1) + " of " + std::to_string(rows.size()) +
                               ", field \"" + (time ? "CustomerCapacity" : "Time") + "\"",
                           std::string(time ? "the pool's capacity" : "the bathing time") + " of facility " +
                               std::to_string(s.m_facilityNo) + " level " + std::to_string(rows[i].Lv) +
                               (time ? " must be at least 1 (" : " must be greater than 0 (") + r.File() +
                               ": " + r.Path() + ")");
    }
}

void ReadSpaSlot(Spa& s, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    Required(r, key("m_npcTransform"), "where the customer stands");
    ctx.RefTransform(r, "m_npcTransform", s.m_npcTransform);
    // 0 seconds is valid; a negative, infinite or NaN time is refused.
    if (r.Optional(key("m_maxTime"), s.m_maxTime) && !(Finite(s.m_maxTime) && s.m_maxTime >= 0))
        r.Fail("m_maxTime", "the seconds at the slot: 0 or more");
}

} // namespace

// "Spa" is a single slot and "Facility_Spa" the whole pool; RefSlot accepts an object with the
// former as an entrance or exit.
void RegisterSpaComponents(engine::ComponentRegistry& registry) {
    registry.AddKeyed<Facility_Spa>("Facility_Spa", ReadPool);
    registry.AddKeyed<Spa>("Spa", ReadSpaSlot);
}
