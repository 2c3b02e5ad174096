// SIGTERM and SIGHUP close the real program's window as closing it would: the game quits and saves.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WindowTestSupport.h"
#include "engine/save/SaveStore.h"

namespace {

using namespace window_test;

/// Whether the program's window shows on `display` within a minute.
bool WindowShows(const std::string& display, pid_t pid) {
    const std::string ask = "DISPLAY=" + display + " timeout 10 xdotool search --sync --onlyvisible --pid " +
                            std::to_string(pid) + " >/dev/null 2>&1";
    for (int attempt = 0; attempt < 6; ++attempt)
        if (std::system(ask.c_str()) == 0) return true;
    return false;
}

} // namespace

TEST(WindowSignal, SigtermAndSighupQuitTheWindowAndSave) {
    std::string why;
    const std::string display = PrivateDisplay(why, true);
    if (display.empty()) GTEST_SKIP() << why;
    for (int sig : {SIGHUP, SIGTERM}) {
        SCOPED_TRACE(::strsignal(sig));
        const std::string dir = ScratchDir("window-signal-" + std::to_string(sig));
        const std::string log = dir + "/log.txt", save = dir + "/save";
        Program program({BATHHOUSE_BINARY, "--save-dir", save, "--seconds", "300"}, log, display);
        ASSERT_TRUE(WindowShows(display, program.Pid())) << ReadFile(log);
        // The save is opened when the game has loaded, half a second or so into the loading screen.
        for (int wait = 0; wait < 600 && !std::filesystem::exists(save + "/save.db"); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(std::filesystem::exists(save + "/save.db")) << ReadFile(log);
        program.Signal(sig);
        ASSERT_EQ(program.Wait(std::chrono::seconds(60)), 0) << ReadFile(log);
        engine::SaveStore store;
        ASSERT_TRUE(store.Open(save + "/save.db"));
        nlohmann::json user;
        int version = 0;
        EXPECT_EQ(store.Load("userdata", user, version), engine::SaveStore::LoadStatus::Ok);
        std::filesystem::remove_all(dir);
    }
}

#endif
