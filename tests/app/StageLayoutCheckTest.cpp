// Faults of the bath house's layout stop the program at load with one line naming the file, the JSON
// path and what is wrong, and status 1.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "ProgramTestSupport.h"

namespace {

using namespace program_test;
using nlohmann::json;

/// The facility objects of the layout (Stage/Facilities/*), by object name.
json& FacilityObject(json& stage, const std::string& name) {
    // Operator [] hands out references into the document, so an edit through the result changes
    // the JSON that is later written out. The facilities are taken from the first child of the
    // Stage object by position, not by its name.
    for (json& o : stage["objects"])
        if (o["name"] == "Stage")
            for (json& f : o["children"][0]["children"])
                if (f["name"] == name) return f;
    // A name the layout lacks throws, so a renamed facility fails the test here and cannot leave a
    // case running on unedited content.
    throw std::runtime_error("no facility " + name);
}
// The facility's own component is expected first in the object's list; with another component put
// before it, the edits of the cases would land in the wrong place.
json& FacilityComponent(json& stage, const std::string& name) {
    return FacilityObject(stage, name)["components"][0];
}
json& StageComponent(json& stage) {
    for (json& o : stage["objects"])
        if (o["name"] == "Stage") return o["components"][0];
    throw std::runtime_error("no stage");
}
/// The object at `path` ("Managers/NPCManager", "Stage/Facilities/Counter/Line/P1") from the roots.
json& Object(json& stage, const std::string& path) {
    // The walk goes down one name at a time: `list` is the sibling list to search and `found` the
    // match in it. Both point into the document, so nothing is copied.
    json* list = &stage["objects"];
    json* found = nullptr;
    std::size_t from = 0;
    // After the last name `from` is one past the size, which ends the loop. For
    // "Stage/Facilities", 16 characters long, `from` goes 0, 6, 17.
    while (from <= path.size()) {
        // Without another slash find gives npos, which min cuts down to the size of the path, so
        // the last name is taken like those before it.
        const std::size_t slash = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, slash - from);
        found = nullptr;
        // The loop has no break: among siblings of one name the last is taken, whereas
        // FacilityObject returns the first.
        for (json& o : *list)
            if (o["name"] == name) found = &o;
        if (!found) throw std::runtime_error("no object " + path);
        // Goes down only when a name follows. On a JSON object without the key, operator [] would
        // add a null "children", so the object asked for is left as it was.
        if (slash < path.size()) list = &(*found)["children"];
        from = slash + 1;
    }
    return *found;
}
json& Component(json& stage, const std::string& path) {
    return Object(stage, path)["components"][0];
}
const char* const kLocker0 = "Stage/Facilities/LockerRoom/Lv1/Pop/Locker0";
const char* const kShower0 = "Stage/Facilities/ShowerRoom02/Lv2/Pop/Shower0";
// By the clip names and events the cases expect, clip 0 is the one that opens the door and clip 1
// the one that closes it.
json& DoorClip(json& stage, int clip) {
    return Component(stage, std::string(kLocker0) + "/Door")["clips"][clip];
}

// One fault and the message it must cause. `pathEnd` is compared with the end of the text before
// the message's next ": ", so it must not hold that mark itself; for a table it is the quoted
// field name in place of a JSON path.
struct Case {
    const char* what;
    std::function<void(json&)> edit; // edits the JSON of `file`
    const char* pathEnd;             // the end of the JSON path named
    const char* problem;             // part of the message
    const char* file = "stage.json"; // the content file edited and named
};

} // namespace

