// The bot playing in the window (--autoplay), recorded, replays headless to the same state without it.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "WindowTestSupport.h"

namespace {

using namespace window_test;

nlohmann::json Report(const std::string& path) {
    const std::string text = ReadFile(path);
    return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
}

} // namespace

TEST(WindowAutoplayReplay, TheBotsWindowGameReplaysHeadlessToTheSameState) {
    std::string why;
    const std::string display = Display::Private(why);
    if (display.empty()) GTEST_SKIP() << "no window can be opened here: " << why;
    const std::string dir = ScratchDir("autoplay");
    const std::string file = dir + "/window.jsonl", log = dir + "/window.log";
    {
        Program game({BATHHOUSE_BINARY, "--autoplay", "--fresh", "--save-dir", dir + "/save", "--seconds",
                      "25", "--no-vsync", "--check-invariants", "--record", file, "--report",
                      dir + "/window.json"},
                     log, display);
        EXPECT_EQ(game.Wait(std::chrono::seconds(240)), 0) << ReadFile(log);
    }
    const nlohmann::json recorded = Report(dir + "/window.json");
    ASSERT_TRUE(recorded.is_object()) << ReadFile(log);
    // Nobody touched the window: the bot walked to the counter's zone and bought it.
    ASSERT_GE(recorded["purchases"].size(), 1u) << recorded.dump();
    EXPECT_EQ(recorded["purchases"][0]["facility"], 1000) << recorded.dump();
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("\"feed\":\"direct\""), std::string::npos);
    EXPECT_EQ(ReadFile(log).find("invariant:"), std::string::npos) << ReadFile(log);

    Program headless({BATHHOUSE_BINARY, "--headless", "--replay", file, "--report", dir + "/headless.json"},
                     dir + "/headless.log", display);
    ASSERT_EQ(headless.Wait(std::chrono::seconds(120)), 0) << ReadFile(dir + "/headless.log");
    const nlohmann::json replayed = Report(dir + "/headless.json");
    ASSERT_TRUE(replayed.is_object()) << ReadFile(dir + "/headless.log");
    EXPECT_EQ(replayed["state_hash"], recorded["state_hash"]);
    EXPECT_EQ(replayed["frames"], recorded["frames"]);
    EXPECT_EQ(replayed["purchases"], recorded["purchases"]);
    std::filesystem::remove_all(dir);
}

#endif
