// The game's own message window (for when the system's message box cannot be shown): the message
// drawn in the game's font, closed by a key, a click or the window's close button, or by the tests'
// timeout; nothing without a display. The window opens in this test process on a private X display;
// another thread plays the player.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "../game/StartUpTestSupport.h"
#include "WindowTestSupport.h"
#include "render/ErrorBox.h"

namespace {

const char* kMessage =
    "The save folder /home/player/.local/share/bathhouse/saves/kept/in/a/folder/deep/down/in/the/home "
    "is in use by another running copy of the game";

class ErrorBoxWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        m_display = window_test::UsePrivateDisplay(why);
        if (m_display.empty()) GTEST_SKIP() << why;
    }
    std::string m_display;
};

/// Pushes `event` a little after the window has opened (a window event says it has).
void PushSoon(SDL_Event event) {
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    SDL_PushEvent(&event);
}

} // namespace

TEST_F(ErrorBoxWindow, AKeyAClickOrClosingTheWindowCloseIt) {
    SDL_Event key{}, click{}, close{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    struct Case {
        const char* name;
        SDL_Event event;
    };
    for (const Case& c : {Case{"key", key}, Case{"click", click}, Case{"close", close}}) {
        SCOPED_TRACE(c.name);
        std::thread player(PushSoon, c.event);
        const auto start = std::chrono::steady_clock::now();
        const render::ErrorBox::Answer answer =
            render::ErrorBox::ShowInWindow("bathhouse", kMessage, {20000, ""});
        player.join();
        EXPECT_EQ(answer, render::ErrorBox::Answer::Closed);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    }
}

TEST_F(ErrorBoxWindow, ShowsTheWholeMessageInTheGamesFontUntilTheTimeout) {
    startup_test::TempDir dir;
    const std::string picture = dir.Path() + "/message.png";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(render::ErrorBox::ShowInWindow("bathhouse", kMessage, {600, picture}),
              render::ErrorBox::Answer::TimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
    window_test::Picture shot;
    ASSERT_TRUE(shot.Load(picture));
    EXPECT_EQ(shot.width, 560);
    // Dark ground, the message in white over three lines, the long path broken (the title and the
    // hint are not white).
    std::size_t white = 0, dark = 0, rowsWithText = 0;
    for (int y = 0; y < shot.height; ++y) {
        bool any = false;
        for (int x = 0; x < shot.width; ++x) {
            const unsigned char* p = &shot.rgb[(static_cast<std::size_t>(y) * shot.width + x) * 3];
            dark += p[0] < 60 && p[1] < 60 && p[2] < 60;
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
                ++white;
                any = true;
            }
        }
        rowsWithText += any;
    }
    EXPECT_GT(static_cast<double>(dark) / static_cast<double>(shot.rgb.size() / 3), 0.7) << "mostly dark";
    EXPECT_GT(white, 500u) << "the message in white";
    EXPECT_GT(rowsWithText, 3u * 12u) << "three lines of the message";
    if (const char* keep = std::getenv("BATHHOUSE_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(picture, std::string(keep) + "/message-in-game-window.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

// Without a display, so that no window opens in this process (the sanitizers' leak check at exit
// crashed now and then after one had): a system box that shows is all; one that fails says so and
// the game's own window, which cannot open here either, leaves the message unshown.
TEST(ErrorBox, TheSystemBoxFirstThenTheGamesOwnWindow) {
    const char* old = std::getenv("DISPLAY");
    const char* oldWayland = std::getenv("WAYLAND_DISPLAY");
    const std::string kept = old ? old : "", keptWayland = oldWayland ? oldWayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    for (const bool systemShows : {true, false}) {
        int asked = 0;
        const render::ErrorBox::SystemBox system = [&](const std::string& title, const std::string& message,
                                                       std::string& error) {
            ++asked;
            EXPECT_EQ(title, "bathhouse");
            EXPECT_EQ(message, kMessage);
            if (!systemShows) error = "no dialog helper";
            return systemShows;
        };
        startup_test::LogCapture log;
        EXPECT_EQ(render::ErrorBox::Show("bathhouse", kMessage, system, {300, ""}), systemShows);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(log.Count("no system message box (no dialog helper); the game shows its own"),
                  systemShows ? 0 : 1);
    }
    if (!kept.empty()) setenv("DISPLAY", kept.c_str(), 1);
    if (!keptWayland.empty()) setenv("WAYLAND_DISPLAY", keptWayland.c_str(), 1);
}

TEST(ErrorBox, WithoutADisplayNeitherBoxShows) {
    const char* old = std::getenv("DISPLAY");
    const char* oldWayland = std::getenv("WAYLAND_DISPLAY");
    const std::string kept = old ? old : "", keptWayland = oldWayland ? oldWayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    startup_test::LogCapture log;
    EXPECT_EQ(render::ErrorBox::ShowInWindow("bathhouse", kMessage, {500, ""}),
              render::ErrorBox::Answer::NoWindow);
    EXPECT_FALSE(render::ErrorBox::Show("bathhouse", kMessage));
    if (!kept.empty()) setenv("DISPLAY", kept.c_str(), 1);
    if (!keptWayland.empty()) setenv("WAYLAND_DISPLAY", keptWayland.c_str(), 1);
}

#endif
