// The game speed in the window with real key presses: 4 runs eight steps of the frame time per drawn
// frame, P pauses and resumes, Escape resumes with the back action; the recording keeps every step and
// the pace, and replays headless and in the window to the same state.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "WindowGameTest.h"

namespace {

using namespace window_test;

class WindowSpeed : public WindowGameTest {
  protected:
    void SetUp() override {
        OpenDisplay("speed", true);
        m_file = m_dir + "/speed.jsonl";
    }
    /// Presses `key` in the focused window until the recording holds `line` at or after `from`
    /// (a busy machine may drop a key); where the line ends, or npos.
    std::size_t PressUntil(const std::string& window, const std::string& key, const std::string& line,
                           std::size_t from) const {
        for (int attempt = 0; attempt < 10; ++attempt) {
            Shell(Xdo("windowfocus --sync " + window));
            Shell(Xdo("key " + key));
            for (int wait = 0; wait < 30; ++wait) {
                const std::size_t at = ReadFile(m_file).find(line, from);
                if (at != std::string::npos) return at + line.size();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        return std::string::npos;
    }
    /// Waits until the recording has `frames` frame lines after `from`.
    bool FramesAfter(std::size_t from, int frames) const {
        for (int wait = 0; wait < 600; ++wait) {
            const std::string text = ReadFile(m_file);
            int n = 0;
            for (std::size_t at = text.find("{\"f\":", from); at != std::string::npos && n < frames;
                 at = text.find("{\"f\":", at + 1))
                ++n;
            if (n >= frames) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    std::string m_file;
};

/// The recording's lines after the header, parsed.
std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    for (std::size_t at = text.find('\n') + 1; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(nlohmann::json::parse(text.substr(at, end - at)));
        at = end + 1;
    }
    return lines;
}

} // namespace

TEST_F(WindowSpeed, FourAndPInARecordedGameReplayToTheSameStateHash) {
    {
        Program game({BATHHOUSE_BINARY, "--save-dir", m_dir + "/save", "--fresh", "--seconds", "600",
                      "--record", m_file, "--report", m_dir + "/window.json"},
                     m_log, m_display);
        const std::string window = WindowOf(m_display, game.Pid());
        ASSERT_FALSE(window.empty()) << ReadFile(m_log);
        ASSERT_TRUE(FramesAfter(0, 120)) << ReadFile(m_log);
        std::size_t at = PressUntil(window, "4", "{\"speed\":8,\"paused\":false}", 0);
        ASSERT_NE(at, std::string::npos) << ReadFile(m_log);
        ASSERT_TRUE(FramesAfter(at, 240));
        // The back action at x8 (the options open), then a pause by P and a resume by P.
        at = PressUntil(window, "Escape", "\"back\":true", at);
        ASSERT_NE(at, std::string::npos) << ReadFile(m_log);
        at = PressUntil(window, "p", "{\"speed\":8,\"paused\":true}", at);
        ASSERT_NE(at, std::string::npos) << ReadFile(m_log);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        at = PressUntil(window, "p", "{\"speed\":8,\"paused\":false}", at);
        ASSERT_NE(at, std::string::npos) << ReadFile(m_log);
        ASSERT_TRUE(FramesAfter(at, 80));
        // Paused again, Escape resumes: the options close with the first step after it.
        at = PressUntil(window, "p", "{\"speed\":8,\"paused\":true}", at);
        ASSERT_NE(at, std::string::npos) << ReadFile(m_log);
        at = PressUntil(window, "Escape", "{\"speed\":8,\"paused\":false}", at);
        ASSERT_NE(at, std::string::npos) << ReadFile(m_log);
        ASSERT_TRUE(FramesAfter(at, 80));
        game.Signal(SIGTERM);
        ASSERT_EQ(game.Wait(std::chrono::seconds(60)), 0) << ReadFile(m_log);
    }
    const nlohmann::json recorded = ReadReport(m_dir + "/window.json");
    ASSERT_TRUE(recorded.is_object()) << ReadFile(m_log);

    // Steps of one drawn frame share its real time: one a drawn frame at x1, up to eight at x8; the
    // back action goes with the first step only; a paused game runs none.
    std::map<double, int> stepsAtX1, stepsAtX8;
    std::map<double, int> backs;
    int speed = 1, framesWhilePaused = 0, paces = 0;
    bool paused = false, backAfterEscapeResume = false, resumedByEscape = false;
    for (const nlohmann::json& line : Lines(ReadFile(m_file))) {
        if (line.contains("speed")) {
            ++paces;
            speed = line["speed"];
            paused = line["paused"];
            resumedByEscape = paces == 5;
            continue;
        }
        if (!line.contains("f")) continue;
        const double rt = line["rt"];
        if (paused) ++framesWhilePaused;
        ++(speed == 1 ? stepsAtX1 : stepsAtX8)[rt];
        if (line.value("back", false)) {
            ++backs[rt];
            if (resumedByEscape) backAfterEscapeResume = true;
        }
        resumedByEscape = false;
    }
    EXPECT_EQ(paces, 5);
    EXPECT_EQ(framesWhilePaused, 0);
    EXPECT_TRUE(backAfterEscapeResume) << "Escape resumes and its back action goes with the first step";
    int most = 0;
    for (const auto& [rt, n] : stepsAtX1)
        EXPECT_EQ(n, 1) << "x1 at " << rt;
    for (const auto& [rt, n] : stepsAtX8) {
        EXPECT_LE(n, 8) << rt;
        most = std::max(most, n);
    }
    EXPECT_GE(most, 2) << "x8 runs several steps per drawn frame";
    ASSERT_FALSE(backs.empty());
    for (const auto& [rt, n] : backs)
        EXPECT_EQ(n, 1) << "the back action went to " << n << " steps of the drawn frame at " << rt;

    // Headless from the file alone, then in the window at the recorded pace.
    nlohmann::json replayed, shown;
    ASSERT_NO_FATAL_FAILURE(ExpectReplayOf(recorded, m_file, "headless", {"--headless"}, replayed));
    ASSERT_NO_FATAL_FAILURE(ExpectReplayOf(recorded, m_file, "shown", {"--no-vsync"}, shown));
}

#endif
