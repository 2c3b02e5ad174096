// The console shows the warnings and errors, everything when asked, or nothing; hooks see every line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

using engine::Log;
using engine::LogConsole;
using engine::LogLevel;

TEST(LogConsole, EachSettingShowsItsLinesOnTheirStreamAndHooksSeeAll) {
    struct Case {
        LogConsole shows;
        const char* out; // what standard output gets
        const char* err; // what the error stream gets
    };
    const Case cases[] = {
        {LogConsole::Problems, "", "warned\nfailed\n"},
        {LogConsole::Every, "told\n", "warned\nfailed\n"},
        {LogConsole::Nothing, "", ""},
    };
    const LogConsole was = Log::Console();
    EXPECT_EQ(was, LogConsole::Problems); // the default: a quiet console
    for (const Case& c : cases) {
        std::vector<LogLevel> seen;
        const int hook = Log::AddHook(
            [&seen](std::string_view, std::string_view, LogLevel level) { seen.push_back(level); });
        Log::SetConsole(c.shows);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Log::Info("told");
        Log::Warning("warned");
        Log::Error("failed");
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        Log::SetConsole(was);
        Log::RemoveHook(hook);
        EXPECT_EQ(out, c.out) << static_cast<int>(c.shows);
        EXPECT_EQ(err, c.err) << static_cast<int>(c.shows);
        EXPECT_EQ(seen, (std::vector<LogLevel>{LogLevel::Log, LogLevel::Warning, LogLevel::Error}));
    }
    // The tests' switch: off silences everything, on brings back the default.
    Log::SetConsole(false);
    EXPECT_EQ(Log::Console(), LogConsole::Nothing);
    Log::SetConsole(true);
    EXPECT_EQ(Log::Console(), LogConsole::Problems);
}
