// Every fuzz harness (fuzz/<Name>Fuzz.cpp) as a plain test: its seed corpus and the inputs that once
// broke a loader (fuzz/regressions/) go through the same entry point libFuzzer calls, in every build.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

// The harnesses, each compiled into the tests with its entry point named after it.
#define BATHHOUSE_FUZZ_HARNESSES(X)                                                                          \
    X(ConfigFuzz)                                                                                            \
    X(NavFloorFuzz)                                                                                          \
    X(ReplayFuzz)                                                                                            \
    X(StageFuzz)                                                                                             \
    X(StageRecordFuzz)                                                                                       \
    X(StatisticsRecordFuzz)                                                                                  \
    X(TableCustomerFuzz)                                                                                     \
    X(TableFacilityFuzz)                                                                                     \
    X(TableFacilityUnlockFuzz)                                                                               \
    X(TablePlayerFuzz)                                                                                       \
    X(TemplatesFuzz)                                                                                         \
    X(TuningFuzz)                                                                                            \
    X(UserRecordFuzz)

// Pastes the name in front of TestOneInput, so ConfigFuzz declares ConfigFuzzTestOneInput. All
// harnesses are linked into one program, where a shared entry point name would clash. With extern
// "C" the name must match the harness's definition exactly, and a listed harness that is not
// compiled in fails at link time.
#define BATHHOUSE_DECLARE_HARNESS(name) extern "C" int name##TestOneInput(const std::uint8_t*, std::size_t);
BATHHOUSE_FUZZ_HARNESSES(BATHHOUSE_DECLARE_HARNESS)

namespace {

// The name does three jobs: it picks the corpus folder, the regressions folder and the name of the
// test.
struct Harness {
    const char* name;
    int (*run)(const std::uint8_t* data, std::size_t size);
};

// The comma at the end belongs to the entry, so the entries can follow each other inside the
// braces below. Declarations and table come from the same list and cannot drift apart.
#define BATHHOUSE_HARNESS_ENTRY(name) Harness{#name, &name##TestOneInput},
const Harness kHarnesses[] = {BATHHOUSE_FUZZ_HARNESSES(BATHHOUSE_HARNESS_ENTRY)};

// Built from the source folder given at compile time, so the tests find their inputs from any
// working directory.
const fs::path kFuzzDir = fs::path(BATHHOUSE_SOURCE_DIR) / "fuzz";

/// The files of a folder, sorted; none when it does not exist.
std::vector<fs::path> Files(const fs::path& dir) {
    // The check comes first because a directory iterator throws on a missing folder, and a harness
    // need not have any regressions. Subfolders are skipped, so for fuzz/ itself this gives the
    // sources and dictionaries but not corpus/ or regressions/.
    std::vector<fs::path> files;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Unlike Files this takes every kind of entry, since what stands in corpus/ and regressions/ is
// one folder per harness.
std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            names.insert(e.path().filename().string());
    return names;
}

class FuzzCorpus : public ::testing::TestWithParam<Harness> {};

TEST_P(FuzzCorpus, EverySeedAndRegressionGoesThroughTheLoader) {
    const Harness& h = GetParam();
    const std::vector<fs::path> corpus = Files(kFuzzDir / "corpus" / h.name);
    // Without this an empty or misnamed corpus folder would pass with nothing run. Regressions may
    // be empty.
    ASSERT_FALSE(corpus.empty()) << "no seed corpus in fuzz/corpus/" << h.name;
    std::vector<fs::path> inputs = corpus;
    for (const fs::path& p : Files(kFuzzDir / "regressions" / h.name))
        inputs.push_back(p);
    for (const fs::path& p : inputs) {
        SCOPED_TRACE(p.string());
        std::ifstream in(p, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // libFuzzer never hands over a null pointer, even for an empty input.
        const std::uint8_t empty = 0;
        // data() of an empty vector may be null, so an empty file goes in as the address of a
        // local byte with size 0.
        const auto* data = bytes.empty() ? &empty : reinterpret_cast<const std::uint8_t*>(bytes.data());
        // The main check is that the loader gets through the input without crashing; 0 is what
        // libFuzzer expects a harness to return.
        EXPECT_EQ(h.run(data, bytes.size()), 0);
    }
    // The console switch is shared by the whole program, so it is turned back on for the tests
    // that follow. The ASSERT above can leave early, but no harness has run by then.
    engine::Log::SetConsole(true); // the harnesses keep the loaders' lines off the console
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzCorpus, ::testing::ValuesIn(kHarnesses),
                         [](const ::testing::TestParamInfo<Harness>& info) {
                             // Puts the harness's name at the end of the test's name in place of
                             // an index, so one harness can be picked with a filter. GoogleTest
                             // allows only letters, digits and underscores here, and each name
                             // once.
                             return std::string(info.param.name);
                         });

TEST(FuzzCorpusFolders, EveryHarnessIsHereAndEveryFolderNamesOne) {
    std::set<std::string> known;
    for (const Harness& h : kHarnesses)
        known.insert(h.name);
    std::set<std::string> sources;
    // ConfigFuzz.cpp counts as ConfigFuzz. Every .cpp directly in fuzz/ is taken for a harness, so
    // a helper source put there fails the comparison below.
    for (const fs::path& p : Files(kFuzzDir))
        if (p.extension() == ".cpp") sources.insert(p.stem().string());
    EXPECT_EQ(sources, known) << "fuzz/*Fuzz.cpp and the harnesses of this test differ";
    for (const char* folder : {"corpus", "regressions"})
        for (const std::string& name : Names(kFuzzDir / folder))
            EXPECT_TRUE(known.count(name)) << "fuzz/" << folder << "/" << name << " names no harness";
    for (const fs::path& p : Files(kFuzzDir)) {
        // Checked one way only: a dictionary must belong to a harness, but a harness may go
        // without one.
        if (p.extension() == ".dict") {
            EXPECT_TRUE(known.count(p.stem().string())) << p << " names no harness";
        }
    }
}

} // namespace
