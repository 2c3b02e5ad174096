/*
 * Feeds malformed JSON to the game's content readers and compares the whole error line each gives,
 * file name and place included. The readers report failure in different ways, so small adapters
 * bring them to one shape, a function that returns the error text, and tables of cases can drive
 * them all. Each case works in a temporary folder of its own, so a broken file never reaches the
 * next case or the source content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "StartUpTestSupport.h"
#include "engine/content/ContentError.h"
#include "engine/content/JsonParser.h"
#include "engine/core/Scene.h"
#include "game/content/GameContent.h"
#include "game/core/VariableManager.h"
#include "game/data/TableReader.h"
#include "game/services/ServiceConfig.h"

using startup_test::TempDir;

namespace {

/// "/0/0/.../0", `n` times.
std::string Zeros(std::size_t n) {
    std::string p;
    for (std::size_t i = 0; i < n; ++i)
        p += "/0";
    return p;
}

/// Runs a reader on a file; returns the error line it gave ("" when it accepted the file).
using Reader = std::function<std::string(const std::string& contentDir, const std::string& file)>;

// Only a ContentError becomes text; another exception type passes through and fails the test
// instead of looking like a refusal.
std::string Thrown(const std::function<void()>& read) {
    try {
        read();
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "";
}

const Reader kTuning = [](const std::string&, const std::string& file) {
    VariableManager v;
    std::string error;
    return v.LoadTuning(file, error) ? "" : error;
};
const Reader kConfig = [](const std::string&, const std::string& file) {
    // The lookup answers null for every name, leaving the file as the only input that varies
    // between cases.
    return Thrown([&] { ServiceConfig::Read(file, [](const char*) -> const char* { return nullptr; }); });
};
const Reader kTable = [](const std::string&, const std::string& file) {
    return Thrown([&] {
        TableFacility t;
        TableReader::Read(file, t);
    });
};
// Takes the folder and ignores the file, since the scene is built from a whole content folder; the
// broken file must already lie in it.
const Reader kScene = [](const std::string& dir, const std::string&) {
    engine::Scene scene;
    std::string error;
    return GameContent::BuildScene(scene, dir, error) ? "" : error;
};

} // namespace

TEST(OutsideJson, EveryContentReaderRefusesDeepNestingAndHugeNumbersNamingFileAndPath) {
    // The brackets are never closed, so the expected depth error also shows that reading stops at
    // the limit and not at the end of the text.
    const std::string deep(100000, '[');
    const std::string tooDeep =
        "nested deeper than " + std::to_string(engine::JsonParser::kMaxDepth) + " levels";
    // The containers written before the brackets use up levels too. Were the limit 4, an object
    // and three arrays would fit, and the fourth array, at /PayTime/0/0/0, would be refused: max -
    // 1 zeros. Two outer containers leave max - 2, none leaves max.
    const std::size_t max = engine::JsonParser::kMaxDepth;
    struct Case {
        const char* file; // in the content folder
        Reader read;
        std::string text, expected; // expected follows "<file>: "
    };
    // 1e999 is valid JSON grammar but lies beyond the largest double, about 1.8e308.
    const std::vector<Case> cases = {
        {"tuning.json", kTuning, "{\"PayTime\": " + deep, "/PayTime" + Zeros(max - 1) + ": " + tooDeep},
        {"tuning.json", kTuning, R"({"PayTime": 0.5, "CleanTime": [1e999]})",
         "/CleanTime/0: number out of range"},
        {"config.json", kConfig, "{\"DebugTapCount\": " + deep,
         "/DebugTapCount" + Zeros(max - 1) + ": " + tooDeep},
        {"config.json", kConfig, R"({"DebugTimeWindow": -1e999})", "/DebugTimeWindow: number out of range"},
        {"tables/TableFacility.json", kTable, "[{\"Time\": " + deep,
         "/0/Time" + Zeros(max - 2) + ": " + tooDeep},
        {"tables/TableFacility.json", kTable, R"([{"FacilityNo": 1000, "Time": 1e999}])",
         "/0/Time: number out of range"},
        {"stage.json", kScene, "{\"floor\": {\"areas\": " + deep,
         "/floor/areas" + Zeros(max - 2) + ": " + tooDeep},
        {"stage.json", kScene, R"({"floor": {"agent": {"radius": 1e999}}})",
         "/floor/agent/radius: number out of range"},
        {"templates.json", kScene, deep, Zeros(max) + ": " + tooDeep},
        {"templates.json", kScene, R"({"templates": {"Effect": {"position": [0, 1e999, 0]}}})",
         "/templates/Effect/position/1: number out of range"},
    };
    for (const Case& c : cases) {
        // The paths of the deep cases repeat "/0" up to the limit, so the trace keeps only their
        // start.
        SCOPED_TRACE(std::string(c.file) + ": " + c.expected.substr(0, 60));
        TempDir dir;
        const std::string content = dir.File("content");
        // The scene reader needs the other content files intact, so that the one overwritten below
        // is the only cause of an error.
        std::filesystem::copy(std::string(BATHHOUSE_SOURCE_DIR) + "/content", content,
                              std::filesystem::copy_options::recursive);
        const std::string file = content + "/" + c.file;
        startup_test::WriteFile(file, c.text);
        std::string error = c.read(content, file);
        EXPECT_EQ(error, file + ": " + c.expected);
    }
}

TEST(OutsideJson, ErrorLinesShowControlCharactersOfTheFileAsCodesAndStayOneLine) {
    // A key of the file is named in the line as it is: a NUL would cut the line short where it is read
    // as text, a line feed or an escape would break it or reach the terminal.
    struct Case {
        const char* file;
        Reader read;
        std::string text, expected;
    };
    // The raw strings hold JSON escapes, which become real control characters only once parsed.
    // Printable text after an escape character, such as [31m, stays as it is. Table rows count
    // from 1 here, unlike the indices in JSON paths.
    const std::vector<Case> cases = {
        {"tuning.json", kTuning, R"({"Pay\u0000Time": 1})", "/Pay<U+0000>Time: unknown key"},
        {"config.json", kConfig, R"({"Colour\n\u001b[31m": 1})",
         "/Colour<U+000A><U+001B>[31m: unknown setting"},
        {"tables/TableFacility.json", kTable, R"([{"Time\r": 1}])",
         "row 1 of 1, field \"Time<U+000D>\": unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        // Dropping "tables/" avoids needing a subfolder; these three readers open the path they
        // are given and ignore the folder argument.
        const std::string file = dir.File(std::filesystem::path(c.file).filename().string());
        startup_test::WriteFile(file, c.text);
        EXPECT_EQ(c.read(dir.File(""), file), file + ": " + c.expected);
    }
}
