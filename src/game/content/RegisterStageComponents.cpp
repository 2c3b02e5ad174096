/*
 * Fills the stage, its facilities and the payment zones from layout content, and stops the load
 * when layout and design tables disagree. ReadFacility is the common first step of the facility
 * kinds; their readers add keys and checks of their own on top. Numbers and levels are compared
 * with the tables during reading, so the DataManager must come earlier in the layout. Checks that
 * follow object references are deferred, and rely on those references having been filled by then.
 */
#include "game/content/RegisterStageComponents.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/EnumNames.h"
#include "engine/content/LoadContext.h"
#include "engine/nav/GraphUpdateScene.h"
#include "engine/ui/Text.h"
#include "engine/visual/SpriteRenderer.h"
#include "game/core/GameEnumNames.h"
#include "game/data/DataManager.h"
#include "game/money/MoneyStack.h"
#include "game/people/NPCManager.h"
#include "game/people/PlayerController.h"
#include "game/presentation/Tween.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/stage/Facility.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Facility_Locker.h"
#include "game/stage/Locker.h"
#include "game/stage/Pay.h"
#include "game/stage/Stage.h"

using engine::ContentError;
using engine::ContentKeys;
using engine::JsonReader;
using engine::LoadContext;

namespace {

/// The design tables as read so far (DataManager reads them with its own component, which the stage
/// layout places before the stage).
const DataManager* Tables(const LoadContext& ctx) {
    // Gives nullptr while no DataManager has been read. ReadFacility and ReadStage turn that into
    // a load error, whereas RequirePositiveTimes just returns.
    return ctx.GetScene().FindObjectOfType<DataManager>();
}

// A negative lv matches whatever level the row has. With a single row for facility 3, level 2, the
// call (3, -1) is true, (3, 2) is true and (3, 1) is false.
bool HasFacilityRow(const DataManager& tables, int no, int lv) {
    for (const FacilityInfo& row : tables.FacilityTable().Data)
        if (row.FacilityNo == no && (lv < 0 || row.Lv == lv)) return true;
    return false;
}

// Fills one upgrade record. The references are written into `e` later, so the record must not move
// after this call; ReadFacility therefore sizes the vector before reading the first one.
void ReadRecord(FacilityUpgradeEffect& e, const JsonReader& r, LoadContext& ctx) {
    // Records are nested objects and get no ContentKeys, so they refuse unknown keys by this list.
    // A new field has to be added here as well as read below.
    r.OnlyKeys(
        {"Lv", "OpenObject", "Pay", "UnlockTweens", "FacilityObjects", "Guos", "DirtyObjects", "Effects"});
    r.Read("Lv", e.Lv);
    if (e.Lv < 1) r.Fail("Lv", "levels start at 1");
    if (!r.Has("OpenObject")) r.Fail("OpenObject", "every level needs the object the camera visits");
    ctx.RefObject(r, "OpenObject", e.OpenObject);
    if (r.Has("Pay")) ctx.Ref(r, "Pay", e.Pay);
    if (r.Has("UnlockTweens")) ctx.RefList(r, "UnlockTweens", e.UnlockTweens);
    if (r.Has("FacilityObjects")) ctx.RefObjectList(r, "FacilityObjects", e.FacilityObjects);
    if (r.Has("Guos")) ctx.RefList(r, "Guos", e.Guos);
    if (r.Has("DirtyObjects")) ctx.RefObjectList(r, "DirtyObjects", e.DirtyObjects);
    if (r.Has("Effects")) ctx.RefObjectList(r, "Effects", e.Effects);
}

} // namespace

