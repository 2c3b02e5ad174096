// The real program in a window draws the loading screen, then the game, and writes each as a picture.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>

#include "WindowTestSupport.h"

namespace {

using namespace window_test;

TEST(WindowScreenshot, LoadingAndInGamePicturesAreDrawnAndDiffer) {
    std::string why;
    const std::string display = Display::Shared(why);
    if (display.empty()) GTEST_SKIP() << "no window can be opened here: " << why;
    const std::string dir = ScratchDir("screenshot");

    Picture pictures[2];
    const char* frames[2] = {"2", "200"}; // the loading screen, then the game after 200 frames (3.3 s)
    for (int i = 0; i < 2; ++i) {
        const std::string png = dir + "/frame" + frames[i] + ".png", log = dir + "/log" + frames[i] + ".txt";
        Program program({BATHHOUSE_BINARY, "--verbose", "--save-dir", dir + "/save", "--fresh", "--seed", "7",
                         "--frames", frames[i], "--screenshot", png},
                        log, display);
        ASSERT_EQ(program.Wait(std::chrono::seconds(240)), 0) << ReadFile(log);
        ASSERT_TRUE(pictures[i].Load(png)) << png << " is not a picture\n" << ReadFile(log);
        EXPECT_NE(ReadFile(log).find("Screenshot written to " + png), std::string::npos) << ReadFile(log);
    }
    for (const Picture& p : pictures) {
        EXPECT_EQ(p.width, pictures[0].width);
        EXPECT_EQ(p.height, pictures[0].height);
        EXPECT_GE(p.width, 320);
        // Not a blank frame: a good part of the picture differs from its corner.
        EXPECT_GT(p.ShareUnlikeFirst(), 0.05);
    }
    EXPECT_GT(pictures[0].ShareUnlike(pictures[1]), 0.05) << "the loading screen and the game look the same";
    std::filesystem::remove_all(dir);
}

TEST(WindowScreenshot, UnwritablePictureFailsTheRun) {
    std::string why;
    const std::string display = Display::Shared(why);
    if (display.empty()) GTEST_SKIP() << "no window can be opened here: " << why;
    const std::string dir = ScratchDir("screenshot-bad");
    const std::string log = dir + "/log.txt";
    // A missing folder is refused before the run (see the program's error tests); a socket passes that
    // check but cannot be opened as a file when the picture is taken.
    const std::string socketPath = dir + "/shot.sock";
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    Program program({BATHHOUSE_BINARY, "--save-dir", dir + "/save", "--fresh", "--frames", "1",
                     "--screenshot", socketPath},
                    log, display);
    EXPECT_EQ(program.Wait(std::chrono::seconds(240)), 1) << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("bathhouse: screenshot: cannot write"), std::string::npos) << ReadFile(log);
    ::close(sock);
    std::filesystem::remove_all(dir);
}

} // namespace

#endif
