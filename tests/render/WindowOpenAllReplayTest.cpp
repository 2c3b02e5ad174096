// A window game started with the whole bath house bought (--open-all), its invariants checked,
// recorded and replayed headless to the same state.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "WindowGameTest.h"

namespace {

using namespace window_test;

class WindowOpenAllReplay : public WindowGameTest {
  protected:
    void SetUp() override { OpenDisplay("openall", false); }
};

} // namespace

TEST_F(WindowOpenAllReplay, TheWholeBathHouseInAWindowReplaysHeadlessToTheSameState) {
    const std::string& dir = m_dir;
    const std::string& log = m_log;
    const std::string file = dir + "/window.jsonl";
    {
        Program game({BATHHOUSE_BINARY, "--open-all", "--fresh", "--save-dir", dir + "/save",
                      "--check-invariants", "--record", file, "--report", dir + "/window.json"},
                     log, m_display);
        ASSERT_FALSE(WindowOf(m_display, game.Pid()).empty()) << ReadFile(log);
        ASSERT_GE(RecordedSeconds(file, 15.0), 15.0) << ReadFile(log);
        game.Signal(SIGTERM);
        EXPECT_EQ(game.Wait(std::chrono::seconds(60)), 0) << ReadFile(log);
    }
    const nlohmann::json recorded = ReadReport(dir + "/window.json");
    ASSERT_TRUE(recorded.is_object()) << ReadFile(log);
    // Every facility restored at its top level, no purchase made in the run.
    EXPECT_EQ(recorded["facilities"]["1000"], 5) << recorded.dump();
    EXPECT_EQ(recorded["facilities"]["4004"], 3) << recorded.dump();
    EXPECT_EQ(recorded["purchases"].size(), 0u) << recorded.dump();
    EXPECT_GE(recorded["customers_spawned"].get<int>(), 3) << recorded.dump();
    EXPECT_EQ(ReadFile(log).find("invariant:"), std::string::npos) << ReadFile(log);

    nlohmann::json replayed;
    ASSERT_NO_FATAL_FAILURE(
        ExpectReplayOf(recorded, file, "headless", {"--headless", "--check-invariants"}, replayed));
    for (const char* key : {"facilities", "player_lv", "experience", "customers_spawned", "customers_served",
                            "money_ledger", "longest_wait_s"})
        EXPECT_EQ(replayed[key], recorded[key]) << key;
}

#endif
