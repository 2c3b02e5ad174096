#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/JsonParser.h"
#include "engine/core/Log.h"
#include "engine/nav/NavFloor.h"

using namespace engine;

namespace {

/// Collects the error lines logged while it lives.
class Errors {
  public:
    Errors() {
        Log::SetConsole(false);
        m_hook = Log::AddHook([this](std::string_view m, std::string_view, LogLevel l) {
            if (l == LogLevel::Error) lines.emplace_back(m);
        });
    }
    ~Errors() {
        Log::RemoveHook(m_hook);
        Log::SetConsole(true);
    }
    std::vector<std::string> lines;

  private:
    int m_hook;
};

const char* kGood = R"({
  "tags": ["Ground", "Spa", "Wing"],
  "agent": {"radius": 0.4, "height": 2.0, "climb": 0.25},
  "cell": {"size": 0.2, "height": 0.1},
  "areas": [{"name": "Hall", "rect": [0, 0, 10, 4]},
            {"name": "Pool", "outline": [[1, 1], [3, 1], [3, 3], [1, 3]], "tag": "Spa", "y": 0}],
  "walls": [{"name": "Wall", "from": [5, 0], "to": [5, 3], "thickness": 0.3}],
  "obstacles": [{"name": "Counter", "rect": [7, 1, 8, 2]}],
  "regions": [{"name": "Wing", "rect": [8, 0, 10, 4]},
              {"name": "Both", "tag": 2, "parts": [{"rect": [0, 0, 1, 1]}, {"rect": [1, 0, 2, 1]}]}],
  "points": {"spawn": [[1, 0, 1], [2, 3]], "player": [[4, 0, 2]]}
})";

} // namespace

TEST(NavFloor, ReadsEveryPart) {
    Errors errors;
    NavFloor f;
    ASSERT_TRUE(NavFloor::FromJson(nlohmann::json::parse(kGood), "stage.json", f));
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(f.tagNames.size(), 3u);
    EXPECT_FLOAT_EQ(f.agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(f.agentHeight, 2.0f);
    EXPECT_FLOAT_EQ(f.agentClimb, 0.25f);
    EXPECT_FLOAT_EQ(f.cellSize, 0.2f);
    ASSERT_EQ(f.areas.size(), 2u);
    EXPECT_EQ(f.areas[0].outline.size(), 4u);
    EXPECT_EQ(f.areas[1].tag, 1);
    ASSERT_EQ(f.obstacles.size(), 2u); // the wall and the counter
    EXPECT_EQ(f.obstacles[0].name, "Wall");
    ASSERT_EQ(f.regions.size(), 2u);
    EXPECT_EQ(f.regions[0].tag, 2) << "named after its tag";
    EXPECT_EQ(f.regions[1].parts.size(), 2u);
    ASSERT_NE(f.Points("spawn"), nullptr);
    EXPECT_EQ(f.Points("spawn")->size(), 2u);
    EXPECT_EQ((*f.Points("spawn"))[1], (Vector3{2, 0, 3}));
    EXPECT_EQ(f.Points("nowhere"), nullptr);
}

TEST(NavFloor, FaultsNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"areas": []})", "stage.json: floor.areas: the floor has no area"},
        {R"({"areas": [{"rect": [0, 0, 0, 4]}]})",
         "stage.json: floor.areas[0].rect: max must be greater than min"},
        {R"({"areas": [{"outline": [[0, 0], [4, 0]]}]})",
         "stage.json: floor.areas[0].outline: needs at least 3 points"},
        {R"({"areas": [{"outline": [[0, 0], [4, 0], [1, 1], [4, 4], [0, 4]]}]})",
         "stage.json: floor.areas[0].outline: must be convex"},
        {R"({"areas": [{"outline": [[0, 0], [4, 0], "x"]}]})",
         "stage.json: floor.areas[0].outline[2]: must be a point [x, z]"},
        {R"({"areas": [{"rect": [0, 0, 4, 4], "tag": "Lava"}]})",
         "stage.json: floor.areas[0].tag: unknown tag \"Lava\""},
        {R"({"areas": [{"rect": [0, 0, 4, 4], "tag": 16}]})",
         "stage.json: floor.areas[0].tag: tag 16 is out of range 0..15"},
        {R"({"areas": [{"name": "A"}]})", "stage.json: floor.areas[0]: needs \"outline\""},
        {R"({"agent": {"radius": -1}, "areas": [{"rect": [0, 0, 4, 4]}]})",
         "stage.json: floor.agent.radius: must be greater than 0"},
        {R"({"walls": [{"from": [0, 0]}], "areas": [{"rect": [0, 0, 4, 4]}]})",
         "stage.json: floor.walls[0]: needs \"from\" and \"to\""},
        {R"({"regions": [{"rect": [0, 0, 1, 1]}], "areas": [{"rect": [0, 0, 4, 4]}]})",
         "stage.json: floor.regions[0].name: a region needs a name"},
        {R"({"regions": [{"name": "Gate", "rect": [0, 0, 1, 1]}], "areas": [{"rect": [0, 0, 4, 4]}]})",
         "stage.json: floor.regions[0].tag: missing, and \"Gate\" is no tag name"},
        {R"({"tags": ["Ground", "Gate"], "regions": [{"name": "Gate", "rect": [0, 0, 1, 1]},
            {"name": "Gate", "rect": [1, 1, 2, 2]}], "areas": [{"rect": [0, 0, 4, 4]}]})",
         "stage.json: floor.regions[1].name: region \"Gate\" is given twice"},
        {R"({"points": {"spawn": [[1, 2, 3, 4]]}, "areas": [{"rect": [0, 0, 4, 4]}]})",
         "stage.json: floor.points.spawn[0]: must be a point [x, y, z] or [x, z]"},
        {R"([1, 2])", "stage.json: floor.: must be an object"},
    };
    for (const Case& c : cases) {
        Errors errors;
        NavFloor f;
        EXPECT_FALSE(NavFloor::FromJson(nlohmann::json::parse(c.json), "stage.json", f)) << c.json;
        ASSERT_FALSE(errors.lines.empty()) << c.json;
        EXPECT_EQ(errors.lines[0].rfind(c.message, 0), 0u) << errors.lines[0];
    }
}

