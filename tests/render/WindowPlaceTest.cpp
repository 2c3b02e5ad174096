// The window remembers itself: its size, place and fullscreen come back on the next start (from its
// settings file in the test's own settings folder), and a broken settings file is set aside with one
// warning while the window opens at its first size. On the private X server of the tests (1280×720,
// no window manager).
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "WindowGameTest.h"

namespace {

using namespace window_test;

class WindowPlace : public WindowGameTest {
  protected:
    void SetUp() override {
        OpenDisplay("place", true);
        m_file = ConfigDirFor(m_log) + "/bathhouse/window.json";
    }
    /// Plays a new game in the window until `act` has been done to it and the settings file holds
    /// `until` (or a minute has passed), then stops it with SIGTERM; with `frames`, it draws that many
    /// frames and ends by itself, and the file must hold `until` then. Its report's "screen".
    nlohmann::json Play(int run, const std::function<void(const std::string& window)>& act,
                        const nlohmann::json& until, int frames = 0) const {
        const std::string report = m_dir + "/report" + std::to_string(run) + ".json";
        {
            std::vector<std::string> args{BATHHOUSE_BINARY, "--open-all",
                                          "--save-dir",     m_dir + "/save" + std::to_string(run),
                                          "--report",       report};
            if (frames > 0) args.insert(args.end(), {"--frames", std::to_string(frames)});
            Program game(args, m_log, m_display);
            if (frames > 0) {
                EXPECT_EQ(game.Wait(std::chrono::seconds(120)), 0) << ReadFile(m_log);
            } else {
                const std::string window = WindowOf(m_display, game.Pid());
                EXPECT_FALSE(window.empty()) << ReadFile(m_log);
                if (window.empty()) return {};
                act(window);
                for (int wait = 0; wait < 600 && Settings() != until; ++wait)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                game.Signal(SIGTERM);
                EXPECT_EQ(game.Wait(std::chrono::seconds(60)), 0) << ReadFile(m_log);
            }
            EXPECT_EQ(Settings(), until) << ReadFile(m_log);
        }
        const nlohmann::json r = ReadReport(report);
        EXPECT_TRUE(r.is_object()) << ReadFile(m_log);
        return r.is_object() ? r["screen"] : nlohmann::json();
    }
    nlohmann::json Settings() const {
        const std::string text = ReadFile(m_file);
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
    }
    static nlohmann::json Window(int x, int y, int w, int h, bool fullscreen) {
        return {{"x", x}, {"y", y}, {"width", w}, {"height", h}, {"fullscreen", fullscreen}};
    }
    std::string m_file;
};

} // namespace

TEST_F(WindowPlace, SizePlaceAndFullscreenComeBackOnTheNextStart) {
    // A first start: the first size for a 1280×720 screen, centred. The player moves it, makes it
    // smaller and then fullscreen, and quits.
    const nlohmann::json first = Play(
        1,
        [&](const std::string& w) {
            Shell(Xdo("windowsize --sync " + w + " 800 450"));
            Shell(Xdo("windowmove --sync " + w + " 100 80"));
            for (int wait = 0; wait < 300 && Settings() != Window(100, 80, 800, 450, false); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            Shell(Xdo("key --window " + w + " F11"));
        },
        Window(100, 80, 800, 450, true));
    EXPECT_EQ(first["window"], Window(0, 0, 1280, 720, true)) << first.dump();
    EXPECT_EQ(first["width"], 1280);
    EXPECT_EQ(first["height"], 720);

    // The next start is fullscreen again; F11 gives back the window as it was before.
    const nlohmann::json second = Play(
        2, [&](const std::string& w) { Shell(Xdo("key --window " + w + " F11")); },
        Window(100, 80, 800, 450, false));
    EXPECT_EQ(second["window"], Window(100, 80, 800, 450, false)) << second.dump();
    EXPECT_EQ(second["width"], 800) << "the frame is drawn at the window's size";
    EXPECT_EQ(second["height"], 450);

    // And the one after opens there.
    // (It draws its frames and ends by itself: nothing changes that would say it has drawn one.)
    const nlohmann::json third = Play(3, {}, Window(100, 80, 800, 450, false), 30);
    EXPECT_EQ(third["window"], Window(100, 80, 800, 450, false)) << third.dump();
}

TEST_F(WindowPlace, BrokenSettingsAreSetAsideAndTheWindowOpensAsNew) {
    std::filesystem::create_directories(std::filesystem::path(m_file).parent_path());
    std::ofstream(m_file) << R"({"x": 100, "y": 80, "width": 800, "height": true, "fullscreen": false})";
    const nlohmann::json screen = Play(
        1, [](const std::string&) {}, Window(52, 29, 1176, 661, false));
    EXPECT_EQ(screen["window"], Window(52, 29, 1176, 661, false)) << screen.dump();
    const std::string log = ReadFile(m_log);
    EXPECT_NE(log.find(m_file + ": field 'height'"), std::string::npos) << log;
    int setAside = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(m_file).parent_path()))
        setAside += e.path().filename().string().rfind("window.json.broken-", 0) == 0;
    EXPECT_EQ(setAside, 1);
}

#endif
