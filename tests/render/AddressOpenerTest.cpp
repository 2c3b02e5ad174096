// Opening the privacy policy's address: a missing xdg-open fails at once, one that ends with a failure
// (no browser set up) fails when it ends, one that works does not fail. A fake xdg-open on PATH plays
// each case.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "../game/StartUpTestSupport.h"
#include "render/AddressOpener.h"

#if defined(__unix__)

TEST(AddressOpener, SaysWhenNoBrowserOpenedTheAddress) {
    struct Case {
        const char* name;
        const char* script; // the fake xdg-open; nullptr: none on PATH
        bool starts, fails;
    };
    const Case cases[] = {
        {"no xdg-open", nullptr, false, true},
        {"xdg-open finds no browser", "exit 3", true, true},
        {"xdg-open dies", "kill -9 $$", true, true},
        {"a browser opens it", "echo \"$1\" > \"$(dirname \"$0\")/opened\"", true, false},
    };
    const char* oldPath = std::getenv("PATH");
    const std::string keptPath = oldPath ? oldPath : "";
    const std::string url = "https://bathhouse.example.org/privacy?a=1&b=$(x)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startup_test::TempDir dir;
        if (c.script) {
            const std::string tool = dir.Path() + "/xdg-open";
            std::ofstream(tool) << "#!/bin/sh\n" << c.script << "\n";
            std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
        }
        setenv("PATH", (dir.Path() + ":/bin:/usr/bin").c_str(), 1);
        if (!c.script) setenv("PATH", dir.Path().c_str(), 1);
        render::AddressOpener opener;
        std::string why, failedUrl;
        const bool started = opener.Open(url, why);
        setenv("PATH", keptPath.c_str(), 1);
        EXPECT_EQ(started, c.starts) << why;
        bool failed = !started;
        for (int wait = 0; wait < 100 && opener.Running(); ++wait) {
            failed = opener.Poll(failedUrl, why) || failed;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_FALSE(opener.Running());
        EXPECT_EQ(failed, c.fails) << why;
        if (started && c.fails) {
            EXPECT_EQ(failedUrl, url);
        }
        EXPECT_FALSE(opener.Poll(failedUrl, why)) << "said once";
        if (!c.fails) {
            std::ifstream opened(dir.Path() + "/opened");
            std::string got;
            std::getline(opened, got);
            EXPECT_EQ(got, url) << "the address is the one argument, as it is";
        }
    }
}

#endif
#endif
