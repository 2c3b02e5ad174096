// Without a display the window program says it cannot open a window and stops, instead of running
// where nobody can see it.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include "../app/ProgramTestSupport.h"

TEST(WindowNoDisplay, WithoutADisplayTheProgramSaysSoInOneLineAndStops) {
    using namespace program_test;
    Scratch dir("no-display");
    Environment env;
    env.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    Program p({"--save-dir", dir.File("save")}, dir.File("out.txt"), dir.File("err.txt"), env);
    const int code = p.Wait(std::chrono::seconds(120));
    EXPECT_NE(code, -1) << "still running after two minutes";
    EXPECT_NE(code, 0);
    // SDL's own probing may say something first (a Wayland library without XDG_RUNTIME_DIR does);
    // the program's line is the last, and the only one of its own.
    const std::vector<std::string> lines = Lines(p.Err());
    ASSERT_FALSE(lines.empty());
    const std::string& last = lines.back();
    EXPECT_TRUE(last.starts_with("bathhouse: cannot open a window (")) << p.Err();
    EXPECT_TRUE(last.ends_with("); run with --headless")) << p.Err();
    int own = 0;
    for (const std::string& l : lines)
        own += l.starts_with("bathhouse:");
    EXPECT_EQ(own, 1) << p.Err();
}

#endif
