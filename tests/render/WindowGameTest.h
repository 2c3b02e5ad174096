#pragma once

// The fixture of the tests that play the real program in a window of a private X server.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "WindowTestSupport.h"

namespace window_test {

/// A test with a window of its own: skipped where none can be opened, with a scratch folder that is
/// removed at the end.
class WindowGameTest : public ::testing::Test {
  protected:
    /// From SetUp: the private display, or the test is skipped (also without xdotool when
    /// `needsXdotool`); then ScratchDir(`name`) as `m_dir`, with `m_log` its window.log.
    void OpenDisplay(const std::string& name, bool needsXdotool) {
        std::string why;
        m_display = PrivateDisplay(why, needsXdotool);
        if (m_display.empty()) GTEST_SKIP() << why;
        m_dir = ScratchDir(name);
        m_log = m_dir + "/window.log";
    }
    void TearDown() override {
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
    }

    /// An xdotool command line for this test's display (given up after a minute).
    std::string Xdo(const std::string& args) const {
        return "DISPLAY=" + m_display + " timeout 60 xdotool " + args + " 2>/dev/null";
    }

    /// Plays the program in the window with `flags` and --check-invariants, recording to
    /// `<m_dir>/window.jsonl` (returned in `recording`) and reporting to `window.json`, until the
    /// recording holds `seconds` of game time; stopped then with SIGTERM, it quits with status 0 and
    /// without a broken rule. `recorded` gets its report. Call it under ASSERT_NO_FATAL_FAILURE.
    void RecordWindowGame(const std::vector<std::string>& flags, double seconds, std::string& recording,
                          nlohmann::json& recorded) const {
        recording = m_dir + "/window.jsonl";
        std::vector<std::string> args{BATHHOUSE_BINARY};
        args.insert(args.end(), flags.begin(), flags.end());
        args.insert(args.end(),
                    {"--check-invariants", "--record", recording, "--report", m_dir + "/window.json"});
        {
            Program game(args, m_log, m_display);
            ASSERT_FALSE(WindowOf(m_display, game.Pid()).empty()) << ReadFile(m_log);
            ASSERT_GE(RecordedSeconds(recording, seconds), seconds) << ReadFile(m_log);
            game.Signal(SIGTERM);
            EXPECT_EQ(game.Wait(std::chrono::seconds(60)), 0) << ReadFile(m_log);
        }
        recorded = ReadReport(m_dir + "/window.json");
        ASSERT_TRUE(recorded.is_object()) << ReadFile(m_log);
        EXPECT_EQ(ReadFile(m_log).find("invariant:"), std::string::npos) << ReadFile(m_log);
    }

    /// Plays `recording` again with `flags` (`--headless` for a headless replay), its report written
    /// to `<m_dir>/<name>.json` and its output to `<name>.log`: it ends by itself with status 0 at the
    /// state_hash and frame count of `recorded`. `replayed` gets its report. Call it under
    /// ASSERT_NO_FATAL_FAILURE.
    void ExpectReplayOf(const nlohmann::json& recorded, const std::string& recording, const std::string& name,
                        const std::vector<std::string>& flags, nlohmann::json& replayed) const {
        std::vector<std::string> args{BATHHOUSE_BINARY};
        args.insert(args.end(), flags.begin(), flags.end());
        const std::string log = m_dir + "/" + name + ".log";
        args.insert(args.end(), {"--replay", recording, "--report", m_dir + "/" + name + ".json"});
        Program replay(args, log, m_display);
        ASSERT_EQ(replay.Wait(std::chrono::seconds(120)), 0) << ReadFile(log);
        replayed = ReadReport(m_dir + "/" + name + ".json");
        ASSERT_TRUE(replayed.is_object()) << ReadFile(log);
        EXPECT_EQ(replayed["state_hash"], recorded["state_hash"]);
        EXPECT_EQ(replayed["frames"], recorded["frames"]);
    }

    std::string m_display, m_dir, m_log;
};

} // namespace window_test