TEST(NavFloor, FaultyEntryIsSkippedAndTheRestKept) {
    Errors errors;
    NavFloor f;
    auto j = nlohmann::json::parse(
        R"({"areas": [{"rect": [0, 0, 4, 4]}, {"rect": [5, 5, 1, 1]}, {"rect": [4, 0, 8, 4]}]})");
    EXPECT_FALSE(NavFloor::FromJson(j, "stage.json", f));
    EXPECT_EQ(f.areas.size(), 2u);
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST(NavFloor, LoadFileReportsMissingAndBrokenFiles) {
    const std::string dir = ::testing::TempDir();
    const std::string broken = dir + "nav_broken.json", floorless = dir + "nav_floorless.json";
    const std::string deep = dir + "nav_deep.json", huge = dir + "nav_huge.json";
    std::ofstream(broken) << "{\"floor\": [";
    std::ofstream(floorless) << R"({"objects": []})";
    std::ofstream(deep) << "{\"floor\": {\"areas\": " << std::string(100000, '[') << std::string(100000, ']')
                        << "}}";
    std::ofstream(huge) << R"({"floor": {"agent": {"radius": 1e999}}})";
    std::string levels;
    for (std::size_t i = 2; i < JsonParser::kMaxDepth; ++i)
        levels += "/0";
    const std::pair<std::string, std::string> cases[] = {
        {"/nonexistent/stage.json", "/nonexistent/stage.json: cannot be read"},
        {broken, broken + ": is not valid JSON"},
        {floorless, floorless + ": floor: missing"},
        {deep, deep + ": /floor/areas" + levels + ": nested deeper than " +
                   std::to_string(JsonParser::kMaxDepth) + " levels"},
        {huge, huge + ": /floor/agent/radius: number out of range"},
    };
    for (const auto& [path, message] : cases) {
        Errors errors;
        NavFloor f;
        EXPECT_FALSE(NavFloor::LoadFile(path, f));
        ASSERT_EQ(errors.lines.size(), 1u) << path;
        EXPECT_EQ(errors.lines[0], message);
    }
}
