// A fixed list of headless runs and the state_hash each one ends with. A change that plays the game
// differently changes one of these hashes; such a change is a commit of its own that says why, and
// writes the new hash here. Everything else (speed-ups, tidying, new checks) must keep them all.
//
// The hashes are those of a development build (debug and sanitizer presets): its debug panel is part
// of the scene.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProgramTestSupport.h"

namespace {

struct FixedRun {
    const char* name;
    std::vector<std::string> flags;
    const char* stateHash;
};

void PrintTo(const FixedRun& run, std::ostream* os) {
    *os << run.name;
}

const FixedRun kRuns[] = {
    {"Seed1Autoplay600s", {"--autoplay", "--seed", "1", "--seconds", "600"}, "ac2e31464c05b67e"},
    {"Seed2Autoplay600s", {"--autoplay", "--seed", "2", "--seconds", "600"}, "801e65743e8e93c3"},
    {"Seed3Autoplay600s", {"--autoplay", "--seed", "3", "--seconds", "600"}, "0deccfb54dfd685b"},
    {"Seed7Autoplay600s", {"--autoplay", "--seed", "7", "--seconds", "600"}, "1dcd6bef8318864e"},
    {"OpenAll3600s", {"--open-all", "--seconds", "3600"}, "7a7fbfb951ad3b42"},
    {"Crowd300For300s",
     {"--customer-limit", "300", "--spawn-interval", "0.2", "--seconds", "300"},
     "621af58ca56c8625"},
};

class FixedRunsHash : public testing::TestWithParam<FixedRun> {};

TEST_P(FixedRunsHash, EndsWithTheRecordedStateHash) {
    const FixedRun& run = GetParam();
    program_test::Scratch scratch(std::string("fixed-run-") + run.name);
    std::vector<std::string> args = {"--headless", "--save-dir", scratch.File("save"), "--report",
                                     scratch.File("report.json")};
    args.insert(args.end(), run.flags.begin(), run.flags.end());
    program_test::Program game(args, scratch.File("out"), scratch.File("err"));
    ASSERT_EQ(game.Wait(std::chrono::seconds(540)), 0) << game.Err();
    const nlohmann::json report =
        nlohmann::json::parse(program_test::ReadFile(scratch.File("report.json")), nullptr, false);
    ASSERT_TRUE(report.is_object()) << "no report was written";
    EXPECT_EQ(report.value("state_hash", ""), run.stateHash)
        << run.name << " plays another game than before; if that is meant, record the new hash here";
}

INSTANTIATE_TEST_SUITE_P(Runs, FixedRunsHash, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<FixedRun>& info) { return info.param.name; });

} // namespace
