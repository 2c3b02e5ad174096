// The statistics panel in the real program's window: Tab opens it over the game and closes it again,
// and a recording of a game in which it was opened plays the same game headless.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include "WindowGameTest.h"

namespace {

using namespace window_test;

class WindowStatistics : public WindowGameTest {
  protected:
    void SetUp() override { OpenDisplay("statistics", true); }

    /// A bot's game of 900 drawn frames with Tab pressed `taps` times two seconds in (the panel open
    /// after an odd number), its last frame in `picture`; `recorded` gets its report.
    void Play(int taps, const std::string& name, Picture& picture, nlohmann::json& recorded) {
        const std::string png = m_dir + "/" + name + ".png", report = m_dir + "/" + name + ".json";
        Program game({BATHHOUSE_BINARY, "--save-dir", m_dir + "/" + name, "--fresh", "--seed", "5",
                      "--autoplay", "--frames", "900", "--screenshot", png, "--record",
                      m_dir + "/" + name + ".jsonl", "--report", report},
                     m_log, m_display);
        const std::string window = WindowOf(m_display, game.Pid());
        ASSERT_FALSE(window.empty()) << ReadFile(m_log);
        // Two seconds of game in, the interface has loaded (however fast this machine draws).
        ASSERT_GE(RecordedSeconds(m_dir + "/" + name + ".jsonl", 2), 2) << ReadFile(m_log);
        std::string keys = "windowfocus --sync " + window;
        for (int i = 0; i < taps; ++i)
            keys += " key --window " + window + " Tab sleep 0.3";
        Shell(Xdo(keys));
        ASSERT_EQ(game.Wait(std::chrono::seconds(240)), 0) << ReadFile(m_log);
        ASSERT_TRUE(picture.Load(png)) << ReadFile(m_log);
        recorded = ReadReport(report);
        ASSERT_TRUE(recorded.is_object()) << ReadFile(m_log);
    }
};

/// Share of the picture in the panel's backdrop colour.
double BackdropShare(const Picture& p) {
    std::size_t n = p.rgb.size() / 3, backdrop = 0;
    for (std::size_t i = 0; i < n; ++i)
        backdrop += std::abs(p.rgb[i * 3] - 245) <= 3 && std::abs(p.rgb[i * 3 + 1] - 240) <= 3 &&
                    std::abs(p.rgb[i * 3 + 2] - 230) <= 3;
    return n ? static_cast<double>(backdrop) / static_cast<double>(n) : 0;
}

TEST_F(WindowStatistics, TabOpensThePanelOverTheGameAndItsGamePlaysTheSameWhenReplayed) {
    Picture open, closed;
    nlohmann::json withPanel, without;
    ASSERT_NO_FATAL_FAILURE(Play(3, "open", open, withPanel)); // opened, closed, opened
    ASSERT_NO_FATAL_FAILURE(Play(2, "closed", closed, without));
    EXPECT_GT(BackdropShare(open), 0.4) << "the panel covers the game";
    EXPECT_LT(BackdropShare(closed), 0.1) << "Tab again closes it";
    // Only the window saw the panel: the recording plays the same game without a window.
    nlohmann::json replayed;
    ASSERT_NO_FATAL_FAILURE(
        ExpectReplayOf(withPanel, m_dir + "/open.jsonl", "replay", {"--headless"}, replayed));
}

} // namespace

#endif
