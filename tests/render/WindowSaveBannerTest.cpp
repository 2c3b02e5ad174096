// A game whose save cannot be written shows the warning as a red banner under the top row, whole
// inside the window, in a wide and in a narrow window. The game plays in a window of this test
// process, on a private X display, on a disk that turns full after the start.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../game/FailingDisk.h"
#include "../game/SessionTestRun.h"
#include "WindowTestSupport.h"
#include "game/data/UserDataManager.h"
#include "render/WindowRunner.h"

namespace {

class WindowSaveBanner : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        const std::string display = window_test::UsePrivateDisplay(why);
        if (display.empty()) GTEST_SKIP() << why;
    }
};

} // namespace

TEST_F(WindowSaveBanner, AFullDiskShowsARedBannerWholeInTheWindow) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1280, 720}, Case{480, 640}}) {
        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(at);
        startup_test::FailingDisk disk;
        session_test::SessionRun run(1);
        const std::string picture = run.save.Path() + "/banner.png";
        render::WindowSettings settings;
        settings.vsync = false;
        settings.frames = 400; // past the first periodic save (5 s)
        settings.width = c.width;
        settings.height = c.height;
        settings.screenshotFile = picture;
        WindowRunner window(*run.session, settings);
        window.SetAfterFrame([&disk](std::uint64_t frame) {
            if (frame == 10) {
                disk.Set(startup_test::FailingDisk::Fault::Full);
                if (UserDataManager* data = UserDataManager::instance()) data->SetHaptic(true);
            }
        });
        ASSERT_EQ(window.Run(), 0);
        ASSERT_FALSE(UserDataManager::instance()->SaveNotice().empty());

        const render::ScreenLayout& screen = window.LastScreen();
        const render::ScreenRect* banner = nullptr;
        for (const render::ScreenLayout::Piece& p : screen.interface)
            if (p.name == "save banner") banner = &p.rect;
        ASSERT_NE(banner, nullptr) << "no banner drawn";
        EXPECT_GE(banner->x, 0);
        EXPECT_GE(banner->y, 0);
        EXPECT_LE(banner->x + banner->width, static_cast<float>(screen.width));
        EXPECT_LE(banner->y + banner->height, static_cast<float>(screen.height) * 0.5f);
        EXPECT_GE(banner->height, 15.0f * 1.3f) << "room for text at least 15 pixels high";

        // Most of the band is its deep red (the rest is its white text).
        window_test::Picture shot;
        ASSERT_TRUE(shot.Load(picture));
        int red = 0, all = 0;
        for (int y = static_cast<int>(banner->y) + 3; y < static_cast<int>(banner->y + banner->height) - 3;
             ++y)
            for (int x = static_cast<int>(banner->x) + 8; x < static_cast<int>(banner->x + banner->width) - 8;
                 ++x, ++all) {
                const unsigned char* p = &shot.rgb[(static_cast<std::size_t>(y) * shot.width + x) * 3];
                red += p[0] > 130 && p[0] < 190 && p[1] < 50 && p[2] < 50;
            }
        ASSERT_GT(all, 0);
        EXPECT_GT(static_cast<double>(red) / all, 0.6) << "red " << red << " of " << all;
        if (const char* keep = std::getenv("BATHHOUSE_KEEP_SCREENSHOTS"))
            std::filesystem::copy_file(picture, std::string(keep) + "/save-banner-" + at + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

#endif
