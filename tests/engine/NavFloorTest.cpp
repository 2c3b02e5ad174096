/*
 * Checks how a floor layout written as JSON is read into a NavFloor and how its faults are worded.
 * Text goes through NavFloor::FromJson and files through NavFloor::LoadFile, while an Errors
 * object living in the same scope gathers what is logged, so it has to be created before the call
 * it watches. The expected strings are part of the contract: they carry the file name, the path of
 * the field and the limit that was broken. One test also hands the bad cell sizes to
 * NavMesh::Build, which must refuse them in the same words under its own prefix.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/JsonParser.h"
#include "engine/core/Log.h"
#include "engine/nav/NavFloor.h"
#include "engine/nav/NavMesh.h"

using namespace engine;

namespace {

/// Collects the error lines logged while it lives.
class Errors {
  public:
    // Keeps expected errors off the console and copies each error text, as the hook is only given
    // a view of it. The hook holds this, so the object has to stay in place until the destructor
    // removes the hook.
    Errors() {
        Log::SetConsole(false);
        m_hook = Log::AddHook([this](std::string_view m, std::string_view, LogLevel l) {
            if (l == LogLevel::Error) lines.emplace_back(m);
        });
    }
    // Turns the console back on whatever its state was before. Where two collectors overlap, the
    // one that ends first already does so, and until then both receive new lines.
    ~Errors() {
        Log::RemoveHook(m_hook);
        Log::SetConsole(true);
    }
    std::vector<std::string> lines;

  private:
    // Handle from Log::AddHook, needed to take exactly this hook out again.
    int m_hook;
};

// A layout without faults that mixes the accepted spellings: areas by rect and by outline, a
// region tag left out ("Wing", found by its name) and given as a number ("Both"), one region in
// several parts, and points with three or two numbers.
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

// The numbers in kGood are chosen to differ from the defaults seen in the fault messages below
// (radius 0.35, height 1.8, climb 0.3, cell size 0.15), so a field that was not read shows up.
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
    // A tag's number is its position in "tags": Ground 0, Spa 1, Wing 2.
    EXPECT_EQ(f.areas[1].tag, 1);
    ASSERT_EQ(f.obstacles.size(), 2u); // the wall and the counter
    // Walls are turned into obstacles and stand before the listed ones, so the order of this list
    // is not the order of the JSON keys.
    EXPECT_EQ(f.obstacles[0].name, "Wall");
    ASSERT_EQ(f.regions.size(), 2u);
    EXPECT_EQ(f.regions[0].tag, 2) << "named after its tag";
    EXPECT_EQ(f.regions[1].parts.size(), 2u);
    ASSERT_NE(f.Points("spawn"), nullptr);
    EXPECT_EQ(f.Points("spawn")->size(), 2u);
    // The two-number point [2, 3] means x and z; y becomes 0.
    EXPECT_EQ((*f.Points("spawn"))[1], (Vector3{2, 0, 3}));
    // An unknown list gives null rather than an empty list, so callers have to check before using
    // it.
    EXPECT_EQ(f.Points("nowhere"), nullptr);
}

// Each row holds one fault and the message that must come first. Rows that leave out sizes rely on
// the defaults, so changing a default changes the expected text.
TEST(NavFloor, FaultsNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Worked limits: 100000 m / 0.15 m is about 666667 cells a side, or 4.444e+11 in all. The
    // 20000 by 1 m floor has fewer than a million cells, so only the width limit catches it, with
    // 133333 across. A span of 1003 m / 0.05 m gives 20060 layers. 1e39 is a valid double but too
    // large for a float, hence the "finite numbers" messages.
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
        // Sizes that would blow up the build grid or leave Recast's ranges.
        {R"({"areas": [{"rect": [0, 0, 1e39, 4]}]})",
         "stage.json: floor.areas[0].rect: must be [minX, minZ, maxX, maxZ] of finite numbers"},
        {R"({"areas": [{"outline": [[0, 0], [4, 0], [4, -1e39]]}]})",
         "stage.json: floor.areas[0].outline[2]: must be a point [x, z] of finite numbers"},
        {R"({"areas": [{"rect": [0, 0, 100000, 100000]}]})",
         "stage.json: floor.cell.size: 0.15 is too small for a floor of 1e+05 by 1e+05 m: the grid would "
         "have 4.444e+11 cells (at most 4194304)"},
        {R"({"areas": [{"rect": [0, 0, 20000, 1]}]})",
         "stage.json: floor.cell.size: 0.15 is too small for a floor of 2e+04 by 1 m: the grid would be "
         "1.333e+05 cells across (at most 65535)"},
        {R"({"cell": {"height": 0.001}, "areas": [{"rect": [0, 0, 4, 4]}]})",
         "stage.json: floor.cell.height: 0.001 is too small for agent.height 1.8: at least 1/200 of it "
         "(0.009)"},
        {R"({"cell": {"height": 0.5}, "areas": [{"rect": [0, 0, 4, 4]}]})",
         "stage.json: floor.cell.height: 0.5 is too large for agent.climb 0.3: at most the climb"},
        {R"({"agent": {"radius": 1}, "cell": {"size": 0.05}, "areas": [{"rect": [0, 0, 4, 4]}]})",
         "stage.json: floor.cell.size: 0.05 is too small for agent.radius 1: at least 1/10 of it (0.1)"},
        {R"({"areas": [{"rect": [0, 0, 4, 4]}, {"rect": [0, 0, 4, 4], "y": 1000}]})",
         "stage.json: floor.areas: the floor and the room above it span 1003 m, 2.006e+04 layers of "
         "cell.height 0.05 (at most 8191)"},
        {R"({"points": {"spawn": [[1, 1e39, 3]]}, "areas": [{"rect": [0, 0, 4, 4]}]})",
         "stage.json: floor.points.spawn[0]: must be a point [x, y, z] or [x, z] of finite numbers"},
    };
    for (const Case& c : cases) {
        Errors errors;
        NavFloor f;
        EXPECT_FALSE(NavFloor::FromJson(nlohmann::json::parse(c.json), "stage.json", f)) << c.json;
        // Has to stop the test here, because the next line reads the first element.
        ASSERT_FALSE(errors.lines.empty()) << c.json;
        // rfind from position 0 can only match at the start, so this is a prefix test: a row may
        // give just the beginning of a message, and later lines are not looked at.
        EXPECT_EQ(errors.lines[0].rfind(c.message, 0), 0u) << errors.lines[0];
    }
}

// Tests both sides of the limit: 44 regions are refused, 43 are accepted.
TEST(NavFloor, MoreRegionsThanTheNavmeshHoldsAreRefused) {
    auto j = nlohmann::json::parse(R"({"tags": ["Ground", "Gate"], "areas": [{"rect": [0, 0, 50, 4]}]})");
    // The regions are 1 m strips side by side, R0 over x 0 to 1 up to R43 over x 43 to 44, all on
    // the 50 m area, so nothing but their number is at fault. The first push_back turns the absent
    // "regions" into an array.
    for (int i = 0; i < 44; ++i)
        j["regions"].push_back({{"name", "R" + std::to_string(i)}, {"tag", 1}, {"rect", {i, 0, i + 1, 4}}});
    Errors errors;
    NavFloor f;
    EXPECT_FALSE(NavFloor::FromJson(j, "stage.json", f));
    EXPECT_EQ(errors.lines,
              std::vector<std::string>{"stage.json: floor.regions: 44 regions, at most 43 fit the navmesh"});
    // Index 43 is the last of the 44 entries, which leaves exactly the permitted number.
    j["regions"].erase(43);
    // A fresh collector, since the first one still holds the refusal.
    Errors none;
    EXPECT_TRUE(NavFloor::FromJson(j, "stage.json", f));
    EXPECT_TRUE(none.lines.empty());
}

// Each bad cell size of the shipped stage is refused with one line, by the layout reader and by the
// builder for a floor made in code; the builder logs nothing else, so Recast never got to allocate.
TEST(NavFloor, CellSizesOutsideTheGridLimitsAreRefusedBeforeBuilding) {
    const std::string path = std::string(BATHHOUSE_CONTENT_DIR) + "/stage.json";
    std::ifstream in(path);
    // With exceptions off, a missing or malformed file gives a discarded value, which the next
    // check reports as a plain test failure.
    const nlohmann::json stage = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(stage.is_object());
    {
        // The unchanged stage has to load and build first; otherwise the refusals below would not
        // prove that the cell size caused them.
        NavFloor f;
        ASSERT_TRUE(NavFloor::FromJson(stage["floor"], path, f));
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(f)) << "the shipped stage builds";
    }
    struct Case {
        float size;
        std::string problem;
    };
    // The floor is 48 * 52 = 2496 square metres, so 0.01 m cells make 2.496e+07. At 0.03 m there
    // are about 2.77 million, within the limit, and the radius rule (0.35 / 10 = 0.035) refuses it
    // instead. These texts depend on the extent and agent radius in stage.json.
    const std::string stageCells = " is too small for a floor of 48 by 52 m: the grid would have ";
    const Case cases[] = {
        {0.001f, "0.001" + stageCells + "2.496e+09 cells (at most 4194304)"},
        {0.01f, "0.01" + stageCells + "2.496e+07 cells (at most 4194304)"},
        {0.03f, "0.03 is too small for agent.radius 0.35: at least 1/10 of it (0.035)"},
        {0, "must be greater than 0"},
        {-0.15f, "must be greater than 0"},
        {1000, "1000 is too large for agent.radius 0.35: at most the radius"},
    };
    for (const Case& c : cases) {
        // A copy for each case, so that one bad size does not carry over into the next.
        nlohmann::json j = stage["floor"];
        j["cell"]["size"] = c.size;
        NavFloor f;
        {
            Errors errors;
            ASSERT_FALSE(NavFloor::FromJson(j, "content/stage.json", f)) << c.size;
            EXPECT_EQ(errors.lines,
                      std::vector<std::string>{"content/stage.json: floor.cell.size: " + c.problem});
        }
        // Set by hand so that the builder meets the bad size whatever the refused reading left in
        // the floor.
        f.cellSize = c.size;
        Errors errors;
        NavMesh mesh;
        EXPECT_FALSE(mesh.Build(f)) << c.size;
        EXPECT_FALSE(mesh.IsBuilt());
        // Comparing the whole list also proves that no second error was logged.
        EXPECT_EQ(errors.lines, std::vector<std::string>{"navmesh build: floor.cell.size: " + c.problem});
    }
}

// The middle rect has its max below its min. Reading goes on past it, so a false result can come
// with a partly filled floor: callers must go by the return value, not by whether areas are
// present.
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
    // These streams are temporaries, closed at the end of their statement, so the contents are on
    // disk before LoadFile opens the files.
    std::ofstream(broken) << "{\"floor\": [";
    std::ofstream(floorless) << R"({"objects": []})";
    std::ofstream(deep) << "{\"floor\": {\"areas\": " << std::string(100000, '[') << std::string(100000, ']')
                        << "}}";
    // 1e999 is beyond even a double, so it has to fail in the parser, before any check of the
    // layout.
    std::ofstream(huge) << R"({"floor": {"agent": {"radius": 1e999}}})";
    std::string levels;
    // Starts at 2 because "floor" and "areas" already take two levels. With a limit of 5 the
    // reported path would be /floor/areas/0/0/0, five steps long.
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
        // One line exactly: a file that fails early must not also produce follow-on errors.
        ASSERT_EQ(errors.lines.size(), 1u) << path;
        EXPECT_EQ(errors.lines[0], message);
    }
}
