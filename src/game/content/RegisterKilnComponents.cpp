/*
 * Registers the readers of the two kiln rooms and of the slots at their doors. One function reads
 * both rooms: it checks for the required keys and requests the references at once, then leaves a
 * deferred step to do what needs the resolved objects. That step turns the seat objects into
 * transforms, refuses repeated seats or slots, and compares the room's seats with the capacities
 * in the facility table.
 */
#include "game/content/RegisterKilnComponents.h"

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
#include "game/stage/Facility_ColdKiln.h"
#include "game/stage/Facility_Gama.h"

using engine::ContentError;
using engine::ContentKeys;
using engine::GameObject;
using engine::JsonReader;
using engine::LoadContext;

namespace {

// The fault carries `what`, so it tells which part of the room is lacking as well as the key.
void Required(const JsonReader& r, std::string_view key, const char* what) {
    if (!r.Has(key)) r.Fail(key, std::string("is missing: ") + what);
}

// Also reads Facility_ColdKiln through its base, so a key or check added here applies to both
// rooms.
void ReadGama(Facility_Gama& g, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadFacility(g, r, ctx, key);
    if (!r.Has("m_watingLineController")) r.Fail("m_watingLineController", "is missing: the room's queue");
    Required(r, key("m_enterLine"), "the entrance slot at the door (a WaitingLineAtFirst)");
    ctx.Ref(r, "m_enterLine", g.m_enterLine);
    Required(r, key("m_exitLine"), "the exit slot inside the door (a WaitingLineAtFirst)");
    ctx.Ref(r, "m_exitLine", g.m_exitLine);
    Required(r, key("m_exitLine2"), "the slot outside the door (a WaitingLineAtFirst)");
    ctx.Ref(r, "m_exitLine2", g.m_exitLine2);
    Required(r, key("m_seats"), "the room's seats");
    // The list is shared because it has to outlive this function: the references are requested
    // into it here, and the deferred step reads them from it. The room itself stores transforms,
    // not objects, so its own member cannot serve as the target.
    auto seats = std::make_shared<std::vector<GameObject*>>();
    ctx.RefObjectList(r, "m_seats", *seats);
    // The number of entries is known right after the request, so an empty list can be refused here
    // without waiting for the objects.
    if (seats->empty()) r.Fail("m_seats", "a kiln room needs at least one seat");

    // The table's capacity of every level must fit the seats: an admitted customer always finds one.
    const DataManager* tables = ctx.GetScene().FindObjectOfType<DataManager>();
    // Used for the message alone; the rows themselves come from the DataManager. The path is built
    // from the folder of the content file being read.
    const std::string tableFile =
        (std::filesystem::path(ctx.File()).parent_path() / DataManager::kFacilityTableFile).string();
    Facility_Gama* room = &g;
    const std::string file = r.File(), seatsPath = r.PathOf("m_seats"), slotsPath = r.Path();
    ctx.Defer([room, seats, tables, tableFile, file, seatsPath, slotsPath] {
        // Emptied first so that the member ends up with exactly the listed seats, in the order of
        // the list.
        room->m_seats.clear();
        for (std::size_t i = 0; i < seats->size(); ++i) {
            // Compares each seat with those before it, so the fault names the repeat and not the
            // first mention: for A, B, A it points at "/2".
            for (std::size_t j = 0; j < i; ++j)
                if ((*seats)[j] == (*seats)[i])
                    throw ContentError(file, seatsPath + "/" + std::to_string(i),
                                       "the seat \"" + (*seats)[i]->Name() + "\" is listed twice");
            room->m_seats.push_back(&(*seats)[i]->GetTransform());
        }
        // The pointers are compared here because the references are not yet settled while the room
        // is read. The loops visit the pairs (1,0), (2,0) and (2,1).
        const WaitingLineAtFirst* slots[] = {room->m_enterLine, room->m_exitLine, room->m_exitLine2};
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < a; ++b)
                if (slots[a] == slots[b])
                    throw ContentError(
                        file, slotsPath,
                        "m_enterLine, m_exitLine and m_exitLine2 must be three different slots");
        // The DataManager was looked up while the room was read, so without one in the scene at
        // that moment the capacity check is skipped.
        if (!tables) return;
        const std::vector<FacilityInfo>& rows = tables->FacilityTable().Data;
        // Goes through the rows of this facility's number, one per level. With 4 seats a capacity
        // of 4 passes and 5 is refused; the message counts rows from 1, so index 0 is "row 1".
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].FacilityNo == room->m_facilityNo &&
                rows[i].CustomerCapacity > static_cast<int>(room->m_seats.size()))
                throw ContentError(tableFile,
                                   "row " + std::to_string(i + 1) + " of " + std::to_string(rows.size()) +
                                       ", field \"CustomerCapacity\"",
                                   "facility " + std::to_string(room->m_facilityNo) + " level " +
                                       std::to_string(rows[i].Lv) + " admits " +
                                       std::to_string(rows[i].CustomerCapacity) + " customers but has " +
                                       std::to_string(room->m_seats.size()) + " seats (" + file + ": " +
                                       seatsPath + ")");
    });
}

} // namespace

void RegisterKilnComponents(engine::ComponentRegistry& registry) {
    // The rooms' entrance and exit slots: plain stations whose times and callbacks the room sets.
    registry.AddKeyed<WaitingLineAtFirst>("WaitingLineAtFirst", nullptr);
    registry.AddKeyed<Facility_Gama>("Facility_Gama", ReadGama);
    registry.AddKeyed<Facility_ColdKiln>("Facility_ColdKiln",
                                         [](Facility_ColdKiln& c, const JsonReader& r, LoadContext& ctx,
                                            ContentKeys& key) { ReadGama(c, r, ctx, key); });
}
