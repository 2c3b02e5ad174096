/*
 * Feeds made-up command lines and environments to the option parser and compares the status, the
 * filled options and the exact error text. The checks of the parser go through one helper,
 * Parse(), which builds an argv and a fake variable lookup, so the developer's own HOME or XDG
 * folders do not reach these results. Most cases are rows of a table, a command line beside what
 * it must give, and a row shares nothing with the next because Parse() starts from new Options.
 * Two tests need real files, links and folders; they build them in the temp folder under a name
 * with the process id and remove them at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Options.h"

namespace {

// What one parser call leaves behind, returned by value so that it outlives the argv it came from.
// The options start as the defaults of Options, so a field no flag touched still shows its default
// or what the environment gave.
struct Parsed {
    ParseStatus status;
    Options options;
    std::string error;
};

/// Parses `args` (without the program name) against a made-up environment.
Parsed Parse(std::vector<std::string> args, std::map<std::string, std::string> env = {{"HOME", "/home/p"}}) {
    // The parser gets an argv shaped like main's, where entry 0 is the program's name and the
    // flags start at 1. The vector is a copy, so the caller's row stays as it was and can be used
    // again in a failure message.
    args.insert(args.begin(), "bathhouse");
    // These pointers lead into the strings of `args`, so they are taken only after the insert
    // above: growing the vector moves the strings and would leave earlier pointers dangling.
    // `args` must not change again until the parser has returned. No null pointer closes the list;
    // the count passed along is its only bound.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    Parsed run;
    run.status = ParseOptions(static_cast<int>(argv.size()), argv.data(), run.options, run.error,
                              [&env](const char* name) -> const char* {
                                  // Answers as getenv does: null for a variable that is not set,
                                  // but a pointer to "" for one set to nothing.
                                  // FolderDefaultsComeFromTheEnvironment needs both cases. Looking
                                  // up with find() rather than [] keeps an asked-for name from
                                  // being added to the map as an empty variable.
                                  auto it = env.find(name);
                                  return it == env.end() ? nullptr : it->second.c_str();
                              });
    return run;
}

} // namespace

// The HOME behind these folder defaults is /home/p from Parse()'s default environment. A changed
// default must be changed here, and the seed's also in the help text, which
// HelpListsEveryFlagTheParserTakes checks for "(default 1)".
TEST(Options, NoFlagsGiveDeterministicDefaults) {
    Parsed r = Parse({});
    ASSERT_EQ(r.status, ParseStatus::Ok) << r.error;
    EXPECT_FALSE(r.options.headless);
    // Zero here means "not given". It cannot be mistaken for a typed value, since --frames 0,
    // --seconds 0 and --customer-limit 0 are all refused in BadCommandLinesGiveOneClearLine. The
    // seed is different: --seed 0 is accepted, so its default of 1 is an ordinary seed and not a
    // mark.
    EXPECT_EQ(r.options.frames, 0u);
    EXPECT_EQ(r.options.seconds, 0.0);
    EXPECT_EQ(r.options.seed, 1u);
    EXPECT_EQ(r.options.speed, 1.0);
    // Compared with a tolerance of a few last digits because 1/60 has no exact binary form. The
    // limits on --seconds follow from this value: 60 frames for each second of game time.
    EXPECT_DOUBLE_EQ(r.options.frameTime, 1.0 / 60.0);
    EXPECT_TRUE(r.options.vsync);
    EXPECT_FALSE(r.options.fresh);
    EXPECT_FALSE(r.options.autoplay);
    EXPECT_TRUE(r.options.reportFile.empty());
    EXPECT_TRUE(r.options.screenshotFile.empty());
    EXPECT_EQ(r.options.saveDir, "/home/p/.local/share/bathhouse");
    EXPECT_EQ(r.options.contentDir, BATHHOUSE_CONTENT_DIR);
    EXPECT_FALSE(r.options.checkInvariants);
    EXPECT_EQ(r.options.customerLimit, 0u);
    EXPECT_FALSE(r.options.verbose);
    EXPECT_EQ(r.options.logDir, "/home/p/.local/state/bathhouse");
}

// The rows with limits sit exactly on them, and BadCommandLinesGiveOneClearLine holds the first
// step past: 1000 and 1000.5 for --speed, 2147483648 and 2147483649 for --frames, 10000 and 10001
// for --customer-limit, 16384 and 16385 for --window. Move a limit and both tables need the
// change. For --seconds, 35791394 s at 60 frames each is 2147483640 frames, just within
// 2147483648; one second more would be 2147483700.
TEST(Options, EveryFlagSetsItsField) {
    struct Case {
        std::vector<std::string> args;
        // Gets the whole Options and not one field, so a row can also state what a flag must leave
        // alone: --open-all does not set fresh, --verbose does not set headless.
        std::function<bool(const Options&)> check;
    };
    // Fractions are compared with ==, which works because the typed text and the C++ literal must
    // round to the same double. 0.3333333333333333 is the double nearest to 1/3, so it is the
    // longest step itself and not a value just below it. In the --speed 4 row the product 4 *
    // (1/60) equals 4.0/60.0 exactly, as multiplying by a power of two loses no digits.
    const std::vector<Case> cases = {
        {{"--headless"}, [](const Options& o) { return o.headless; }},
        {{"--frames", "120"}, [](const Options& o) { return o.frames == 120; }},
        {{"--frames=7"}, [](const Options& o) { return o.frames == 7; }},
        {{"--seconds", "2.5"}, [](const Options& o) { return o.seconds == 2.5; }},
        {{"--seed", "0"}, [](const Options& o) { return o.seed == 0; }},
        {{"--seed", "18446744073709551615"},
         [](const Options& o) { return o.seed == 18446744073709551615u; }},
        {{"--save-dir", "d"}, [](const Options& o) { return o.saveDir == "d"; }},
        {{"--fresh"}, [](const Options& o) { return o.fresh; }},
        {{"--speed", "4"}, [](const Options& o) { return o.speed == 4 && o.GameStep() == 4.0 / 60.0; }},
        {{"--report", "r.json", "--headless"}, [](const Options& o) { return o.reportFile == "r.json"; }},
        // A window run reports too.
        {{"--report", "r.json"}, [](const Options& o) { return o.reportFile == "r.json" && !o.headless; }},
        {{"--record", "run.jsonl"}, [](const Options& o) { return o.recordFile == "run.jsonl"; }},
        {{"--replay", "run.jsonl"}, [](const Options& o) { return o.replayFile == "run.jsonl"; }},
        {{"--replay", "run.jsonl", "--headless", "--report", "r.json", "--content", "c", "--no-vsync"},
         [](const Options& o) { return o.replayFile == "run.jsonl" && o.headless && o.contentDir == "c"; }},
        {{"--autoplay"}, [](const Options& o) { return o.autoplay; }},
        {{"--screenshot", "s.png", "--frames", "3"},
         [](const Options& o) { return o.screenshotFile == "s.png"; }},
        {{"--no-vsync"}, [](const Options& o) { return !o.vsync; }},
        {{"--frame-time", "0.1"}, [](const Options& o) { return o.frameTime == 0.1; }},
        {{"--content", "c"}, [](const Options& o) { return o.contentDir == "c"; }},
        {{"--speed", "20"}, [](const Options& o) { return o.speed == 20; }},
        // More steps a frame, each of the frame time: no limit from the longest step.
        {{"--speed", "1000"}, [](const Options& o) { return o.speed == kMaxSpeed; }},
        {{"--speed", "0.01"}, [](const Options& o) { return o.speed == kMinSpeed; }},
        {{"--speed", "2.5"}, [](const Options& o) { return o.speed == 2.5; }}, // fractions carry over
        {{"--frame-time", "0.3333333333333333"},
         [](const Options& o) { return o.frameTime == 0.3333333333333333; }}, // the longest step
        {{"--frame-time", "0.0001"}, [](const Options& o) { return o.GameStep() == kMinGameStep; }},
        {{"--frames", "2147483648"}, [](const Options& o) { return o.frames == kMaxFrames; }},
        {{"--seconds", "35791394"}, [](const Options& o) { return o.seconds == 35791394; }}, // 2^31 frames
        {{"--headless", "--report", "/dev/null"},
         [](const Options& o) { return o.reportFile == "/dev/null"; }},
        {{"--check-invariants"}, [](const Options& o) { return o.checkInvariants; }},
        // A replay may be checked: the checker only watches.
        {{"--check-invariants", "--replay", "r.jsonl"},
         [](const Options& o) { return o.checkInvariants && o.replayFile == "r.jsonl"; }},
        {{"--customer-limit", "200"}, [](const Options& o) { return o.customerLimit == 200; }},
        {{"--customer-limit=10000"}, [](const Options& o) { return o.customerLimit == kMaxCustomerLimit; }},
        {{"--open-all"}, [](const Options& o) { return o.openAll && !o.fresh; }},
        // The opened save is recorded as any save is.
        {{"--open-all", "--fresh", "--record", "r.jsonl"},
         [](const Options& o) { return o.openAll && o.fresh && o.recordFile == "r.jsonl"; }},
        {{"--spawn-interval", "0.1"}, [](const Options& o) { return o.spawnInterval == 0.1; }},
        {{"--spawn-interval=3"}, [](const Options& o) { return o.spawnInterval == 3 && !o.openAll; }},
        {{"--verbose"}, [](const Options& o) { return o.verbose && !o.headless; }},
        // A replay may be watched with every log line: it changes nothing in the game.
        {{"--verbose", "--replay", "r.jsonl"},
         [](const Options& o) { return o.verbose && !o.replayFile.empty(); }},
        {{"--headless"}, [](const Options& o) { return o.windowWidth == 0 && o.windowHeight == 0; }},
        {{"--window", "720x1280"},
         [](const Options& o) { return o.windowWidth == 720 && o.windowHeight == 1280; }},
        {{"--window=1x16384"},
         [](const Options& o) { return o.windowWidth == 1 && o.windowHeight == 16384; }},
    };
    for (const Case& c : cases) {
        Parsed r = Parse(c.args);
        // A refused row ends the test here, as its options say nothing about the flag. A row that
        // parses but sets the wrong value only fails its own check, and the rows after it still
        // run.
        ASSERT_EQ(r.status, ParseStatus::Ok) << c.args[0] << ": " << r.error;
        EXPECT_TRUE(c.check(r.options)) << c.args[0];
    }
}

// Two kinds of message are told apart. Text that is no valid value is quoted as typed ('12abc'),
// while a number that was read but is out of range is printed back from its value, so 1e-3 shows
// as 0.001. 18446744073709551616 is 2^64, one more than a seed can hold, and must be refused
// rather than wrap round to 0.
TEST(Options, BadCommandLinesGiveOneClearLine) {
    // A missing value and a bad one differ: in "--report --headless" the second word counts as the
    // next flag, so the message ends in "after it", but "-3" after --frames is taken as the value
    // and quoted. "--frames=" does have a value, an empty one. The frame counts in the --seconds
    // rows are seconds divided by the frame time: 1e12 * 60 = 6e+13, and 300000 / 0.0001 = 3e+09,
    // both above 2147483648.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frames", "x"}, "--frames: expected a positive whole number, got 'x'"},
        {{"--frames", "0"}, "--frames: expected a positive whole number, got '0'"},
        {{"--frames", "-3"}, "--frames: expected a positive whole number, got '-3'"},
        {{"--frames", "12abc"}, "--frames: expected a positive whole number, got '12abc'"},
        {{"--frames", "1.5"}, "--frames: expected a positive whole number, got '1.5'"},
        {{"--frames="}, "--frames: expected a positive whole number, got ''"},
        {{"--frames"}, "--frames: expected a positive whole number after it"},
        {{"--report", "--headless"}, "--report: expected a file or folder name after it"},
        {{"--seed", "-1"}, "--seed: expected a whole number, got '-1'"},
        {{"--seed", "18446744073709551616"}, "--seed: expected a whole number, got '18446744073709551616'"},
        {{"--seconds", "0"}, "--seconds: expected a positive number, got '0'"},
        {{"--seconds", "nan"}, "--seconds: expected a positive number, got 'nan'"},
        {{"--speed", "inf"}, "--speed: expected a positive number, got 'inf'"},
        {{"--frame-time", "-0.1"}, "--frame-time: expected a positive number, got '-0.1'"},
        {{"--save-dir", ""}, "--save-dir: expected a file or folder name, got ''"},
        {{"--headless=yes"}, "--headless: takes no value, got 'yes'"},
        {{"--verbose=1"}, "--verbose: takes no value, got '1'"},
        {{"--verbose", "--verbose"}, "--verbose: given more than once; give it once"},
        {{"--bogus"}, "unknown flag '--bogus'"},
        {{"--bogus=1"}, "unknown flag '--bogus'"},
        {{"-x"}, "unknown flag '-x'"},
        {{"extra"}, "unexpected argument 'extra'"},
        // Every flag is checked, also next to --help or --version, in any order.
        {{"--version", "--bogus"}, "unknown flag '--bogus'"},
        {{"--bogus", "--version"}, "unknown flag '--bogus'"},
        {{"--help", "--bogus"}, "unknown flag '--bogus'"},
        {{"--headless", "-h", "--bogus"}, "unknown flag '--bogus'"},
        {{"--version", "--frames", "x"}, "--frames: expected a positive whole number, got 'x'"},
        {{"--help", "stray"}, "unexpected argument 'stray'"},
        {{"--frames", "2", "--seconds", "1"}, "--frames and --seconds: give one or the other"},
        {{"--screenshot", "s.png"}, "--screenshot: needs --frames N (the picture is taken after frame N)"},
        {{"--headless", "--screenshot", "s.png", "--frames", "2"},
         "--screenshot: a picture needs the window; not with --headless"},
        // A frame step so small that the game clock (nearly) stands still: the run would never end.
        {{"--headless", "--frame-time", "1e-50", "--seconds", "1"},
         "--frame-time: 1e-50 s of game time is too short a step; a step must advance at least 0.0001 s"},
        {{"--speed", "1e-3"}, "--speed: 0.001 steps of the frame time per frame; expected 0.01 to 1000"},
        {{"--speed", "1000.5"}, "--speed: 1000.5 steps of the frame time per frame; expected 0.01 to 1000"},
        {{"--frames", "2147483649"}, "--frames: 2147483649 is more than a run may have (at most 2147483648)"},
        {{"--seconds", "1e12"},
         "--seconds: 1e+12 s at 0.0166667 s of game time per frame needs 6e+13 frames; a run may have at "
         "most "
         "2147483648"},
        {{"--seconds", "300000", "--frame-time", "0.0001"},
         "--seconds: 300000 s at 0.0001 s of game time per frame needs 3e+09 frames; a run may have at most "
         "2147483648"},
        // Files written at the end of a run: their folder is checked before the run starts.
        {{"--headless", "--report", "/no/such/folder/r.json"},
         "--report: the folder '/no/such/folder' does not exist"},
        {{"--screenshot", "/no/such/folder/s.png", "--frames", "2"},
         "--screenshot: the folder '/no/such/folder' does not exist"},
        {{"--screenshot", "/dev/null/s.png", "--frames", "2"}, "--screenshot: '/dev/null' is not a folder"},
        {{"--headless", "--report", "/"}, "--report: '/' is a folder; give a file name"},
        {{"--record", "a", "--replay", "b"}, "--record and --replay: give one or the other"},
        {{"--replay"}, "--replay: expected a file or folder name after it"},
        {{"--record="}, "--record: expected a file or folder name, got ''"},
        {{"--check-invariants=1"}, "--check-invariants: takes no value, got '1'"},
        {{"--customer-limit", "0"}, "--customer-limit: expected a positive whole number, got '0'"},
        {{"--customer-limit", "-5"}, "--customer-limit: expected a positive whole number, got '-5'"},
        {{"--customer-limit"}, "--customer-limit: expected a positive whole number after it"},
        {{"--customer-limit", "10001"},
         "--customer-limit: 10001 is more than the bath house may admit (at most 10000)"},
        // A replay file keeps the seed, the save and the frames, not the limit.
        {{"--customer-limit", "5", "--record", "r.jsonl"},
         "--customer-limit: the replay file does not keep it; not with --record"},
        {{"--replay", "r.jsonl", "--customer-limit", "5"},
         "--customer-limit: a replay plays the game as it was recorded; not with --replay"},
        {{"--open-all=1"}, "--open-all: takes no value, got '1'"},
        {{"--replay", "r.jsonl", "--open-all"},
         "--open-all: a replay starts from the save in its file; not with --replay"},
        {{"--spawn-interval", "0"}, "--spawn-interval: expected a positive number, got '0'"},
        {{"--spawn-interval", "-1"}, "--spawn-interval: expected a positive number, got '-1'"},
        {{"--spawn-interval", "inf"}, "--spawn-interval: expected a positive number, got 'inf'"},
        {{"--spawn-interval"}, "--spawn-interval: expected a positive number after it"},
        {{"--window", "720"}, "--window: expected a size WxH in points (each 1 to 16384), got '720'"},
        {{"--window", "0x600"}, "--window: expected a size WxH in points (each 1 to 16384), got '0x600'"},
        {{"--window", "100x16385"},
         "--window: expected a size WxH in points (each 1 to 16384), got '100x16385'"},
        {{"--window", "100x-6"}, "--window: expected a size WxH in points (each 1 to 16384), got '100x-6'"},
        {{"--window"}, "--window: expected a size WxH in points (each 1 to 16384) after it"},
        {{"--spawn-interval", "1", "--record", "r.jsonl"},
         "--spawn-interval: the replay file does not keep it; not with --record"},
        {{"--replay", "r.jsonl", "--spawn-interval", "1"},
         "--spawn-interval: a replay plays the game as it was recorded; not with --replay"},
        // A flag given twice is refused, whichever way its value is written, and switches too.
        {{"--seed", "5", "--seed", "6"}, "--seed: given more than once; give it once"},
        {{"--seed=5", "--seed", "5"}, "--seed: given more than once; give it once"},
        {{"--frames", "1", "--headless", "--frames=2"}, "--frames: given more than once; give it once"},
        {{"--report", "a.json", "--report", "b.json"}, "--report: given more than once; give it once"},
        {{"--save-dir", "a", "--save-dir", "b"}, "--save-dir: given more than once; give it once"},
        {{"--headless", "--headless"}, "--headless: given more than once; give it once"},
        {{"--help", "-h"}, "--help: given more than once; give it once"},
        {{"--version", "--version"}, "--version: given more than once; give it once"},
    };
    for (const auto& [args, want] : cases) {
        Parsed r = Parse(args);
        EXPECT_EQ(r.status, ParseStatus::Error) << want;
        // The whole text must match, so a second complaint or a line break added to the message
        // fails the row too. Rewording a message in the parser means changing it here.
        EXPECT_EQ(r.error, want);
    }
    // Too much game time in one step: the loop would clamp it and the run would be slower than asked.
    // A fast speed is more steps, so it is no such error.
    EXPECT_EQ(Parse({"--speed", "30"}).status, ParseStatus::Ok);
    // The same half second of game time as --speed 30 above, which is 30 steps of 1/60 s in a
    // frame and accepted. Here it is one single step of 0.5 s, longer than the 1/3 s a step may
    // advance.
    Parsed longStep = Parse({"--frame-time", "0.5"});
    EXPECT_EQ(longStep.status, ParseStatus::Error);
    EXPECT_EQ(longStep.error,
              "--frame-time: 0.5 s of game time is too long a step; a step may advance at most 1/3 s");
}

// The parser has to see where a path leads and not how it is spelled: through "..", symbolic
// links, hard links and links to files that do not exist yet. That takes real files, so this test
// builds a small tree with a save in it.
TEST(Options, NoFileTheRunWritesMayBeTheSaveOrAnotherOfItsFiles) {
    namespace fs = std::filesystem;
    // The process id keeps two test programs running at once out of each other's tree. A tree left
    // by an earlier process with the same id is removed first, since making a link that already
    // exists throws.
    const fs::path root = fs::temp_directory_path() / ("bathhouse-outputs-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::string top = root.string(), save = top + "/save", db = save + "/save.db";
    // The sub folder is there so that "save/sub/../save.db" goes through a folder that exists on
    // disk.
    fs::create_directories(save + "/sub");
    // The temporary stream closes at the end of the statement, so the file is there before the
    // links to it are made; a hard link cannot be made to a missing file. Of the save's files only
    // save.db is created: its -wal, -shm and -journal files must be recognised while they do not
    // exist.
    std::ofstream(db) << "saved";
    std::ofstream(top + "/run.jsonl") << "recorded";
    fs::create_symlink(db, top + "/link.json");
    // No path leads from a hard link to the other name, so resolving links and ".." does not
    // reveal it. Only asking whether both names are the same file on disk does.
    fs::create_hard_link(db, top + "/hard.json");
    fs::create_symlink(save + "/save.db-wal", top + "/dangling.json"); // leads to a file not there yet
    fs::create_symlink(save, top + "/folder");
    // A relative link target counts from the folder the link is in, so this leads to run.jsonl in
    // the tree whatever folder the tests are started from.
    fs::create_symlink("run.jsonl", top + "/run-link.jsonl");
    const std::string given = "--save-dir", where = save;
    // Builds the expected message from two paths: the one the user typed, unchanged, and the file
    // of the save it leads to. For --record with folder/save.db-shm the first is that path through
    // the link and the second is save/save.db-shm.
    auto isSave = [](const std::string& flag, const std::string& path, const std::string& file) {
        return flag + ": '" + path + "' is the save's own file '" + file +
               "'; writing it would destroy the save; give another file";
    };
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--headless", "--report", db}, isSave("--report", db, db)},
        {{"--record", db}, isSave("--record", db, db)},
        {{"--record", save + "/save.db-wal"}, isSave("--record", save + "/save.db-wal", db + "-wal")},
        {{"--headless", "--report", save + "/save.db-shm"},
         isSave("--report", save + "/save.db-shm", db + "-shm")},
        {{"--record", save + "/save.db-journal"},
         isSave("--record", save + "/save.db-journal", db + "-journal")},
        {{"--headless", "--report", save + "/sub/../save.db"},
         isSave("--report", save + "/sub/../save.db", db)},
        {{"--headless", "--report", top + "/link.json"}, isSave("--report", top + "/link.json", db)},
        {{"--record", top + "/hard.json"}, isSave("--record", top + "/hard.json", db)},
        {{"--record", top + "/dangling.json"}, isSave("--record", top + "/dangling.json", db + "-wal")},
        {{"--record", top + "/folder/save.db-shm"},
         isSave("--record", top + "/folder/save.db-shm", db + "-shm")},
        {{"--screenshot", top + "/folder/save.db", "--frames", "1"},
         isSave("--screenshot", top + "/folder/save.db", db)},
        // One file under two names, there already or not yet.
        {{"--record", top + "/new.jsonl", "--headless", "--report", top + "/folder/../new.jsonl"},
         "--record '" + top + "/new.jsonl' and --report '" + top +
             "/folder/../new.jsonl' are the same file; give two files"},
        {{"--record", top + "/run.jsonl", "--headless", "--report", top + "/run-link.jsonl"},
         "--record '" + top + "/run.jsonl' and --report '" + top +
             "/run-link.jsonl' are the same file; give two files"},
        {{"--replay", top + "/run.jsonl", "--headless", "--report", top + "/run.jsonl"},
         "--replay '" + top + "/run.jsonl' and --report '" + top +
             "/run.jsonl' are the same file; give two files"},
    };
    for (const auto& [args, want] : cases) {
        std::vector<std::string> all = args;
        // --save-dir is itself refused beside --replay, and that message would take the place of
        // the one wanted. The --replay row therefore runs with the save folder found from HOME,
        // which plays no part in its error.
        if (args[0] != "--replay") all.insert(all.end(), {given, where});
        Parsed r = Parse(all);
        EXPECT_EQ(r.status, ParseStatus::Error) << want;
        EXPECT_EQ(r.error, want);
    }
    // The default save folder counts as well, also for a replay (which plays a copy of its own save).
    const std::map<std::string, std::string> env = {{"XDG_DATA_HOME", top}};
    // With XDG_DATA_HOME at the root of the tree the save folder becomes its "bathhouse" folder.
    // It is left empty, so the two refusals below cover a save that has not been written yet.
    fs::create_directories(top + "/bathhouse");
    Parsed byDefault = Parse({"--headless", "--report", top + "/bathhouse/save.db"}, env);
    EXPECT_EQ(byDefault.error, isSave("--report", top + "/bathhouse/save.db", top + "/bathhouse/save.db"));
    Parsed replay = Parse({"--replay", top + "/run.jsonl", "--report", top + "/bathhouse/save.db-wal"}, env);
    EXPECT_EQ(replay.error,
              isSave("--report", top + "/bathhouse/save.db-wal", top + "/bathhouse/save.db-wal"));
    // Files beside the save, or named like it elsewhere, are fine.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--record", save + "/run.jsonl", "--headless", "--report",
                                   save + "/r.json"},
          {"--headless", "--report", save + "/save.db.json"},
          {"--headless", "--report", top + "/save.db"}}) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {given, where});
        Parsed r = Parse(all);
        EXPECT_EQ(r.status, ParseStatus::Ok) << args[1] << ": " << r.error;
    }
    // The checks in this test are EXPECTs, which do not leave it, so a failed row still gets as
    // far as this removal.
    fs::remove_all(root);
}

TEST(Options, AReplayTakesItsStartAndFramesFromItsFile) {
    const std::string why = "--replay: the seed, the save and the frame times come from the file; not with ";
    // Only flags that share the one message are listed. --record, --open-all, --customer-limit and
    // --spawn-interval are refused beside --replay too, but with texts of their own in
    // BadCommandLinesGiveOneClearLine. The --screenshot row brings --frames along because a
    // picture needs it; both clash with --replay, and the one given first is named.
    const std::vector<std::vector<std::string>> conflicts = {
        {"--seed", "3"},         {"--fresh"},        {"--save-dir", "d"},
        {"--frames", "10"},      {"--seconds", "1"}, {"--speed", "2"},
        {"--frame-time", "0.1"}, {"--autoplay"},     {"--screenshot", "s.png", "--frames", "1"},
    };
    for (const auto& flags : conflicts) {
        // Before or after --replay: the first of them is named.
        std::vector<std::string> after = {"--replay", "r.jsonl"};
        after.insert(after.end(), flags.begin(), flags.end());
        // In this order the parser meets the flag before it knows that there is a replay, so the
        // clash can be found only once the whole command line has been read.
        std::vector<std::string> before = flags;
        before.insert(before.end(), {"--replay", "r.jsonl"});
        for (const auto& args : {after, before}) {
            Parsed r = Parse(args);
            EXPECT_EQ(r.status, ParseStatus::Error) << flags[0];
            EXPECT_EQ(r.error, why + flags[0]);
        }
    }
    // The same flags without --replay are fine.
    EXPECT_EQ(Parse({"--seed", "3", "--fresh", "--record", "r.jsonl"}).status, ParseStatus::Ok);
}

TEST(Options, HelpAndVersionAnswerOnlyWhenEveryFlagIsGood) {
    // The rows fix an order of work: every flag is read first, and a bad one is an error; then
    // help is answered, ahead of version; checks between flags come after that. So "--frames 2
    // --seconds 1" is an error by itself but not beside --help. Folders are looked for later
    // still, which is why the call with an empty environment below gets its help where a plain run
    // would fail.
    const std::vector<std::pair<std::vector<std::string>, ParseStatus>> cases = {
        {{"--help"}, ParseStatus::ShowHelp},
        {{"-h"}, ParseStatus::ShowHelp},
        {{"--headless", "-h"}, ParseStatus::ShowHelp},
        {{"--version"}, ParseStatus::ShowVersion},
        {{"--version", "--help"}, ParseStatus::ShowHelp}, // help wins, in either order
        {{"--help", "--version"}, ParseStatus::ShowHelp},
        // Flags that could not go together do not stop the help.
        {{"--help", "--frames", "2", "--seconds", "1"}, ParseStatus::ShowHelp},
        {{"--bogus", "--help"}, ParseStatus::Error},
        {{"--help", "--bogus"}, ParseStatus::Error},
        {{"--version", "--bogus"}, ParseStatus::Error},
    };
    for (const auto& [args, want] : cases)
        EXPECT_EQ(Parse(args).status, want) << args[0] << " " << args.back();
    // Help needs no home folder.
    EXPECT_EQ(Parse({"--help"}, {}).status, ParseStatus::ShowHelp);
    // An exact match: the name, one space and the version, with no line break at the end.
    EXPECT_EQ(VersionText(), std::string("bathhouse ") + BATHHOUSE_VERSION);
}

// The list is kept by hand, so a new flag is covered only once it has a row here as well as a line
// in the help.
TEST(Options, HelpListsEveryFlagTheParserTakes) {
    const std::string help = HelpText();
    // The first word of a row is the flag looked for in the help; the rest is what the parser
    // wants before it accepts that flag, such as --frames for --screenshot.
    const std::vector<std::vector<std::string>> flags = {
        {"--headless"},
        {"--frames", "1"},
        {"--seconds", "1"},
        {"--seed", "1"},
        {"--save-dir", "d"},
        {"--fresh"},
        {"--speed", "1"},
        {"--report", "f", "--headless"},
        {"--autoplay"},
        {"--screenshot", "f", "--frames", "1"},
        {"--no-vsync"},
        {"--frame-time", "0.1"},
        {"--content", "d"},
        {"-h"},
        {"--record", "f"},
        {"--replay", "f"},
        {"--help"},
        {"--version"},
        {"--check-invariants"},
        {"--customer-limit", "3"},
        {"--open-all"},
        {"--spawn-interval", "0.5"},
        {"--verbose"},
    };
    for (const auto& f : flags) {
        // Not compared with Ok, because -h, --help and --version succeed with a status of their
        // own.
        EXPECT_NE(Parse(f).status, ParseStatus::Error) << f[0];
        // Each flag starts a line of the list ("  --seed N ...", or "  -h, --help ...").
        bool listed = help.find("\n  " + f[0] + " ") != std::string::npos ||
                      help.find("\n  " + f[0] + ",") != std::string::npos ||
                      help.find(", " + f[0] + " ") != std::string::npos;
        // The three patterns are a flag that starts its line, a short one followed by a comma as
        // in "-h,", and the long one after that comma. The space or comma behind the name makes
        // the match cover the whole name, so a longer flag that begins the same way does not
        // count.
        EXPECT_TRUE(listed) << f[0] << " missing from the help";
    }
    const std::size_t seedLine = help.find("\n  --seed");
    ASSERT_NE(seedLine, std::string::npos);
    // seedLine is the position of the line break before the flag, so the search for the end of the
    // line starts one further on; from seedLine itself it would find that same break and cut out
    // nothing. The default must stand on the flag's own line.
    EXPECT_NE(help.substr(seedLine, help.find('\n', seedLine + 1) - seedLine).find("(default 1)"),
              std::string::npos);
    // The help tells how the content folder is found, not where this copy was built.
    EXPECT_EQ(help.find(BATHHOUSE_CONTENT_DIR), std::string::npos);
    EXPECT_NE(help.find("$BATHHOUSE_CONTENT"), std::string::npos);
    EXPECT_NE(help.find("share/bathhouse/content"), std::string::npos);
}

TEST(Options, FolderDefaultsComeFromTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string saveDir, contentDir;
        // Rows that leave this out expect the log folder under /home/p. A row with another HOME,
        // with a usable XDG_STATE_HOME or with no HOME at all has to give its own, and the last
        // one spells out "" for that reason.
        std::string logDir = "/home/p/.local/state/bathhouse";
    };
    // A variable that is empty counts as not set, for the XDG folders and BATHHOUSE_CONTENT alike,
    // and the next source is used. The last row shows how save and log differ: without HOME the
    // run is still accepted with no log folder, while a missing save folder is an error, as
    // checked at the end of this test.
    const std::vector<Case> cases = {
        {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}}, "/x/data/bathhouse", BATHHOUSE_CONTENT_DIR},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
         "/home/p/.local/share/bathhouse",
         BATHHOUSE_CONTENT_DIR},
        // A relative XDG_DATA_HOME is not a valid base folder and is ignored.
        {{{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/bathhouse",
         BATHHOUSE_CONTENT_DIR},
        {{{"HOME", "/h"}, {"BATHHOUSE_CONTENT", "/c"}},
         "/h/.local/share/bathhouse",
         "/c",
         "/h/.local/state/bathhouse"},
        {{{"HOME", "/h"}, {"BATHHOUSE_CONTENT", ""}},
         "/h/.local/share/bathhouse",
         BATHHOUSE_CONTENT_DIR,
         "/h/.local/state/bathhouse"},
        // The log folder: XDG_STATE_HOME when it is an absolute path, else HOME's .local/state.
        {{{"XDG_STATE_HOME", "/x/state"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/bathhouse",
         BATHHOUSE_CONTENT_DIR,
         "/x/state/bathhouse"},
        {{{"XDG_STATE_HOME", "rel"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/bathhouse",
         BATHHOUSE_CONTENT_DIR},
        {{{"XDG_STATE_HOME", ""}, {"HOME", "/home/p"}},
         "/home/p/.local/share/bathhouse",
         BATHHOUSE_CONTENT_DIR},
        // Without a home folder the log folder stays empty (the game plays without a log file).
        {{{"XDG_DATA_HOME", "/x/data"}}, "/x/data/bathhouse", BATHHOUSE_CONTENT_DIR, ""},
    };
    for (const Case& c : cases) {
        Parsed r = Parse({}, c.env);
        ASSERT_EQ(r.status, ParseStatus::Ok) << r.error;
        EXPECT_EQ(r.options.saveDir, c.saveDir);
        EXPECT_EQ(r.options.contentDir, c.contentDir);
        EXPECT_EQ(r.options.logDir, c.logDir);
    }
    // The flags win over the environment.
    Parsed r =
        Parse({"--save-dir", "s", "--content", "c"}, {{"XDG_DATA_HOME", "/x"}, {"BATHHOUSE_CONTENT", "/e"}});
    // A relative folder given by flag is kept as typed, unlike a relative XDG folder, which is
    // ignored.
    EXPECT_EQ(r.options.saveDir, "s");
    EXPECT_EQ(r.options.contentDir, "c");
    // With no way to find a home folder the save folder must be given.
    Parsed none = Parse({}, {});
    EXPECT_EQ(none.status, ParseStatus::Error);
    // rfind from position 0 can match only at the very start, so this asks whether the message
    // begins with the flag's name. The rest of the wording is left open.
    EXPECT_EQ(none.error.rfind("--save-dir: ", 0), 0u) << none.error;
    EXPECT_EQ(Parse({"--save-dir", "d"}, {}).status, ParseStatus::Ok);
}

// Content is looked for in share/bathhouse/content beside the program's bin folder. The same
// question is asked before and after that folder is made, so the answer has to come from the disk
// at each call and not from an earlier result.
TEST(Options, TheInstalledContentBesideTheProgramComesBeforeTheSourceTree) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("bathhouse-options-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    // Not installed: the source tree's content.
    EXPECT_EQ(DefaultContentDir((root / "bin").string()), BATHHOUSE_CONTENT_DIR);
    // An empty program folder leads to the source tree's content as well, rather than to a path
    // relative to the current folder.
    EXPECT_EQ(DefaultContentDir(""), BATHHOUSE_CONTENT_DIR);
    fs::create_directories(root / "share/bathhouse/content");
    // The result is expected in canonical form, absolute and free of ".." and links, so the
    // comparison also holds where the temp folder is reached through a link. canonical() throws
    // for a path that does not exist, so the folder must be made first.
    EXPECT_EQ(DefaultContentDir((root / "bin").string()),
              fs::canonical(root / "share/bathhouse/content").string());
    fs::remove_all(root);

    // This program's own folder is where its file is.
    const std::string self = ProgramDir();
    // Stops here on an empty answer: joined to "", the file name below would be looked for in the
    // current folder and might be found there by chance. The tree is already removed at this
    // point, so leaving early leaves nothing behind.
    ASSERT_FALSE(self.empty());
    // Tied to the file name of the test program; renaming that program means changing it here.
    EXPECT_TRUE(fs::exists(fs::path(self) / "bathhouse_tests")) << self;
}