// Reads the shared facility keys, then compares number and levels with the table, then defers the
// checks on objects. Derived readers call it before their own checks, because those match rows by
// m_facilityNo. The deferred callbacks keep a pointer to `f`, which has to stay in place until
// they have run.
void ReadFacility(Facility& f, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    r.Read(key("m_facilityNo"), f.m_facilityNo);
    // Checked only when the key is present, so a left-out ratio keeps the field's default. The
    // negated range test also refuses NaN.
    if (r.Optional(key("m_emojiRatio"), f.m_emojiRatio) && !(f.m_emojiRatio >= 0 && f.m_emojiRatio <= 1))
        r.Fail("m_emojiRatio", "must lie between 0 and 1");
    if (r.Has(key("m_exitEmojis"))) {
        JsonReader list = r.Child("m_exitEmojis");
        list.ExpectArray();
        f.m_exitEmojis.assign(list.Size(), EffectType::None);
        for (std::size_t i = 0; i < list.Size(); ++i) {
            engine::ReadEnum(list.At(i), f.m_exitEmojis[i]);
            // Relies on the order of EffectType: values from Emoji_Common upward pass as emojis.
            // An effect of another kind placed after it in the enum would be accepted here.
            if (f.m_exitEmojis[i] < EffectType::Emoji_Common) list.At(i).Fail("not an emoji");
        }
    }
    if (r.Has(key("m_watingLineController"))) ctx.Ref(r, "m_watingLineController", f.m_watingLineController);
    if (r.Has(key("m_cleanInteractions"))) {
        // The content names objects but the field holds components, so the objects are collected
        // in a list first. The shared pointer keeps that list alive after this function returns,
        // until the callback has read it.
        auto spots = std::make_shared<std::vector<engine::GameObject*>>();
        ctx.RefObjectList(r, "m_cleanInteractions", *spots);
        Facility* facility = &f;
        const std::string file = r.File(), where = r.PathOf("m_cleanInteractions");
        ctx.Defer([facility, spots, file, where] {
            // Cleared so that the field ends up with just the listed spots, in the order of the
            // content.
            facility->m_cleanInteractions.clear();
            for (std::size_t i = 0; i < spots->size(); ++i) {
                CleanInteraction* spot = (*spots)[i]->GetComponent<CleanInteraction>();
                if (!spot)
                    throw ContentError(file, where + "/" + std::to_string(i),
                                       "the object \"" + (*spots)[i]->Name() + "\" has no CleanInteraction");
                facility->m_cleanInteractions.push_back(spot);
            }
        });
    }
    if (r.Has(key("m_facilityUpgradeEffects"))) {
        JsonReader list = r.Child("m_facilityUpgradeEffects");
        list.ExpectArray();
        // Sized first: the references below point into the records.
        f.m_facilityUpgradeEffects.resize(list.Size());
        for (std::size_t i = 0; i < list.Size(); ++i)
            ReadRecord(f.m_facilityUpgradeEffects[i], list.At(i), ctx);
    }

    const DataManager* tables = Tables(ctx);
    if (!tables) r.Fail("the layout places no DataManager before its facilities");
    // First the number alone, at whatever level, so that a wrong number is reported as such and
    // not as a missing level.
    if (!HasFacilityRow(*tables, f.m_facilityNo, -1))
        r.Fail("m_facilityNo", "facility " + std::to_string(f.m_facilityNo) + " is not in " +
                                   DataManager::kFacilityTableFile);
    // Each record needs a row of its own level. If the table holds levels 1 and 2 of facility 4, a
    // third record with Lv 3 fails at "m_facilityUpgradeEffects/2/Lv", the index counting from 0.
    for (std::size_t i = 0; i < f.m_facilityUpgradeEffects.size(); ++i) {
        const int lv = f.m_facilityUpgradeEffects[i].Lv;
        if (!HasFacilityRow(*tables, f.m_facilityNo, lv))
            r.Fail("m_facilityUpgradeEffects/" + std::to_string(i) + "/Lv",
                   "level " + std::to_string(lv) + " of facility " + std::to_string(f.m_facilityNo) +
                       " has no price row in " + DataManager::kFacilityTableFile);
    }
    // Once the objects exist: what a level shows starts hidden.
    Facility* facility = &f;
    const std::string file = r.File(), where = r.PathOf("m_facilityUpgradeEffects");
    // Deferred because OpenObject is a reference and the target's active flag can be judged only
    // once that object has been read. A null reference is passed over here.
    ctx.Defer([facility, file, where] {
        for (std::size_t i = 0; i < facility->m_facilityUpgradeEffects.size(); ++i) {
            const engine::GameObject* open = facility->m_facilityUpgradeEffects[i].OpenObject;
            if (open && open->ActiveSelf())
                throw ContentError(file, where + "/" + std::to_string(i) + "/OpenObject",
                                   "\"" + open->Name() + "\" must start hidden (\"active\": false)");
        }
    });
}

namespace {

/// A member that must be there.
void Required(const JsonReader& r, std::string_view key, const char* what) {
    // Takes the name without noting it as accepted; callers wrap it in key() for that, so the
    // later Ref can use the bare name.
    if (!r.Has(key)) r.Fail(key, std::string("is missing: ") + what);
}

} // namespace