// Each case copies the source content, edits one file of the copy, runs the real program on it and
// reads its error output. An edit should break one rule alone, since the output must be a single
// line about that rule.
TEST(StageLayoutCheck, EachLayoutFaultIsOneLineNamingFilePathAndProblem) {
    const Case cases[] = {
        {"a facility number the tables lack",
         [](json& s) { FacilityComponent(s, "Counter")["m_facilityNo"] = 1234; }, "/m_facilityNo",
         "facility 1234 is not in tables/TableFacility.json"},
        {"a record whose level has no price row",
         [](json& s) { FacilityComponent(s, "Sauna")["m_facilityUpgradeEffects"][2]["Lv"] = 9; },
         "/m_facilityUpgradeEffects/2/Lv", "level 9 of facility 2013 has no price row"},
        {"a record naming a missing object",
         [](json& s) {
             FacilityComponent(s, "SpaHot")["m_facilityUpgradeEffects"][0]["OpenObject"] = "./Nowhere";
         },
         "/m_facilityUpgradeEffects/0/OpenObject", "Nowhere"},
        {"a shown OpenObject",
         [](json& s) { FacilityObject(s, "LockerRoom")["children"][0]["active"] = true; },
         "/m_facilityUpgradeEffects/0/OpenObject", "must start hidden"},
        {"a facility the game asks for is missing",
         [](json& s) {
             // Takes the bath room off the list and leaves its object in the tree, so the case
             // shows that the numbers are looked up among the facilities listed.
             json& list = StageComponent(s)["m_facilities"];
             for (std::size_t i = 0; i < list.size(); ++i)
                 if (list[i] == "/Stage/Facilities/BathRoom") list.erase(i);
         },
         "/m_facilities", "no facility has the number 3003"},
        {"two facilities with one number",
         [](json& s) { FacilityComponent(s, "BathRoom")["m_facilityNo"] = 3002; }, "/m_facilities/12",
         "a second facility with the number 3002"},
        {"a region the floor plan lacks",
         [](json& s) {
             // Reached by position: the first child of the facility, its first child, and the last
             // child of that. Something added behind it would take the edit instead of the object
             // with the region.
             FacilityObject(s, "SpaIce")["children"][0]["children"][0]["children"]
                 .back()["components"][0]["region"] = "Attic";
         },
         "/region", "no region \"Attic\""},
        {"a line with one point",
         [](json& s) { Component(s, "Stage/Facilities/Counter/Line")["m_lines"] = json::array({"./P0"}); },
         "/m_lines", "a line needs at least two points"},
        {"a line with two points at one place",
         [](json& s) {
             Object(s, "Stage/Facilities/LockerRoom/Line/P1")["position"] =
                 Object(s, "Stage/Facilities/LockerRoom/Line/P0")["position"];
         },
         "/m_lines", "points 0 and 1 lie at one place"},
        {"a line of no slots",
         [](json& s) { Component(s, "Stage/Facilities/Counter/Line")["m_waitingHumanCount"] = 0; },
         "/m_waitingHumanCount", "a line needs at least 1 slot"},
        {"a locker without a standing point", [](json& s) { Component(s, kLocker0).erase("m_npcTransform"); },
         "/m_npcTransform", "is missing"},
        {"a locker without a door", [](json& s) { Component(s, kLocker0).erase("m_animation"); },
         "/m_animation", "is missing"},
        {"a locker without a cleaning spot",
         [](json& s) { Component(s, kLocker0).erase("m_cleanInteraction"); }, "/m_cleanInteraction",
         "is missing"},
        {"a door opening without its event", [](json& s) { DoorClip(s, 0)["events"][0]["name"] = "Open"; },
         "/m_animation", "\"Locker_Open\" firing the event \"DoorOpen\""},
        {"a door closing without its event", [](json& s) { DoorClip(s, 1).erase("events"); }, "/m_animation",
         "\"Locker_Close\" firing the event \"DoorClose\""},
        {"a door without a receiver",
         [](json& s) { Object(s, std::string(kLocker0) + "/Door")["components"].erase(1); }, "/m_animation",
         "needs an AnimationReceiver"},
        {"a level object of the locker room that is no locker",
         [](json& s) {
             // Index 1 is level 2 and entry 2 one of its objects. Bench1 exists in the layout, so
             // the path resolves and it is the kind of object that is refused.
             FacilityComponent(s, "LockerRoom")["m_facilityUpgradeEffects"][1]["FacilityObjects"][2] =
                 "./Lv2/Pop/Bench1";
         },
         "/m_facilityUpgradeEffects/1/FacilityObjects/2", "\"Bench1\" is not a Locker"},
        {"a kiln room without its entrance slot",
         [](json& s) { FacilityComponent(s, "KilnRoom").erase("m_enterLine"); }, "/m_enterLine",
         "is missing: the entrance slot"},
        {"a kiln room whose exit slot is no slot",
         [](json& s) { FacilityComponent(s, "ColdKiln")["m_exitLine"] = "./Seats"; }, "/m_exitLine",
         "has no such component"},
        {"a kiln room with one slot for two",
         [](json& s) { FacilityComponent(s, "KilnRoom")["m_exitLine2"] = "./Exit"; }, "/components/0",
         "three different slots"},
        {"a kiln room without seats",
         [](json& s) { FacilityComponent(s, "ColdKiln")["m_seats"] = json::array(); }, "/m_seats",
         "needs at least one seat"},
        {"a kiln seat listed twice",
         [](json& s) {
             json& seats = FacilityComponent(s, "KilnRoom")["m_seats"];
             seats[1] = seats[0];
         },
         "/m_seats/1", "is listed twice"},
        {"a kiln level admitting more customers than it seats",
         [](json& rows) {
             // The table is a plain array of rows, so the row is found by facility number and
             // level together. 9 customers against 4 seats is reported at the field that sets the
             // number, not at the seats.
             for (json& row : rows)
                 if (row["FacilityNo"] == 3001 && row["Lv"] == 3) row["CustomerCapacity"] = 9;
         },
         "field \"CustomerCapacity\"", "facility 3001 level 3 admits 9 customers but has 4 seats",
         "tables/TableFacility.json"},
        {"a seat without a target",
         [](json& s) {
             Object(s, "Stage/Facilities/Counter/Lv1/Pop/ServeSpot")["components"][1].erase("m_target");
         },
         "/m_target", "is missing"},
        {"a seat serving nothing a seat serves",
         [](json& s) {
             // The player exists, so the reference resolves and the case is refused for what the
             // target lacks. The leading slash starts the path at the roots.
             Object(s, "Stage/Facilities/Counter/Lv1/Pop/ServeSpot")["components"][1]["m_target"] = "/Player";
         },
         "/m_target", "has no WorkerLine, DirtyObject or Facility_Interaction"},
        {"a cleaning spot whose target is not dirt",
         [](json& s) {
             Object(s, std::string(kLocker0) + "/Clean")["components"][1]["m_target"] = "../Stand";
         },
         "/m_target", "\"Stand\" has no DirtyObject"},
        {"a counter without its pile", [](json& s) { FacilityComponent(s, "Counter").erase("m_moneyStack"); },
         "/m_moneyStack", "is missing"},
        {"a counter watching a room that is no locker room",
         [](json& s) { FacilityComponent(s, "Counter")["m_locker"] = "/Stage/Facilities/ShowerRoom01"; },
         "/m_locker", "has no such component"},
        {"a staff post hiring a customer",
         [](json& s) { FacilityComponent(s, "CounterAI")["m_npcType"] = "Customer"; }, "/m_npcType",
         "a staff post hires a Cashier, Massage, Scrub or Cleaner"},
        {"a staff post without a home spot",
         [](json& s) { FacilityComponent(s, "CleanAI02").erase("m_watingLineController"); },
         "/m_watingLineController", "the worker's home spot"},
        {"a staff role without a template",
         [](json& s) { Component(s, "Managers/NPCManager").erase("m_cleaner"); }, "/m_npcType",
         "the NPCManager has no template for the role Cleaner"},
        {"a worker template without a worker",
         [](json& s) { Component(s, "Managers/NPCManager")["m_scrub"] = "@Celebration"; }, "/m_npcType",
         "the Scrub template \"Celebration\" has no WorkerController"},
        {"a staff seat that is no seat",
         [](json& s) {
             FacilityComponent(s, "CounterAI")["m_workerSeats"][0] = "/Stage/Facilities/Counter/Line";
         },
         "/m_workerSeats/0", "has no such component"},
        {"a worker without a path agent",
         [](json& t) {
             // The template loses two things: the m_ai field of component 0, then the component at
             // index 2. The message names component 0, which is still there and needs the missing
             // parts; erasing index 2 does not move it.
             json& parts = t["templates"]["Worker_Cleaner"]["components"];
             parts[0].erase("m_ai");
             parts.erase(parts.begin() + 2);
         },
         "/components/0", "needs a NavAgent and a NavSeeker", "templates.json"},
        {"a staff post whose worker does not walk",
         [](json& rows) {
             for (json& row : rows)
                 if (row["FacilityNo"] == 4003 && row["Lv"] == 2) row["MoveSpeed"] = 0;
         },
         "field \"MoveSpeed\"", "the worker of staff post 4003 level 2 must walk faster than 0",
         "tables/TableFacility.json"},
        {"a customer template without a customer",
         [](json& s) { Component(s, "Managers/NPCManager")["m_customer"] = "@Celebration"; }, "/m_customer",
         "\"Celebration\" has no CustomerController"},
        {"a hot skin without its tint",
         [](json& s) { Component(s, "Managers/NPCManager")["m_hotSkinMats"][1].erase("floats"); },
         "/m_hotSkinMats/1", "\"_VerticalFogThreshold\""},
        {"no spawn points", [](json& s) { StageComponent(s)["m_npcGenerateTransforms"] = json::array(); },
         "/m_npcGenerateTransforms", "customers need at least one spawn point"},
        {"no skirts to wear",
         [](json& s) { Component(s, "Managers/ClothManager")["m_skirtMaterials"] = json::array(); },
         "/m_skirtMaterials", "needs at least one material"},
        // The counter stands at the origin; its level 1 at z 3. x 15 is the locker room's extension,
        // which the locker room's third level opens.
        {"a seat in a wing its level does not open",
         [](json& s) {
             // Positions are local to the parent. Under a level at z 3, z -2 comes to z 1 if Pop
             // adds no shift, and x 15 is in the extension. The expected path is made of child
             // indexes: Stage is root 2, then come Facilities, Counter, Lv1, Pop and ServeSpot as
             // child 5, so an object inserted before one of them changes it.
             Object(s, "Stage/Facilities/Counter/Lv1/Pop/ServeSpot")["position"] = json::array({15, 0, -2});
         },
         "/objects/2/children/0/children/0/children/0/children/0/children/5",
         "the seat \"ServeSpot\" stands on LockerExtension (tag 2), which the player may not walk once "
         "facility 1000 level 1 is bought (walkable then: Ground (tag 0))"},
        {"a money pile off the floor",
         [](json& s) {
             Object(s, "Stage/Facilities/Counter/Lv1/Pop/MoneyPile")["position"] = json::array({100, 0, 0});
         },
         "/objects/2/children/0/children/0/children/0/children/0/children/4",
         "the money pile \"MoneyPile\" stands off the floor"},
        {"a payment zone in a wing not open while its level is on sale",
         [](json& s) {
             // A zone has to be reached before its level is bought, so the message speaks of the
             // floor open while level 2 is on sale, where the seat's speaks of the floor after the
             // purchase. Pay_Lv2 hangs directly under the counter at the origin, so no level's z
             // is added here.
             Object(s, "Stage/Facilities/Counter/Pay_Lv2")["position"] = json::array({15, 0, 1});
         },
         "/objects/2/children/0/children/0/children/4",
         "the payment zone \"Pay_Lv2\" stands on LockerExtension (tag 2), which the player may not walk "
         "while "
         "facility 1000 level 2 is on sale"},
        {"a cleaning spot in a wing its level does not open",
         [](json& s) {
             // Local to Locker0, which is why x has to be 37 and not 15 to land in the same
             // extension.
             Object(s, std::string(kLocker0) + "/Clean")["position"] = json::array({37, 0, -0.9});
         },
         "/objects/2/children/0/children/1/children/0/children/0/children/0/children/3",
         "the cleaning spot \"Clean\" stands on LockerExtension (tag 2), which the player may not walk once "
         "facility 1001 level 1 is bought"},
        {"a cleaning spot no hired cleaner is sent to",
         [](json& s) {
             // The first seat on this post's list is the one at Locker0's cleaning spot, as the
             // expected path is the same as in the case above. The spot itself stays; what it
             // loses is the post that would send a cleaner there.
             json& seats = FacilityComponent(s, "CleanAI01")["m_workerSeats"];
             seats.erase(seats.begin());
         },
         "/objects/2/children/0/children/1/children/0/children/0/children/0/children/3",
         "the cleaning spot \"Clean\" is on no cleaner post's m_workerSeats"},
        {"no cleaning time", [](json& t) { t["CleanTime"] = 0; }, "/CleanTime", "must be greater than 0",
         "tuning.json"},
        {"a customer without hair",
         [](json& t) { t["templates"]["Customer"]["components"][0]["m_manHairs"] = json::array(); },
         "/m_manHairs", "needs at least one hair style", "templates.json"},
        {"a counter that serves in no time",
         [](json& rows) {
             // The one column Time is named by facility: service for 1000, change for 1001, shower
             // for 2002, sitting for 2013 and treatment for 3003. The message must use the word
             // for the facility at hand.
             for (json& row : rows)
                 if (row["FacilityNo"] == 1000 && row["Lv"] == 2) row["Time"] = 0;
         },
         "field \"Time\"", "the service time of facility 1000 level 2 must be greater than 0",
         "tables/TableFacility.json"},
        {"lockers that change in no time",
         [](json& rows) {
             for (json& row : rows)
                 if (row["FacilityNo"] == 1001 && row["Lv"] == 1) row["Time"] = 0;
         },
         "field \"Time\"", "the change time of facility 1001 level 1 must be greater than 0",
         "tables/TableFacility.json"},
        {"showers that run for no time",
         [](json& rows) {
             for (json& row : rows)
                 if (row["FacilityNo"] == 2002 && row["Lv"] == 3) row["Time"] = 0;
         },
         "field \"Time\"", "the shower time of facility 2002 level 3 must be greater than 0",
         "tables/TableFacility.json"},
        {"a level object of a shower room that is no shower head",
         [](json& s) {
             FacilityComponent(s, "ShowerRoom01")["m_facilityUpgradeEffects"][0]["FacilityObjects"][1] =
                 "./Lv1/Pop/Pipe1";
         },
         "/m_facilityUpgradeEffects/0/FacilityObjects/1", "\"Pipe1\" is not a Shower"},
        {"a shower head without water", [](json& s) { Component(s, kShower0).erase("m_particle"); },
         "/m_particle", "is missing: the falling water"},
        {"a shower head whose water is no particle system",
         [](json& s) { Component(s, kShower0)["m_particle"] = "./Stand"; }, "/m_particle",
         "has no such component"},
        {"a shower head without a standing point",
         [](json& s) { Component(s, kShower0).erase("m_npcTransform"); }, "/m_npcTransform", "is missing"},
        {"a shower head without a cleaning spot",
         [](json& s) { Component(s, kShower0).erase("m_cleanInteraction"); }, "/m_cleanInteraction",
         "is missing"},
        {"a sauna without cleaning spots",
         [](json& s) { FacilityComponent(s, "Sauna")["m_cleanInteractions"] = json::array(); },
         "/m_cleanInteractions", "needs at least one cleaning spot"},
        {"a foot bath without a line",
         [](json& s) { FacilityComponent(s, "FootBath").erase("m_watingLineController"); },
         "/m_watingLineController", "is missing: the line to the seats"},
        {"a foot bath level with fewer seats than customers",
         [](json& s) {
             // The three entries are seats of level 1, so the message is about their number and
             // not about one of them: 3 seats for a capacity of 4. It counts the list of level 3
             // itself.
             FacilityComponent(s, "FootBath")["m_facilityUpgradeEffects"][2]["FacilityObjects"] =
                 json::array({"./Lv1/Pop/Seat1_0", "./Lv1/Pop/Seat1_1", "./Lv1/Pop/Seat1_2"});
         },
         "/m_facilityUpgradeEffects/2/FacilityObjects",
         "level 3 brings 3 seats, fewer than its CustomerCapacity 4"},
        {"a sauna without its money pile",
         [](json& s) { FacilityComponent(s, "Sauna").erase("m_moneyStack"); }, "/m_moneyStack",
         "is missing: the sauna's money pile"},
        {"a sauna whose customers sit no time",
         [](json& rows) {
             for (json& row : rows)
                 if (row["FacilityNo"] == 2013 && row["Lv"] == 2) row["Time"] = 0;
         },
         "field \"Time\"", "the sitting time of facility 2013 level 2 must be greater than 0",
         "tables/TableFacility.json"},
        {"a bed without its lying point",
         [](json& s) {
             Component(s, "Stage/Facilities/MassageRoom/Lv1/Pop/MassageBed1").erase("m_customerTransform");
         },
         "/m_customerTransform", "is missing"},
        {"a bed without the customer's destination",
         [](json& s) {
             Component(s, "Stage/Facilities/BathRoom/Lv2/Pop/BathBed2").erase("m_customerDestination");
         },
         "/m_customerDestination", "is missing"},
        {"a massage room bringing a scrub bed",
         [](json& s) {
             // The bed belongs to another facility, hence the path from the root. It is a bed, yet
             // one of the scrub bath, so the check has to look at the kind of bed too.
             FacilityComponent(s, "MassageRoom")["m_facilityUpgradeEffects"][1]["FacilityObjects"][0] =
                 "/Stage/Facilities/BathRoom/Lv2/Pop/BathBed2";
         },
         "/m_facilityUpgradeEffects/1/FacilityObjects/0", "\"BathBed2\" is not a Massage bed"},
        {"a scrub bath without its pile",
         [](json& s) { FacilityComponent(s, "BathRoom").erase("m_moneyStack"); }, "/m_moneyStack",
         "is missing"},
        {"beds that treat in no time",
         [](json& rows) {
             for (json& row : rows)
                 if (row["FacilityNo"] == 3003 && row["Lv"] == 2) row["Time"] = 0;
         },
         "field \"Time\"", "the treatment time of facility 3003 level 2 must be greater than 0",
         "tables/TableFacility.json"},
        {"a pool without its entrance", [](json& s) { FacilityComponent(s, "SpaHot").erase("m_enterLine"); },
         "/m_enterLine", "is missing"},
        {"a pool whose seat time runs backwards",
         [](json& s) {
             // The pair is min and max: 6 above 3 breaks min <= max, though neither number is
             // negative.
             FacilityComponent(s, "SpaIce")["m_seatTime"] = json::array({6, 3});
         },
         "/m_seatTime", "0 <= min <= max"},
        {"a pool raising its bathers",
         [](json& s) { FacilityComponent(s, "SpaHot")["m_animatorPosY"] = 0.5; }, "/m_animatorPosY",
         "0 or below"},
        {"a pool level without seats",
         [](json& s) {
             FacilityComponent(s, "ThirdPool")["m_facilityUpgradeEffects"][1].erase("FacilityObjects");
         },
         "/m_facilityUpgradeEffects/1/FacilityObjects", "level 2 of the pool needs its seats"},
        {"a pool that holds nobody",
         [](json& rows) {
             for (json& row : rows)
                 if (row["FacilityNo"] == 2012 && row["Lv"] == 2) row["CustomerCapacity"] = 0;
         },
         "field \"CustomerCapacity\"", "the pool's capacity of facility 2012 level 2 must be at least 1",
         "tables/TableFacility.json"},
    };
    const std::string source = std::string(BATHHOUSE_SOURCE_DIR) + "/content";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch dir("layout");
        const std::string content = dir.File("content");
        std::filesystem::copy(source, content, std::filesystem::copy_options::recursive);
        const std::string file = content + "/" + c.file;
        json doc = json::parse(ReadFile(file));
        c.edit(doc);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program reads it.
        std::ofstream(file, std::ios::trunc) << doc.dump(1);

        // Five frames bound the run: if a fault got past the check, the program would stop soon by
        // itself and not run until the wait ends.
        Program p({"--headless", "--frames", "5", "--content", content, "--save-dir", dir.File("save")},
                  dir.File("out.txt"), dir.File("err.txt"));
        EXPECT_EQ(p.Wait(std::chrono::seconds(120)), 1);
        const std::string err = p.Err();
        // An ASSERT leaves the test function, so a case with no line or with several also ends the
        // cases after it; the EXPECTs below let them go on.
        ASSERT_EQ(Lines(err).size(), 1u) << err;
        // In stage.json the path starts at the list of roots, so that is part of the head; for the
        // table, template and tuning files the head stops after the file name.
        const std::string head =
            "bathhouse: " + file + ": " + (std::string(c.file) == "stage.json" ? "/objects/" : "");
        EXPECT_TRUE(err.starts_with(head)) << err;
        // The search starts behind the head, which has the mark ": " in it already. In
        // "stage.json: /objects/2/.../m_facilityNo: facility 1234 ..." it stops right after
        // m_facilityNo.
        const std::size_t pathEnd = err.find(": ", head.size());
        ASSERT_NE(pathEnd, std::string::npos) << err;
        EXPECT_TRUE(err.substr(0, pathEnd).ends_with(c.pathEnd)) << err;
        // Looked for from the end of the path on, so words in the file name or path cannot pass
        // for the message.
        EXPECT_NE(err.find(c.problem, pathEnd), std::string::npos) << err;
    }
}
