// A window game started with the whole bath house bought (--open-all), its invariants checked,
// recorded and replayed headless to the same state.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "WindowTestSupport.h"

namespace {

using namespace window_test;

/// Game seconds the recording holds (the sum of its frame times), waiting up to a minute for `seconds`.
double RecordedSeconds(const std::string& recording, double seconds) {
    double total = 0;
    for (int wait = 0; wait < 600 && total < seconds; ++wait) {
        if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        total = 0;
        const std::string text = ReadFile(recording);
        for (std::size_t at = text.find("\"dt\":"); at != std::string::npos;
             at = text.find("\"dt\":", at + 1))
            total += std::strtod(text.c_str() + at + 5, nullptr);
    }
    return total;
}

nlohmann::json Report(const std::string& path) {
    const std::string text = ReadFile(path);
    return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
}

} // namespace

TEST(WindowOpenAllReplay, TheWholeBathHouseInAWindowReplaysHeadlessToTheSameState) {
    std::string why;
    const std::string display = Display::Private(why);
    if (display.empty()) GTEST_SKIP() << "no window can be opened here: " << why;
    const std::string dir = ScratchDir("openall");
    const std::string file = dir + "/window.jsonl", log = dir + "/window.log";
    {
        Program game({BATHHOUSE_BINARY, "--open-all", "--fresh", "--save-dir", dir + "/save",
                      "--check-invariants", "--record", file, "--report", dir + "/window.json"},
                     log, display);
        ASSERT_FALSE(WindowOf(display, game.Pid()).empty()) << ReadFile(log);
        ASSERT_GE(RecordedSeconds(file, 15.0), 15.0) << ReadFile(log);
        game.Signal(SIGTERM);
        EXPECT_EQ(game.Wait(std::chrono::seconds(60)), 0) << ReadFile(log);
    }
    const nlohmann::json recorded = Report(dir + "/window.json");
    ASSERT_TRUE(recorded.is_object()) << ReadFile(log);
    // Every facility restored at its top level, no purchase made in the run.
    EXPECT_EQ(recorded["facilities"]["1000"], 5) << recorded.dump();
    EXPECT_EQ(recorded["facilities"]["4004"], 3) << recorded.dump();
    EXPECT_EQ(recorded["purchases"].size(), 0u) << recorded.dump();
    EXPECT_GE(recorded["customers_spawned"].get<int>(), 3) << recorded.dump();
    EXPECT_EQ(ReadFile(log).find("invariant:"), std::string::npos) << ReadFile(log);

    Program headless({BATHHOUSE_BINARY, "--headless", "--check-invariants", "--replay", file, "--report",
                      dir + "/headless.json"},
                     dir + "/headless.log", display);
    ASSERT_EQ(headless.Wait(std::chrono::seconds(120)), 0) << ReadFile(dir + "/headless.log");
    const nlohmann::json replayed = Report(dir + "/headless.json");
    ASSERT_TRUE(replayed.is_object()) << ReadFile(dir + "/headless.log");
    EXPECT_EQ(replayed["state_hash"], recorded["state_hash"]);
    EXPECT_EQ(replayed["frames"], recorded["frames"]);
    for (const char* key : {"facilities", "player_lv", "experience", "customers_spawned", "customers_served",
                            "money_ledger", "longest_wait_s"})
        EXPECT_EQ(replayed[key], recorded[key]) << key;
    std::filesystem::remove_all(dir);
}

#endif
