// The real program's sound device: the window opens one (SDL's disk driver writes what it plays to a
// file), goes on without one when the machine has none, and a headless run opens none at all.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>

#include "WindowTestSupport.h"

namespace {

using namespace window_test;

int LinesStartingWith(const std::string& text, const std::string& start) {
    int n = 0;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        n += l.starts_with(start);
    return n;
}

} // namespace

TEST(WindowSound, TheWindowOpensTheSoundDeviceOrGoesOnWithoutAndAHeadlessRunOpensNone) {
    std::string why;
    const std::string display = Display::Shared(why);
    if (display.empty()) GTEST_SKIP() << "no window can be opened here: " << why;
    struct Case {
        const char* what;
        bool headless;
        const char* driver;
        bool deviceFile;     // the disk driver's file was written
        const char* logLine; // the program's one sound line, or "" for none
    };
    const Case cases[] = {
        {"window, a device", false, "disk", true, "sound: playing through disk at 44100 Hz"},
        {"window, no device", false, "nosuchdriver", false, "sound: no sound device ("},
        {"headless", true, "disk", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = ScratchDir("sound"), file = dir + "/played.raw", log = dir + "/log.txt";
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        std::vector<std::string> args = {BATHHOUSE_BINARY, "--verbose", "--save-dir", dir + "/save",
                                         "--fresh",        "--frames",  "30"};
        if (c.headless) args.push_back("--headless");
        Program program(args, log, display);
        const int code = program.Wait(std::chrono::seconds(240));
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        const std::string text = ReadFile(log);
        EXPECT_EQ(code, 0) << text;
        EXPECT_EQ(std::filesystem::exists(file), c.deviceFile) << text;
        EXPECT_EQ(LinesStartingWith(text, "sound:"), *c.logLine ? 1 : 0) << text;
        if (*c.logLine) {
            EXPECT_NE(text.find(c.logLine), std::string::npos) << text;
        }
        if (!c.deviceFile && !c.headless) {
            EXPECT_NE(text.find("); playing without sound"), std::string::npos) << text;
        }
        std::filesystem::remove_all(dir);
    }
}

#endif
