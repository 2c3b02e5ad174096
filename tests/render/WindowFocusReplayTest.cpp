// A recorded window game that loses the focus (its window hidden and shown again with xdotool) is
// paused until P: the recording holds the pause by the window, the save's pause hook and the resume,
// and replays headless to the same state hash.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include "WindowGameTest.h"

namespace {

using namespace window_test;

class WindowFocusReplay : public WindowGameTest {
  protected:
    void SetUp() override { OpenDisplay("focus-replay", true); }

    /// Where `line` ends in the recording at or after `from`, waiting up to `tenths` tenths of a
    /// second; npos if it does not come.
    std::size_t Wait(const std::string& file, const std::string& line, std::size_t from, int tenths) const {
        for (int wait = 0; wait < tenths; ++wait) {
            const std::size_t at = ReadFile(file).find(line, from);
            if (at != std::string::npos) return at + line.size();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::string::npos;
    }
};

} // namespace

TEST_F(WindowFocusReplay, AGamePausedByLosingTheFocusResumesByPAndReplaysToTheSameStateHash) {
    const std::string file = m_dir + "/focus.jsonl";
    {
        Program game({BATHHOUSE_BINARY, "--save-dir", m_dir + "/save", "--fresh", "--seconds", "600",
                      "--record", file, "--report", m_dir + "/window.json"},
                     m_log, m_display);
        const std::string window = WindowOf(m_display, game.Pid());
        ASSERT_FALSE(window.empty()) << ReadFile(m_log);
        ASSERT_GE(RecordedSeconds(file, 2.0), 2.0) << ReadFile(m_log);
        // Hidden, the window loses the focus: the pause by key and the session's pause.
        std::size_t at = std::string::npos;
        for (int attempt = 0; attempt < 10 && at == std::string::npos; ++attempt) {
            Shell(Xdo("windowfocus --sync " + window));
            Shell(Xdo("windowunmap --sync " + window));
            Shell(Xdo("windowmap --sync " + window));
            at = Wait(file, "{\"speed\":1,\"paused\":true}", 0, 30);
        }
        ASSERT_NE(at, std::string::npos) << ReadFile(m_log);
        ASSERT_NE(Wait(file, "{\"pause\":true}", at, 30), std::string::npos) << ReadFile(file).substr(at);
        // Back in the window, the game stays paused until P.
        Shell(Xdo("windowfocus --sync " + window));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(ReadFile(file).find("{\"f\":", at), std::string::npos) << "frames ran with the focus back";
        std::size_t resumed = std::string::npos;
        for (int attempt = 0; attempt < 10 && resumed == std::string::npos; ++attempt) {
            Shell(Xdo("windowfocus --sync " + window));
            Shell(Xdo("key p"));
            resumed = Wait(file, "{\"speed\":1,\"paused\":false}", at, 30);
        }
        ASSERT_NE(resumed, std::string::npos) << ReadFile(m_log);
        EXPECT_NE(Wait(file, "{\"pause\":false}", resumed, 30), std::string::npos) << "the session resumes";
        ASSERT_NE(Wait(file, "{\"f\":", resumed, 100), std::string::npos);
        game.Signal(SIGTERM);
        ASSERT_EQ(game.Wait(std::chrono::seconds(60)), 0) << ReadFile(m_log);
    }
    const nlohmann::json recorded = ReadReport(m_dir + "/window.json");
    ASSERT_TRUE(recorded.is_object()) << ReadFile(m_log);
    nlohmann::json replayed;
    ASSERT_NO_FATAL_FAILURE(ExpectReplayOf(recorded, file, "headless", {"--headless"}, replayed));
}

#endif
