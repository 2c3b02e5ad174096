// Every way the program refuses to run says so in exactly one line on the error stream.

#include <gtest/gtest.h>

#include <map>

#include "ProgramTestSupport.h"
#include "app/Options.h"
#include "engine/save/SaveStore.h"

namespace {

using namespace program_test;

// What one finished run left behind. The code comes from Program::Wait: the exit status, 128 plus
// the signal number, or -1 when the run was killed at the time limit.
struct Outcome {
    int code;
    std::string out, err;
};

// Runs the program to its end and only then reads its streams, so both texts are complete. Calls
// with the same folder share out.txt and err.txt; Program opens them with O_TRUNC, so each outcome
// holds one run's text alone.
Outcome RunProgram(const Scratch& dir, const std::vector<std::string>& args) {
    Program p(args, dir.File("out.txt"), dir.File("err.txt"));
    int code = p.Wait(std::chrono::seconds(120));
    return {code, p.Out(), p.Err()};
}

/// Every file in `folder` with its bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
    // Keyed by file name because a directory iterator promises no order; two snapshots are then
    // equal exactly when names and bytes are.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        files[e.path().filename().string()] = ReadFile(e.path().string());
    return files;
}

} // namespace

TEST(ProgramErrorLines, ABadCommandLineIsOneLineAndStatusTwo) {
    Scratch dir("error-lines");
    // Each case pairs the arguments with the one line expected. The bad flag is reported even
    // after --version or --help, so those must not answer before the whole command line is read.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "bathhouse: unknown flag '--bogus' (see bathhouse --help)"},
        {{"--version", "--bogus"}, "bathhouse: unknown flag '--bogus' (see bathhouse --help)"},
        {{"--help", "--bogus"}, "bathhouse: unknown flag '--bogus' (see bathhouse --help)"},
        {{"--frames", "x"},
         "bathhouse: --frames: expected a positive whole number, got 'x' (see bathhouse --help)"},
        // Would never end if it ran.
        {{"--headless", "--frame-time", "1e-50", "--seconds", "1"},
         "bathhouse: --frame-time: 1e-50 s of game time is too short a step; a step must advance at least "
         "0.0001 s (see bathhouse --help)"},
        // Would fail only after every frame ran.
        {{"--headless", "--seconds", "5", "--report", dir.File("no/such/r.json")},
         "bathhouse: --report: the folder '" + dir.File("no/such") +
             "' does not exist (see bathhouse --help)"},
        {{"--screenshot", dir.File("no/such/s.png"), "--frames", "3"},
         "bathhouse: --screenshot: the folder '" + dir.File("no/such") +
             "' does not exist (see bathhouse --help)"},
    };
    for (const auto& [args, line] : cases) {
        Outcome r = RunProgram(dir, args);
        EXPECT_EQ(r.code, 2) << line;
        // Comparing the whole list, not searching the text, makes a second line on the error
        // stream a failure too.
        EXPECT_EQ(Lines(r.err), std::vector<std::string>{line});
        EXPECT_EQ(r.out, "") << line;
    }
}

TEST(ProgramErrorLines, ACommandLineAimedAtTheSaveLeavesItAsItWas) {
    Scratch dir("aimed-at-save");
    const std::string save = dir.File("save"), db = save + "/save.db";
    {
        // The inner block ends the store's life before the snapshot is taken, so this process no
        // longer has the save open when the runs are compared with it.
        engine::SaveStore store;
        ASSERT_TRUE(store.Open(db));
        ASSERT_TRUE(store.Save("userdata", {{"Money", 777}}, 1));
    }
    // The link lies outside the save folder but leads to save.db, so the program has to follow
    // links to see what --report would overwrite.
    std::filesystem::create_symlink(db, dir.File("report.json"));
    const std::map<std::string, std::string> before = Files(save);
    const std::string why = "' is the save's own file '";
    // The refusals go by the file meant, not its spelling: save/../run.jsonl and run.jsonl in the
    // scratch folder are one file, though it does not exist yet.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--report", dir.File("report.json")},
         "bathhouse: --report: '" + dir.File("report.json") + why + db +
             "'; writing it would destroy the save; give another file (see bathhouse --help)"},
        {{"--record", save + "/save.db-wal"},
         "bathhouse: --record: '" + save + "/save.db-wal" + why + db +
             "-wal'; writing it would destroy the save; give another file (see bathhouse --help)"},
        {{"--record", dir.File("run.jsonl"), "--report", save + "/../run.jsonl"},
         "bathhouse: --record '" + dir.File("run.jsonl") + "' and --report '" + save +
             "/../run.jsonl' are the same file; give two files (see bathhouse --help)"},
        {{"--seed", "1", "--seed", "2"},
         "bathhouse: --seed: given more than once; give it once (see bathhouse --help)"},
    };
    for (const auto& [flags, line] : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "400", "--save-dir", save};
        args.insert(args.end(), flags.begin(), flags.end());
        Outcome r = RunProgram(dir, args);
        EXPECT_EQ(r.code, 2) << line;
        EXPECT_EQ(Lines(r.err), std::vector<std::string>{line});
        // A plain truth check keeps the database bytes out of the failure message.
        EXPECT_TRUE(Files(save) == before) << line;
        // The refusal must come before the record or report file is opened, or an empty run.jsonl
        // would remain.
        EXPECT_FALSE(std::filesystem::exists(dir.File("run.jsonl"))) << line;
    }
}

TEST(ProgramErrorLines, HelpAndVersionAloneAnswerOnTheOutput) {
    Scratch dir("help-version");
    Outcome help = RunProgram(dir, {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out, HelpText());
    EXPECT_EQ(help.err, "");
    // A valid flag beside --version does not start a game; the version is still the only output.
    Outcome version = RunProgram(dir, {"--headless", "--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, VersionText() + "\n");
    EXPECT_EQ(version.err, "");
}

// Status 1 marks a well-formed command line whose game failed to start, while the refused command
// lines above give 2.
TEST(ProgramErrorLines, AGameThatCannotStartIsOneLineAndStatusOne) {
    Scratch dir("start-errors");
    Outcome r = RunProgram(dir, {"--headless", "--frames", "5", "--content", dir.File("no-content"),
                                 "--save-dir", dir.File("save")});
    EXPECT_EQ(r.code, 1);
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    // Only the start is compared, the program's name and the folder at fault; the rest of the
    // wording is free.
    EXPECT_TRUE(r.err.starts_with("bathhouse: " + dir.File("no-content"))) << r.err;
}
