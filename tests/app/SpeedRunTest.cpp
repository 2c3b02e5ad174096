// Headless --speed: a faster game runs more steps of the same frame time per counted frame, so every
// speed plays the same game; the recording keeps every step, and the header says the speed asked for.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../game/StartUpTestSupport.h"

using startup_test::ReadFile;
using startup_test::TempDir;

namespace {

/// Runs the program headless with `flags` from a fresh save; its report (null on failure).
nlohmann::json RunHeadless(const TempDir& dir, const std::string& name, const std::string& flags) {
    const std::string cmd = std::string("'") + BATHHOUSE_BINARY + "' --headless --fresh --seed 5 " + flags +
                            " --save-dir '" + dir.File(name + ".save") + "' --report '" +
                            dir.File(name + ".json") + "' > '" + dir.File(name + ".out") + "' 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << flags << "\n"
                                                               << ReadFile(dir.File(name + ".out"));
    const std::string text = ReadFile(dir.File(name + ".json"));
    return nlohmann::json::parse(text, nullptr, false);
}

} // namespace

TEST(SpeedRun, EverySpeedPlaysTheSameGame) {
    TempDir dir;
    struct Case {
        std::string flags;
        std::string sameAs; // the flags of the x1 run it must match
        std::uint64_t steps;
    };
    const std::vector<Case> cases = {
        {"--speed 1 --seconds 60", "", 3600},
        {"--speed 4 --seconds 60", "--speed 1 --seconds 60", 3600},
        {"--speed 8 --seconds 60", "--speed 1 --seconds 60", 3600},
        {"--speed 7 --seconds 60", "--speed 1 --seconds 60", 3600}, // 60 s is no whole number of its frames
        {"--speed 0.5 --seconds 60", "--speed 1 --seconds 60", 3600},
        {"--speed 1 --frames 400", "", 400},
        {"--speed 4 --frames 100", "--speed 1 --frames 400", 400}, // --frames counts the counted frames
        {"--speed 2.5 --frames 160", "--speed 1 --frames 400", 400},
    };
    std::map<std::string, nlohmann::json> reports;
    int n = 0;
    for (const Case& c : cases) {
        const nlohmann::json report = RunHeadless(dir, "run" + std::to_string(++n), c.flags);
        ASSERT_TRUE(report.is_object()) << c.flags;
        EXPECT_EQ(report["frames"], c.steps) << c.flags << ": the report counts the steps";
        reports[c.flags] = report;
        if (c.sameAs.empty()) continue;
        const nlohmann::json& x1 = reports.at(c.sameAs);
        EXPECT_EQ(report["state_hash"], x1["state_hash"])
            << c.flags << " plays another game than " << c.sameAs;
        EXPECT_EQ(report["game_seconds"], x1["game_seconds"]) << c.flags;
        EXPECT_EQ(report["customers_spawned"], x1["customers_spawned"]) << c.flags;
    }
    // The same game as long as it would have been with longer steps is not the same game.
    const nlohmann::json longSteps = RunHeadless(dir, "long", "--frame-time 0.0666666666666666 --frames 100");
    ASSERT_TRUE(longSteps.is_object());
    EXPECT_NE(longSteps["state_hash"], reports.at("--speed 4 --frames 100")["state_hash"]);
}

TEST(SpeedRun, ARecordingAtSpeedHoldsEveryStepAndReplaysToTheSameHash) {
    TempDir dir;
    const std::string file = dir.File("fast.jsonl");
    const nlohmann::json recorded = RunHeadless(dir, "fast", "--speed 4 --frames 30 --record '" + file + "'");
    ASSERT_TRUE(recorded.is_object());
    const std::string text = ReadFile(file);
    const nlohmann::json header = nlohmann::json::parse(text.substr(0, text.find('\n')));
    EXPECT_EQ(header["options"]["speed"], 4.0);
    std::size_t frames = 0;
    for (std::size_t at = text.find("{\"f\":"); at != std::string::npos; at = text.find("{\"f\":", at + 1)) {
        ++frames;
        const nlohmann::json line = nlohmann::json::parse(text.substr(at, text.find('\n', at) - at));
        EXPECT_FLOAT_EQ(line["dt"].get<float>(), 1.0f / 60.0f) << "every step is one frame time";
    }
    EXPECT_EQ(frames, 120u);
    EXPECT_NE(text.find("\n{\"end\":120}\n"), std::string::npos);

    const std::string cmd = std::string("'") + BATHHOUSE_BINARY + "' --headless --replay '" + file +
                            "' --report '" + dir.File("replayed.json") + "' > '" + dir.File("replayed.out") +
                            "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(dir.File("replayed.out"));
    const nlohmann::json replayed = nlohmann::json::parse(ReadFile(dir.File("replayed.json")));
    EXPECT_EQ(replayed["state_hash"], recorded["state_hash"]);
    EXPECT_EQ(replayed["frames"], 120);
}
