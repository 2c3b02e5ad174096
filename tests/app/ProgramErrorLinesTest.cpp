// Every way the program refuses to run says so in exactly one line on the error stream.

#include <gtest/gtest.h>

#include "ProgramTestSupport.h"
#include "app/Options.h"

namespace {

using namespace program_test;

// code is what Program::Wait returns: the exit status, 128 plus the signal after a crash, or -1
// after a timeout, so a crash cannot pass for a refusal.
struct Outcome {
    int code;
    std::string out, err;
};

// The streams are read after Wait, when the program has ended and its files are complete. Runs
// share the two file names, which is fine one after another because each start empties them.
Outcome RunProgram(const Scratch& dir, const std::vector<std::string>& args) {
    Program p(args, dir.File("out.txt"), dir.File("err.txt"));
    int code = p.Wait(std::chrono::seconds(120));
    return {code, p.Out(), p.Err()};
}

} // namespace

// Status 2 means the command line was refused, status 1 that the game could not start.
TEST(ProgramErrorLines, ABadCommandLineIsOneLineAndStatusTwo) {
    Scratch dir("error-lines");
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
        // Comparing the lists checks the text and the number of lines at once.
        EXPECT_EQ(Lines(r.err), std::vector<std::string>{line});
        // Even next to --help or --version, a bad flag leaves the output empty.
        EXPECT_EQ(r.out, "") << line;
    }
}

TEST(ProgramErrorLines, HelpAndVersionAloneAnswerOnTheOutput) {
    Scratch dir("help-version");
    Outcome help = RunProgram(dir, {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out, HelpText());
    EXPECT_EQ(help.err, "");
    Outcome version = RunProgram(dir, {"--headless", "--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, VersionText() + "\n");
    EXPECT_EQ(version.err, "");
}

// The command line is valid here, so the failure comes later, from the content folder that was
// never created.
TEST(ProgramErrorLines, AGameThatCannotStartIsOneLineAndStatusOne) {
    Scratch dir("start-errors");
    Outcome r = RunProgram(dir, {"--headless", "--frames", "5", "--content", dir.File("no-content"),
                                 "--save-dir", dir.File("save")});
    EXPECT_EQ(r.code, 1);
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    // Only the beginning is fixed: the line must name the missing path.
    EXPECT_TRUE(r.err.starts_with("bathhouse: " + dir.File("no-content"))) << r.err;
}
