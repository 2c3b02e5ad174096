// Losing the window's focus (or minimising it) pauses the game as P does: the badge says "Paused", the
// game time stands still and the save is written; coming back leaves it paused until P, a speed key,
// Escape or a click. A run of a counted number of frames plays on. The game plays in a window of this
// test process, on a private X display, and the focus changes and keys are pushed into SDL's queue
// between frames.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../game/SessionTestRun.h"
#include "WindowTestSupport.h"
#include "engine/core/Time.h"
#include "engine/save/SaveStore.h"
#include "game/core/OpenAllSave.h"
#include "game/data/UserDataManager.h"
#include "render/FrameCapture.h"
#include "render/WindowRunner.h"

namespace {

void PushWindowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void PushClick(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.state = SDL_PRESSED;
    e.button.x = 200;
    e.button.y = 500;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

/// The vibration switch in the user record on the disk: 1 on, 0 off, -1 none.
int HapticOnDisk(const std::string& saveDir) {
    engine::SaveStore store;
    if (!store.Open(saveDir + "/" + UserDataManager::kSaveFile, engine::SaveStore::Access::Inspect))
        return -1;
    nlohmann::json doc;
    int version = 0;
    if (store.Load(UserDataManager::USER_DATA, doc, version) != engine::SaveStore::LoadStatus::Ok) return -1;
    return doc.contains("Haptic") ? static_cast<int>(doc.value("Haptic", false)) : -1;
}

/// A game of the whole bath house (every facility open, every worker hired) on a save of its own.
struct OpenAllRun {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();
    std::unique_ptr<GameSession> session;

    OpenAllRun() {
        AnalyticsJournal::Clear();
        GameSession::Settings settings;
        settings.contentDir = session_test::ContentDir();
        settings.saveDir = save.Path();
        settings.checkInvariants = true;
        std::string error;
        EXPECT_TRUE(OpenAllSave::Write(settings.contentDir, settings.saveDir, error)) << error;
        session = std::make_unique<GameSession>(settings);
        EXPECT_TRUE(session->Load(error)) << error;
        session->Begin();
    }
    ~OpenAllRun() {
        session.reset();
        AnalyticsJournal::Clear();
        GamePaths::Set(oldContent, oldSave);
    }
};

class WindowFocusPause : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        const std::string display = window_test::UsePrivateDisplay(why);
        if (display.empty()) GTEST_SKIP() << why;
    }
};

} // namespace

