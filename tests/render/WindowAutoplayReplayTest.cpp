// The bot playing in the window (--autoplay), recorded, replays headless to the same state without it.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "WindowGameTest.h"

namespace {

using namespace window_test;

class WindowAutoplayReplay : public WindowGameTest {
  protected:
    void SetUp() override { OpenDisplay("autoplay", false); }
};

} // namespace

TEST_F(WindowAutoplayReplay, TheBotsWindowGameReplaysHeadlessToTheSameState) {
    const std::string& dir = m_dir;
    const std::string& log = m_log;
    const std::string file = dir + "/window.jsonl";
    {
        Program game({BATHHOUSE_BINARY, "--autoplay", "--fresh", "--save-dir", dir + "/save", "--seconds",
                      "25", "--no-vsync", "--check-invariants", "--record", file, "--report",
                      dir + "/window.json"},
                     log, m_display);
        EXPECT_EQ(game.Wait(std::chrono::seconds(240)), 0) << ReadFile(log);
    }
    const nlohmann::json recorded = ReadReport(dir + "/window.json");
    ASSERT_TRUE(recorded.is_object()) << ReadFile(log);
    // Nobody touched the window: the bot walked to the counter's zone and bought it.
    ASSERT_GE(recorded["purchases"].size(), 1u) << recorded.dump();
    EXPECT_EQ(recorded["purchases"][0]["facility"], 1000) << recorded.dump();
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("\"feed\":\"direct\""), std::string::npos);
    EXPECT_EQ(ReadFile(log).find("invariant:"), std::string::npos) << ReadFile(log);

    nlohmann::json replayed;
    ASSERT_NO_FATAL_FAILURE(ExpectReplayOf(recorded, file, "headless", {"--headless"}, replayed));
    EXPECT_EQ(replayed["purchases"], recorded["purchases"]);
}

#endif
