// The program's console shows warnings and errors only (everything with --verbose); every log line goes
// to the run's log file, and a log folder that cannot be written is said once while the game plays on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "app/LogFiles.h"

namespace {

using namespace program_test;

struct GameRun {
    int code = -1;
    std::string out, err;
};

/// A short headless run in `dir` with `flags` and `env`; it writes dir/report.json.
GameRun RunGame(const Scratch& dir, const std::vector<std::string>& flags, const Environment& env) {
    std::vector<std::string> args = {
        "--headless", "--frames", "120", "--save-dir", dir.File("save"), "--report", dir.File("report.json")};
    args.insert(args.end(), flags.begin(), flags.end());
    Program p(args, dir.File("out.txt"), dir.File("err.txt"), env);
    GameRun run;
    run.code = p.Wait(std::chrono::seconds(120));
    run.out = p.Out();
    run.err = p.Err();
    return run;
}

/// The text of the only run file in `folder`; empty (with a failure) when there is not exactly one.
std::string OnlyLogFile(const std::string& folder) {
    const std::vector<std::string> runs = LogFiles::RunFiles(folder);
    EXPECT_EQ(runs.size(), 1u) << folder;
    return runs.size() == 1 ? ReadFile(folder + "/" + runs[0]) : "";
}

const char* const kInfoLines[] = {"GameManager Initialize", "GameManager LoadComplete"};

} // namespace

TEST(QuietConsole, InfoLinesGoToTheLogFileAndToTheConsoleOnlyWithVerbose) {
    struct Case {
        const char* what;
        std::vector<std::string> flags;
        bool stateHome;     // XDG_STATE_HOME set, else only HOME
        bool infoOnConsole; // standard output has the info lines
    };
    const Case cases[] = {
        {"default", {}, true, false},
        {"--verbose", {"--verbose"}, true, true},
        {"HOME's .local/state", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch dir("quiet-console");
        Environment env;
        if (c.stateHome)
            env.set = {{"XDG_STATE_HOME", dir.File("state")}};
        else {
            env.unset = {"XDG_STATE_HOME"};
            env.set = {{"HOME", dir.File("home")}};
        }
        const GameRun run = RunGame(dir, c.flags, env);
        ASSERT_EQ(run.code, 0) << run.err;
        for (const char* line : kInfoLines) {
            EXPECT_EQ(run.out.find(line) != std::string::npos, c.infoOnConsole) << line << "\n" << run.out;
            EXPECT_EQ(run.err.find(line), std::string::npos) << line << "\n" << run.err;
        }
        if (!c.infoOnConsole) {
            EXPECT_EQ(run.out, "");
        }
        const std::string folder =
            c.stateHome ? dir.File("state/bathhouse") : dir.File("home/.local/state/bathhouse");
        const std::string log = OnlyLogFile(folder);
        for (const char* line : kInfoLines)
            EXPECT_NE(log.find(std::string(" info: ") + line + "\n"), std::string::npos) << line << "\n"
                                                                                         << log;
        // The first line says which game ran and how.
        EXPECT_NE(log.find(" info: bathhouse "), std::string::npos) << log;
        EXPECT_LT(log.find("--frames 120"), log.find('\n')) << log;
    }
}

TEST(QuietConsole, AnUnwritableLogFolderIsSaidOnceAndTheGamePlaysOn) {
    Scratch dir("quiet-unwritable");
    std::ofstream(dir.File("state")) << "a file, not a folder";
    const GameRun run = RunGame(dir, {}, Environment{{}, {{"XDG_STATE_HOME", dir.File("state")}}});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_TRUE(lines[0].starts_with("bathhouse: log: cannot make the log folder '" + dir.File("state") +
                                     "/bathhouse' ("))
        << lines[0];
    EXPECT_TRUE(lines[0].ends_with("); the game plays on without a log file")) << lines[0];
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(std::filesystem::exists(dir.File("report.json")));
    EXPECT_EQ(ReadFile(dir.File("state")), "a file, not a folder");
}