TEST_F(WindowFocusPause, AwayPausesAndSavesAndOnlyThePlayerResumes) {
    OpenAllRun run;
    render::WindowSettings settings;
    settings.vsync = false;
    const std::uint64_t lastFrame = 330; // the run is not counted: a counted one keeps on for the focus
    const std::string picture = run.save.Path() + "/paused.png";
    WindowRunner window(*run.session, settings);

    // What is pushed after a drawn frame (it reaches the next one), and what each frame showed.
    struct Step {
        std::function<void()> push;
        const char* what;
    };
    const std::map<std::uint64_t, Step> script = {
        {40, {[] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, "focus lost"}},
        {50, {[] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }, "focus back"}},
        {60, {[] { PushKey(SDLK_w); }, "a walking key"}},
        {70, {[] { PushClick(SDL_BUTTON_RIGHT); }, "a right click"}},
        {80, {[] { PushKey(SDLK_p); }, "P"}},
        {120, {[] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, "focus lost"}},
        {130, {[] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }, "focus back"}},
        {140, {[] { PushClick(SDL_BUTTON_LEFT); }, "a click"}},
        // Minimised, no frame is drawn until the window is back.
        {180,
         {[] {
              PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
              PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
          },
          "minimised and restored"}},
        {200, {[] { PushKey(SDLK_2); }, "speed key 2"}},
        {240, {[] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, "focus lost"}},
        {250, {[] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }, "focus back"}},
        {260, {[] { PushKey(SDLK_ESCAPE); }, "Escape"}},
        {280, {[] { PushKey(SDLK_ESCAPE); }, "Escape (the options close)"}},
        {300, {[] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, "focus lost"}},
        {lastFrame,
         {[] {
              SDL_Event quit{};
              quit.type = SDL_QUIT;
              SDL_PushEvent(&quit);
          },
          "closed"}},
    };
    // Frames 41..80 paused (resumed in 81 by P), 121..140, 181..200, 241..260, 301 on.
    auto pausedIn = [](std::uint64_t f) {
        return (f > 40 && f <= 80) || (f > 120 && f <= 140) || (f > 180 && f <= 200) ||
               (f > 240 && f <= 260) || f > 300;
    };
    std::map<std::uint64_t, std::string> badge;
    std::map<std::uint64_t, double> gameTime;
    std::map<std::uint64_t, int> onDisk;
    const std::string saveDir = run.save.Path();
    window.SetAfterFrame([&](std::uint64_t frame) {
        badge[frame] = window.BadgeText();
        gameTime[frame] = engine::Time::GameTime();
        if (frame == 40 || frame == 120 || frame == 180 || frame == 240)
            if (UserDataManager* data = UserDataManager::instance())
                data->SetHaptic(frame == 40 || frame == 180);
        if (frame == 41 || frame == 121 || frame == 181 || frame == 241)
            onDisk[frame] = HapticOnDisk(saveDir);
        if (auto it = script.find(frame); it != script.end()) it->second.push();
        if (frame == lastFrame) {
            const render::ScreenLayout& screen = window.LastScreen();
            std::string error;
            EXPECT_TRUE(render::CaptureFrame(picture, screen.width, screen.height, error)) << error;
        }
    });
    const int code = window.Run();
    std::string log;
    for (const std::string& line : run.log.Texts())
        log += line + "\n";
    ASSERT_EQ(code, 0) << log;
    ASSERT_EQ(badge.size(), lastFrame);

    for (std::uint64_t f = 2; f <= lastFrame; ++f) {
        const char* last = "the start";
        for (const auto& [at, step] : script)
            if (at < f) last = step.what;
        if (pausedIn(f)) {
            EXPECT_EQ(badge[f], "Paused") << "frame " << f << ", after " << last;
            EXPECT_EQ(gameTime[f], gameTime[f - 1]) << "frame " << f << " ran the game, after " << last;
        } else {
            EXPECT_NE(badge[f], "Paused") << "frame " << f << ", after " << last;
            EXPECT_GT(gameTime[f], gameTime[f - 1]) << "frame " << f << " stood still, after " << last;
        }
    }
    EXPECT_EQ(badge[230], "\u00d72") << "the speed key resumes at its speed";
    EXPECT_EQ(badge[270], "\u00d72") << "Escape resumes at the speed before";
    // The switch changed after the frame before (not written by then) and the pause saved it.
    for (const auto& [frame, haptic] : onDisk)
        EXPECT_EQ(haptic, frame == 41 || frame == 181 ? 1 : 0) << "the pause at frame " << frame << " saved";
    // A picture of the last frame, paused by the focus.
    window_test::Picture shot;
    ASSERT_TRUE(shot.Load(picture));
    if (const char* keep = std::getenv("BATHHOUSE_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(picture, std::string(keep) + "/focus-lost-paused.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST_F(WindowFocusPause, ACountedRunPlaysOnWithoutTheFocus) {
    session_test::SessionRun run(1);
    render::WindowSettings settings;
    settings.vsync = false;
    settings.frames = 60;
    WindowRunner window(*run.session, settings);
    std::map<std::uint64_t, double> gameTime;
    window.SetAfterFrame([&](std::uint64_t frame) {
        EXPECT_EQ(window.BadgeText(), "") << "frame " << frame;
        gameTime[frame] = engine::Time::GameTime();
        if (frame == 10) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        if (frame == 20) PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    });
    ASSERT_EQ(window.Run(), 0);
    EXPECT_NEAR(gameTime[60] - gameTime[1], 59.0 / 60.0, 1e-3) << "every counted frame ran its step";
}

#endif
