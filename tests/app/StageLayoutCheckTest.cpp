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
    for (json& o : stage["objects"])
        if (o["name"] == "Stage")
            for (json& f : o["children"][0]["children"])
                if (f["name"] == name) return f;
    throw std::runtime_error("no facility " + name);
}
json& FacilityComponent(json& stage, const std::string& name) {
    return FacilityObject(stage, name)["components"][0];
}
json& StageComponent(json& stage) {
    for (json& o : stage["objects"])
        if (o["name"] == "Stage") return o["components"][0];
    throw std::runtime_error("no stage");
}

struct Case {
    const char* what;
    std::function<void(json&)> edit;
    const char* pathEnd; // the end of the JSON path named
    const char* problem; // part of the message
};

} // namespace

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
             FacilityObject(s, "SpaIce")["children"][0]["children"][0]["children"]
                 .back()["components"][0]["region"] = "Attic";
         },
         "/region", "no region \"Attic\""},
    };
    const std::string source = std::string(BATHHOUSE_SOURCE_DIR) + "/content";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch dir("layout");
        const std::string content = dir.File("content");
        std::filesystem::copy(source, content, std::filesystem::copy_options::recursive);
        json stage = json::parse(ReadFile(content + "/stage.json"));
        c.edit(stage);
        std::ofstream(content + "/stage.json", std::ios::trunc) << stage.dump(1);

        Program p({"--headless", "--frames", "5", "--content", content, "--save-dir", dir.File("save")},
                  dir.File("out.txt"), dir.File("err.txt"));
        EXPECT_EQ(p.Wait(std::chrono::seconds(120)), 1);
        const std::string err = p.Err();
        ASSERT_EQ(Lines(err).size(), 1u) << err;
        const std::string head = "bathhouse: " + content + "/stage.json: /objects/";
        EXPECT_TRUE(err.starts_with(head)) << err;
        const std::size_t pathEnd = err.find(": ", head.size());
        ASSERT_NE(pathEnd, std::string::npos) << err;
        EXPECT_TRUE(err.substr(0, pathEnd).ends_with(c.pathEnd)) << err;
        EXPECT_NE(err.find(c.problem, pathEnd), std::string::npos) << err;
    }
}
