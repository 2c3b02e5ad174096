// A game played in the window with real key and mouse events, recorded, replays to the same state
// headless and in the window.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "WindowGameTest.h"

namespace {

using namespace window_test;

class WindowReplay : public WindowGameTest {
  protected:
    void SetUp() override { OpenDisplay("replay", true); }

    /// Where `line` ends in the log at or after `from`, waiting up to five seconds; npos if absent.
    std::size_t LogHas(const std::string& line, std::size_t from) const {
        for (int wait = 0; wait < 50; ++wait) {
            std::size_t at = ReadFile(m_log).find(line, from);
            if (at != std::string::npos) return at + line.size();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::string::npos;
    }
    /// Repeats `gesture` (the loading screen takes no drags) until the log shows `line` after what it
    /// held. The window is focused first each time: a window without the focus pauses the game, which
    /// then takes no input.
    bool GestureShows(const std::string& window, const std::string& gesture, const std::string& line) const {
        const std::size_t from = ReadFile(m_log).size();
        for (int attempt = 0; attempt < 20; ++attempt) {
            Shell(Xdo("windowfocus --sync " + window));
            Shell(gesture);
            if (LogHas(line, from) != std::string::npos) return true;
        }
        return false;
    }
    /// What the log and the recording say so far.
    std::string Diagnosis(const std::string& recording) const {
        const std::string text = ReadFile(recording);
        std::size_t pauses = 0;
        for (std::size_t at = text.find("{\"pause\""); at != std::string::npos;
             at = text.find("{\"pause\"", at + 1))
            ++pauses;
        const std::size_t last = text.rfind('\n', text.size() > 1 ? text.size() - 2 : 0);
        return ReadFile(m_log) + "\nrecording: " + std::to_string(text.size()) + " bytes, " +
               std::to_string(pauses) + " pause lines, last line " +
               (last == std::string::npos ? text : text.substr(last + 1));
    }
};

} // namespace

TEST_F(WindowReplay, AWindowGameMovedWithXdotoolReplaysToTheSameStateHash) {
    const std::string file = m_dir + "/window.jsonl";
    {
        Program game({BATHHOUSE_BINARY, "--verbose", "--save-dir", m_dir + "/save", "--fresh", "--seconds",
                      "300", "--record", file, "--report", m_dir + "/window.json"},
                     m_log, m_display);
        const std::string window = WindowOf(m_display, game.Pid());
        ASSERT_FALSE(window.empty()) << ReadFile(m_log);
        Shell(Xdo("windowfocus --sync " + window));
        // Drag the stick up and to the left, open the options with Escape, then walk right and stop
        // the game while the key is still down, so the last frame holds the stick.
        const std::string drag =
            Xdo("mousemove --window " + window + " 640 400 mousedown 1 mousemove --window " + window +
                " 600 400 sleep 0.1 mousemove --window " + window + " 440 200 sleep 0.6 mouseup 1");
        EXPECT_TRUE(GestureShows(window, drag, "Joystick direction -0.71 0.71")) << Diagnosis(file);
        // Escape until the recording holds it (a busy machine may drop a key sent as the window starts).
        for (int attempt = 0; attempt < 10 && ReadFile(file).find("\"back\":true") == std::string::npos;
             ++attempt) {
            Shell(Xdo("windowfocus --sync " + window));
            Shell(Xdo("key Escape"));
            for (int wait = 0; wait < 20 && ReadFile(file).find("\"back\":true") == std::string::npos; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_TRUE(GestureShows(window, Xdo("keydown d"), "Joystick direction 1.00 0.00"))
            << Diagnosis(file);
        game.Signal(SIGTERM);
        EXPECT_EQ(game.Wait(std::chrono::seconds(60)), 0) << ReadFile(m_log);
        Shell(Xdo("keyup d"));
    }
    const nlohmann::json recorded = ReadReport(m_dir + "/window.json");
    ASSERT_TRUE(recorded.is_object()) << ReadFile(m_log);
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("\"feed\":\"pointer\""), std::string::npos);
    EXPECT_NE(text.find("\"stick\":{\"feed\":\"direct\",\"dir\":[1.0,0.0]}}\n{\"end\":"), std::string::npos)
        << "the last frame holds the stick";
    EXPECT_NE(text.find("\"back\":true"), std::string::npos);

    // Headless, from the file alone.
    nlohmann::json replayed;
    ASSERT_NO_FATAL_FAILURE(ExpectReplayOf(recorded, file, "headless", {"--headless"}, replayed));
    EXPECT_EQ(replayed["replay_of"], file);
    EXPECT_EQ(recorded.count("replay_of"), 0u);

    // In the window: it ends by itself after the last recorded frame.
    nlohmann::json shown;
    ASSERT_NO_FATAL_FAILURE(ExpectReplayOf(recorded, file, "shown", {"--no-vsync"}, shown));
}

TEST_F(WindowReplay, AWindowGameThatBuysTheCounterReplaysHeadlessToTheSameStateHash) {
    const std::string file = m_dir + "/counter.jsonl";
    {
        Program game({BATHHOUSE_BINARY, "--verbose", "--save-dir", m_dir + "/save", "--fresh", "--seconds",
                      "300", "--record", file, "--report", m_dir + "/window.json"},
                     m_log, m_display);
        const std::string window = WindowOf(m_display, game.Pid());
        ASSERT_FALSE(window.empty()) << ReadFile(m_log);
        // The loading ends and the stage starts at the same game time in every run.
        ASSERT_GE(RecordedSeconds(file, 3.0), 3.0) << Diagnosis(file);
        // The counter's first zone lies 2.5 m left of the player's start: half a second of walking.
        // A step that never reached the game (no focus) moved nobody, so it is simply tried again.
        bool walked = false;
        for (int attempt = 0; attempt < 10 && !walked; ++attempt) {
            const std::size_t from = ReadFile(m_log).size();
            Shell(Xdo("windowfocus --sync " + window));
            Shell(Xdo("keydown a sleep 0.5 keyup a"));
            walked = ReadFile(m_log).find("Joystick direction -1.00 0.00", from) != std::string::npos;
        }
        ASSERT_TRUE(walked) << Diagnosis(file);
        // Standing still on the zone pays its price in about a second.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        game.Signal(SIGTERM);
        EXPECT_EQ(game.Wait(std::chrono::seconds(60)), 0) << ReadFile(m_log);
    }
    const nlohmann::json recorded = ReadReport(m_dir + "/window.json");
    ASSERT_TRUE(recorded.is_object()) << ReadFile(m_log);
    EXPECT_EQ(recorded["facilities"]["1000"], 1) << recorded.dump();

    nlohmann::json replayed;
    ASSERT_NO_FATAL_FAILURE(ExpectReplayOf(recorded, file, "headless", {"--headless"}, replayed));
    EXPECT_EQ(replayed["facilities"], recorded["facilities"]);
    EXPECT_EQ(replayed["purchases"], recorded["purchases"]);
}

#endif
