// The log of the last runs: a file per run named by its start, the last five kept, every log line in it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "app/LogFiles.h"
#include "engine/core/Log.h"

namespace {

using namespace program_test;
using Clock = std::chrono::system_clock;

/// 2027-01-04 07:57:51 UTC plus `seconds`.
Clock::time_point At(int seconds) {
    return Clock::time_point(std::chrono::seconds(1799049471 + seconds));
}

/// Opens a run's file in `folder` started at `start` and writes `line` to it; its name.
std::string RunAt(const std::string& folder, Clock::time_point start, const std::string& line = "") {
    LogFiles files;
    std::string error;
    EXPECT_EQ(files.Open(folder, start, error), LogFiles::Status::Ok) << error;
    if (!line.empty()) files.Write(engine::LogLevel::Log, line);
    return std::filesystem::path(files.Path()).filename().string();
}

} // namespace

TEST(LogFiles, EachRunHasAFileNamedByItsStartInOrderAlsoWithinOneSecond) {
    Scratch dir("log-names");
    const std::string folder = dir.File("state/bathhouse"); // made with its parents
    const std::vector<std::string> names = {RunAt(folder, At(0), "first"), RunAt(folder, At(0), "second"),
                                            RunAt(folder, At(0), "third"), RunAt(folder, At(1), "fourth")};
    EXPECT_EQ(names, (std::vector<std::string>{"20270104-075751-00.log", "20270104-075751-01.log",
                                               "20270104-075751-02.log", "20270104-075752-00.log"}));
    EXPECT_EQ(LogFiles::RunFiles(folder), names);
    EXPECT_NE(ReadFile(folder + "/" + names[1]).find("second"), std::string::npos);
    EXPECT_EQ(ReadFile(folder + "/" + names[1]).find("first"), std::string::npos);
}

TEST(LogFiles, TheLastFiveRunsAreKeptAndOtherFilesLeftAlone) {
    Scratch dir("log-kept");
    const std::string folder = dir.File("logs");
    std::filesystem::create_directories(folder);
    for (const char* other : {"notes.txt", "20270104-075751.log", "00000000-000000-00.log.old"})
        std::ofstream(folder + "/" + other) << "keep me";
    std::vector<std::string> runs;
    for (int run = 0; run < 7; ++run)
        runs.push_back(RunAt(folder, At(run / 2))); // two runs in most seconds
    EXPECT_EQ(LogFiles::RunFiles(folder), std::vector<std::string>(runs.begin() + 2, runs.end()));
    for (const char* other : {"notes.txt", "20270104-075751.log", "00000000-000000-00.log.old"})
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + other)) << other;

    // Once the oldest of a second are gone, the next run of that second still sorts after its last.
    const std::string again = RunAt(folder, At(3));
    EXPECT_EQ(LogFiles::RunFiles(folder).back(), again);
    EXPECT_EQ(again, "20270104-075754-01.log");
    // A clock set back: the new run sorts first, and it is the oldest other that goes.
    const std::string early = RunAt(folder, At(-100));
    const std::vector<std::string> kept = LogFiles::RunFiles(folder);
    ASSERT_EQ(kept.size(), LogFiles::kKeptRuns);
    EXPECT_EQ(kept.front(), early);
    EXPECT_EQ(kept.back(), again);
}

TEST(LogFiles, AFolderThatCannotBeMadeFailsWithOneLineAndNothingIsWritten) {
    Scratch dir("log-unwritable");
    std::ofstream(dir.File("file")) << "not a folder";
    for (const std::string& folder : {dir.File("file/bathhouse"), dir.File("file"), std::string()}) {
        LogFiles files;
        std::string error;
        EXPECT_EQ(files.Open(folder, At(0), error), LogFiles::Status::Failed) << folder;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        if (!folder.empty()) {
            EXPECT_NE(error.find("'" + folder + "'"), std::string::npos) << error;
        }
        EXPECT_TRUE(files.Path().empty());
        files.Write(engine::LogLevel::Error, "nowhere"); // does nothing
    }
    EXPECT_EQ(ReadFile(dir.File("file")), "not a folder");
}

TEST(LogFiles, AnAttachedFileTakesEveryLogLineWithItsLevelWhateverTheConsoleShows) {
    Scratch dir("log-attached");
    LogFiles files;
    std::string error;
    ASSERT_EQ(files.Open(dir.Path(), Clock::now(), error), LogFiles::Status::Ok) << error;
    const engine::LogConsole was = engine::Log::Console();
    engine::Log::SetConsole(engine::LogConsole::Nothing);
    engine::Log::Info("before the hook");
    files.Attach();
    engine::Log::Info("an info line");
    engine::Log::Warning("a warning line");
    engine::Log::Error("an error line");
    files.Detach();
    engine::Log::Info("after the hook");
    engine::Log::SetConsole(was);

    const std::vector<std::string> lines = Lines(ReadFile(files.Path()));
    ASSERT_EQ(lines.size(), 3u) << ReadFile(files.Path());
    const char* want[] = {" info: an info line", " warning: a warning line", " error: an error line"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].ends_with(want[i])) << lines[i];
        // The time of day in UTC, to the millisecond: "07:57:51.123".
        ASSERT_GE(lines[i].size(), 12u);
        EXPECT_EQ(lines[i][2], ':');
        EXPECT_EQ(lines[i][5], ':');
        EXPECT_EQ(lines[i][8], '.');
    }
}
