// A window run keeps its console to the warnings: the info lines and the sound library's own complaints
// (ALSA's "ALSA lib ..." lines when it finds no sound card) go to the run's log file.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "WindowTestSupport.h"
#include "app/LogFiles.h"

namespace {

using namespace window_test;

} // namespace

TEST(WindowQuietConsole, InfoLinesAndTheSoundLibrarysComplaintsGoToTheLogFileOnly) {
    std::string why;
    const std::string display = PrivateDisplay(why, false);
    if (display.empty()) GTEST_SKIP() << why;
    const std::string dir = ScratchDir("quiet-window"), log = dir + "/console.txt";
    // ALSA with a card that is nowhere: it complains on every machine, as it does where there is none.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CARD", "bathhouse-no-such-card", 1);
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    const std::string oldStateHome = stateHome ? stateHome : "";
    setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
    int code = -1;
    {
        Program program({BATHHOUSE_BINARY, "--save-dir", dir + "/save", "--fresh", "--frames", "30"}, log,
                        display);
        code = program.Wait(std::chrono::seconds(240));
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("ALSA_CARD");
    if (stateHome)
        setenv("XDG_STATE_HOME", oldStateHome.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");

    const std::string console = ReadFile(log);
    ASSERT_EQ(code, 0) << console;
    const std::string folder = dir + "/state/bathhouse";
    const std::vector<std::string> runs = LogFiles::RunFiles(folder);
    ASSERT_EQ(runs.size(), 1u) << console;
    const std::string file = ReadFile(folder + "/" + runs[0]);
    for (const char* line : {"ALSA lib ", "OpenGL: ", "AppLovinManager Init", "window: drawn frames"}) {
        EXPECT_EQ(console.find(line), std::string::npos) << line << "\n" << console;
        EXPECT_NE(file.find(std::string(" info: ") + line), std::string::npos) << line << "\n" << file;
    }
    // What the player is told: there is no sound (a warning, on the console and in the file).
    EXPECT_NE(console.find("sound: no sound device ("), std::string::npos) << console;
    EXPECT_NE(file.find(" warning: sound: no sound device ("), std::string::npos) << file;
    std::filesystem::remove_all(dir);
}

#endif