/// A kind that times every customer by its level's row (the counter's service, the lockers' change):
/// each row of its number in the facility table needs a Time above 0.
void RequirePositiveTimes(const Facility& f, const JsonReader& r, LoadContext& ctx, const char* what) {
    const DataManager* tables = Tables(ctx);
    if (!tables) return; // refused by the Facility fields already
    const std::vector<FacilityInfo>& rows = tables->FacilityTable().Data;
    // Written as !(Time > 0), which refuses NaN as well as 0 and negative times. Rows of other
    // facilities are ignored, and the first bad row ends the load. Its number is given from 1, so
    // i = 0 is reported as "row 1".
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].FacilityNo == f.m_facilityNo && !(rows[i].Time > 0)) {
            const std::string file =
                (std::filesystem::path(ctx.File()).parent_path() / DataManager::kFacilityTableFile).string();
            throw ContentError(file,
                               "row " + std::to_string(i + 1) + " of " + std::to_string(rows.size()) +
                                   ", field \"Time\"",
                               std::string(what) + " of facility " + std::to_string(f.m_facilityNo) +
                                   " level " + std::to_string(rows[i].Lv) + " must be greater than 0 (" +
                                   r.File() + ": " + r.Path() + ")");
        }
}

namespace {

// Tightens what ReadFacility leaves optional: the line must be given. The facility part must run
// first, since RequirePositiveTimes at the end looks up rows by the number it sets.
void ReadCounter(Facility_Counter& c, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadFacility(c, r, ctx, key);
    if (!r.Has("m_watingLineController")) r.Fail("m_watingLineController", "is missing: the counter's line");
    Required(r, key("m_moneyStack"), "the counter's money pile (a MoneyStack)");
    ctx.Ref(r, "m_moneyStack", c.m_moneyStack);
    Required(r, key("m_locker"), "the locker room (a Facility_Locker) whose dirt stops the counter");
    // The reference is filled into a pointer of its own, which has to outlive this call. The
    // shared holder does that, and the callback copies the result into the counter afterwards.
    auto room = std::make_shared<Facility_Locker*>(nullptr);
    ctx.Ref(r, "m_locker", *room);
    Facility_Counter* counter = &c;
    ctx.Defer([counter, room] { counter->m_locker = *room; });
    Required(r, key("m_npcTransform"), "the serving person's spot");
    ctx.RefTransform(r, "m_npcTransform", c.m_npcTransform);
    RequirePositiveTimes(c, r, ctx, "the service time");
}

// Has no keys beyond the facility's, but demands the line and a positive time. What counts as a
// locker follows from the FacilityObjects of the upgrade records.
void ReadLockerRoom(Facility_Locker& l, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadFacility(l, r, ctx, key);
    if (!r.Has("m_watingLineController"))
        r.Fail("m_watingLineController", "is missing: the locker room's line");
    RequirePositiveTimes(l, r, ctx, "the change time");
    // The lockers are the objects its levels bring.
    Facility_Locker* room = &l;
    const std::string file = r.File(), where = r.PathOf("m_facilityUpgradeEffects");
    // Runs late because the FacilityObjects are references. The error path carries both indices:
    // the second object of the first record gives ".../0/FacilityObjects/1".
    ctx.Defer([room, file, where] {
        const std::vector<FacilityUpgradeEffect>& records = room->UpgradeEffects();
        for (std::size_t i = 0; i < records.size(); ++i)
            for (std::size_t j = 0; j < records[i].FacilityObjects.size(); ++j)
                if (!records[i].FacilityObjects[j]->GetComponent<Locker>())
                    throw ContentError(
                        file, where + "/" + std::to_string(i) + "/FacilityObjects/" + std::to_string(j),
                        "the object \"" + records[i].FacilityObjects[j]->Name() + "\" is not a Locker");
    });
}

/// The facility numbers the game asks the stage for.
std::set<int> NumbersAskedFor(const DataManager& tables) {
    // Starts with the four facilities named in code, whatever the tables hold. The set drops
    // repeats and keeps the numbers sorted, so the lowest missing number is the one reported.
    std::set<int> numbers = {static_cast<int>(FacilityType::Counter), static_cast<int>(FacilityType::Locker),
                             static_cast<int>(FacilityType::MassageRoom),
                             static_cast<int>(FacilityType::BathRoom)};
    for (const FacilityUnlockInfo& row : tables.FacilityUnlockTable().Data) {
        numbers.insert(row.FacilityNo);
        // A condition or visit of 0 or less names no facility and is skipped. An unlock row for
        // facility 5 with conditions 2 and 0 adds 5 and 2.
        for (int no : {row.UnlockConditionFacilityNo01, row.UnlockConditionFacilityNo02})
            if (no > 0) numbers.insert(no);
    }
    for (const CustomerInfo& row : tables.CustomerTable().Data)
        for (int no : {row.DesignatedAct01, row.DesignatedAct02, row.DesignatedAct03})
            if (no > 0) numbers.insert(no);
    return numbers;
}

// Reads the stage's references and defers three steps in a fixed order: fill the spawn points,
// check that there are some, then compare the placed facilities with the numbers the tables ask
// for.
void ReadStage(Stage& s, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    if (r.Has(key("m_playerController"))) ctx.Ref(r, "m_playerController", s.m_playerController);
    if (r.Has(key("m_facilities"))) ctx.RefList(r, "m_facilities", s.m_facilities);
    if (r.Has(key("m_npcGenerateTransforms"))) {
        auto points = std::make_shared<std::vector<engine::GameObject*>>();
        ctx.RefObjectList(r, "m_npcGenerateTransforms", *points);
        Stage* stage = &s;
        // Has to be deferred ahead of the emptiness check below. With the two swapped, that check
        // would look at a list not yet filled and refuse a correct layout.
        ctx.Defer([stage, points] {
            for (engine::GameObject* o : *points)
                stage->m_npcGenerateTransforms.push_back(&o->GetTransform());
        });
    }
    // Customers come from the spawn points and leave by them.
    {
        Stage* stage = &s;
        engine::Scene* scene = &ctx.GetScene();
        const std::string file = r.File(), where = r.PathOf("m_npcGenerateTransforms");
        ctx.Defer([stage, scene, file, where] {
            // A scene without an NPCManager may leave the spawn points out.
            if (stage->m_npcGenerateTransforms.empty() && scene->FindObjectOfType<NPCManager>())
                throw ContentError(file, where, "customers need at least one spawn point to come and go by");
        });
    }
    const DataManager* tables = Tables(ctx);
    if (!tables) r.Fail("the layout places no DataManager before the stage");
    Stage* stage = &s;
    const std::string file = r.File(), where = r.PathOf("m_facilities");
    // Keeps the DataManager pointer from reading time, so that component must still exist when the
    // callback runs.
    ctx.Defer([stage, tables, file, where] {
        std::set<int> placed;
        // insert() reports false in .second for a number already placed. Facilities numbered 1, 2,
        // 1 therefore fail at index 2, the later of the pair.
        for (std::size_t i = 0; i < stage->m_facilities.size(); ++i)
            if (!placed.insert(stage->m_facilities[i]->FacilityNo()).second)
                throw ContentError(file, where + "/" + std::to_string(i),
                                   "a second facility with the number " +
                                       std::to_string(stage->m_facilities[i]->FacilityNo()));
        // Tested in one direction only: a number asked for must be placed, while a placed facility
        // that no table asks for is accepted.
        for (int no : NumbersAskedFor(*tables))
            if (!placed.count(no))
                throw ContentError(file, where,
                                   "no facility has the number " + std::to_string(no) +
                                       ", which the game asks for (the tables name it)");
    });
}

// The three references are optional, and nothing here checks them against each other or the
// tables.
void ReadPay(Pay& p, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    if (r.Has(key("m_text"))) ctx.Ref(r, "m_text", p.m_text);
    if (r.Has(key("m_fillSprite"))) ctx.Ref(r, "m_fillSprite", p.m_fillSprite);
    if (r.Has(key("m_moneyTarget"))) ctx.RefTransform(r, "m_moneyTarget", p.m_moneyTarget);
}

} // namespace

// The counter and the locker room are registered under names of their own, so that their stricter
// readers run instead of plain ReadFacility.
void RegisterStageComponents(engine::ComponentRegistry& registry) {
    registry.AddKeyed<Stage>("Stage", ReadStage);
    registry.AddKeyed<Facility>("Facility", ReadFacility);
    registry.AddKeyed<Facility_Counter>("Facility_Counter", ReadCounter);
    registry.AddKeyed<Facility_Locker>("Facility_Locker", ReadLockerRoom);
    registry.AddKeyed<Pay>("Pay", ReadPay);
}
