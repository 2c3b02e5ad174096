// "New game" in the real program's window: Escape opens the options, the button asks, confirming sets
// the save aside and a new game starts in the same window, which then closes as usual.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "engine/core/Log.h"
#include "engine/save/SaveStore.h"

namespace {

using namespace window_test;

/// The saves set aside in `folder` (their journals not counted).
int SetAside(const std::string& folder) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        n += name.starts_with("save.db.old-") && !name.ends_with("-wal") && !name.ends_with("-shm");
    }
    return n;
}

/// The new game's save holds its user record (written within seconds of its start), waiting up to a
/// minute for it.
bool NewGameSaved(const std::string& file) {
    engine::Log::SetConsole(false); // each look says that it only reads
    bool saved = false;
    for (int wait = 0; wait < 600 && !saved; ++wait) {
        if (std::filesystem::exists(file)) {
            engine::SaveStore store;
            saved = store.Open(file, engine::SaveStore::Access::ReadOnly) && store.HasKey("userdata");
        }
        if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    engine::Log::SetConsole(true);
    return saved;
}

} // namespace

TEST(WindowNewGame, ConfirmingSetsTheSaveAsideAndANewGameStartsInTheSameWindow) {
    std::string why;
    const std::string display = PrivateDisplay(why, true);
    if (display.empty()) GTEST_SKIP() << why;
    const std::string dir = ScratchDir("newgame"), log = dir + "/log.txt", save = dir + "/save";
    const std::string recording = dir + "/run.jsonl";
    RememberWindow(log, 0, 0, 1280, 720); // the whole screen, where the buttons are aimed at
    Program program({BATHHOUSE_BINARY, "--verbose", "--save-dir", save, "--fresh", "--seconds", "600",
                     "--record", recording},
                    log, display);
    const std::string window = WindowOf(display, program.Pid());
    ASSERT_FALSE(window.empty()) << ReadFile(log);
    auto xdo = [&](const std::string& args) {
        Shell("DISPLAY=" + display + " timeout 60 xdotool " + args + " 2>/dev/null");
    };

    // The interface is 1080 canvas units high, and the options popup, 1100 high, shrinks to 0.711 to
    // fit under the money strip and its note (down to 250 units from the top), centred 125 units below
    // the middle: on the 720-pixel window its "New game" button is 245 px below the centre, and the
    // question's "New game" 85 px above it and 95 px left.
    // The game may still be loading at first (a window without the focus pauses it): try again.
    for (int attempt = 0; attempt < 40 && SetAside(save) == 0; ++attempt) {
        xdo("windowfocus --sync " + window);
        xdo("key --window " + window + " Escape sleep 0.4 mousemove --window " + window +
            " 640 605 click 1 sleep 0.4 mousemove --window " + window + " 545 519 click 1 sleep 1");
        if (SetAside(save) == 0) xdo("key --window " + window + " Escape sleep 0.5"); // start over
    }
    ASSERT_EQ(SetAside(save), 1) << "the old save is set aside\n" << ReadFile(log);
    EXPECT_TRUE(NewGameSaved(save + "/save.db")) << "the new game runs and saves\n" << ReadFile(log);
    EXPECT_EQ(WindowOf(display, program.Pid()), window) << "the same window";

    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(std::chrono::seconds(60)), 0) << ReadFile(log);
    const std::string out = ReadFile(log);
    EXPECT_NE(out.find("New game: the player asked for a new game"), std::string::npos) << out;
    // The new game loaded and ran: its start-up once more after the question.
    const std::size_t asked = out.find("New game: the player asked");
    EXPECT_NE(out.find("GameManager LoadComplete", asked), std::string::npos) << out;
    EXPECT_EQ(SetAside(save), 1) << "closing sets nothing more aside";

    // The recording ended with the old game: its end line, and it replays to its end.
    const std::string recorded = ReadFile(recording);
    EXPECT_NE(out.find("the recording ends at the new game"), std::string::npos) << out;
    const std::size_t last = recorded.rfind("{\"end\":");
    ASSERT_NE(last, std::string::npos) << recorded.substr(0, 400);
    EXPECT_EQ(recorded.find('\n', last), recorded.size() - 1) << "nothing after the end line";
    const std::string replay = std::string("'") + BATHHOUSE_BINARY + "' --headless --replay '" + recording +
                               "' > '" + dir + "/replay.txt' 2>&1";
    EXPECT_EQ(std::system(replay.c_str()), 0) << ReadFile(dir + "/replay.txt");
    std::filesystem::remove_all(dir);
}

#endif
