/*
 * Turns the command line and a few environment variables into one Options value, or into a
 * one-line error that names the flag at fault. ParseOptions walks the arguments, looks each flag
 * up in the kFlags table and lets Store or SetSwitch write the matching field. Rules between flags
 * are checked after the walk, so the order in which flags are typed does not matter to them. Then
 * the unnamed folders are filled in, and last the output files are compared with the save and with
 * one another, which needs the save folder to be known. A zero number or an empty path in Options
 * means "not given" in many of these checks, so the value readers refuse such input where it would
 * be mistaken for that.
 */
#include "app/Options.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/FileIdentity.h"
#include "engine/core/Time.h"
#include "game/data/UserDataManager.h"

#ifndef BATHHOUSE_CONTENT_DIR
// Used when the build does not define the folder; being relative, it is then looked for from the
// working directory.
#define BATHHOUSE_CONTENT_DIR "content"
#endif
#ifndef BATHHOUSE_INSTALLED_CONTENT
// DefaultContentDir joins this to the program's own folder, so a program in /usr/bin looks in
// /usr/share/bathhouse/content.
#define BATHHOUSE_INSTALLED_CONTENT "../share/bathhouse/content"
#endif
#ifndef BATHHOUSE_VERSION
#define BATHHOUSE_VERSION "0.0.0"
#endif

namespace {

// The kind picks both the check in Store and the wording in Expected. Count differs from Whole in
// refusing 0, and None marks a switch, which takes no value at all.
enum class ValueKind { None, Count, Whole, Positive, Path, Size };

/// What a flag's value must look like, as the error messages say it.
const char* Expected(ValueKind kind) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a kind is added.
    switch (kind) {
    case ValueKind::Count:
        return "a positive whole number";
    case ValueKind::Whole:
        return "a whole number";
    case ValueKind::Positive:
        return "a positive number";
    case ValueKind::Path:
        return "a file or folder name";
    case ValueKind::Size:
        return "a size WxH in points (each 1 to 16384)";
    case ValueKind::None:
        break;
    }
    // Reached for None. ParseOptions deals with switches before it asks for this text.
    return "no value";
}

// The whole text must be digits: from_chars skips no spaces and takes no plus sign, and for an
// unsigned type it refuses a minus. "12x" fails because reading stops before the end, and a number
// beyond 64 bits fails through `ec`. `out` may already have changed when this returns false, as
// "12x" leaves 12 in it.
bool ReadWhole(std::string_view text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

/// "WxH": two whole numbers from 1 to 16384.
bool ReadSize(std::string_view text, int& width, int& height) {
    // Splits at the first x, so "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3"
    // is not a whole number.
    const std::size_t x = text.find('x');
    std::uint64_t w = 0, h = 0;
    // The npos test has to come first: npos + 1 wraps to 0, and the second substr would then read
    // the whole text as the height.
    if (x == std::string_view::npos || !ReadWhole(text.substr(0, x), w) || !ReadWhole(text.substr(x + 1), h))
        return false;
    // Checked while still 64 bits wide, so the casts below cannot lose anything. The outputs are
    // written after the last test, so a refused size leaves them as they were.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// from_chars also reads "inf" and "nan" as doubles, which is why isfinite is asked. Exponents such
// as "1e-3" are accepted; "0", negative numbers and trailing text such as "5s" are not.
bool ReadPositive(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out) && out > 0;
}

// One row of kFlags. The names are views of string literals, so views and pointers taken from the
// table stay valid for the whole run.
struct Flag {
    std::string_view name;
    ValueKind kind;
};

// A new flag needs a row here and also a branch in Store or SetSwitch. Those chains have no final
// else, so a flag with a row alone would be accepted and do nothing. --help, -h and --version are
// answered in ParseOptions itself, and --window is stored through its Size kind.
constexpr Flag kFlags[] = {
    {"--headless", ValueKind::None},
    {"--frames", ValueKind::Count},
    {"--seconds", ValueKind::Positive},
    {"--seed", ValueKind::Whole},
    {"--save-dir", ValueKind::Path},
    {"--fresh", ValueKind::None},
    {"--speed", ValueKind::Positive},
    {"--report", ValueKind::Path},
    {"--autoplay", ValueKind::None},
    {"--screenshot", ValueKind::Path},
    {"--no-vsync", ValueKind::None},
    {"--frame-time", ValueKind::Positive},
    {"--content", ValueKind::Path},
    {"--help", ValueKind::None},
    {"-h", ValueKind::None},
    {"--version", ValueKind::None},
    {"--record", ValueKind::Path},
    {"--replay", ValueKind::Path},
    {"--check-invariants", ValueKind::None},
    {"--customer-limit", ValueKind::Count},
    {"--open-all", ValueKind::None},
    {"--spawn-interval", ValueKind::Positive},
    {"--verbose", ValueKind::None},
    {"--window", ValueKind::Size},
};

/// Flags that set what a replay takes from its file.
constexpr std::string_view kNotWithReplay[] = {"--seed",       "--fresh",    "--save-dir",
                                               "--frames",     "--seconds",  "--speed",
                                               "--frame-time", "--autoplay", "--screenshot"};

bool NotWithReplay(std::string_view flag) {
    for (std::string_view f : kNotWithReplay)
        if (f == flag) return true;
    return false;
}

// Names must match exactly, with no abbreviations and with case counting. Null tells ParseOptions
// that the argument is not a flag it knows.
const Flag* FindFlag(std::string_view name) {
    for (const Flag& f : kFlags)
        if (f.name == name) return &f;
    return nullptr;
}

/// Stores a checked value into the field the flag names.
bool Store(std::string_view flag, ValueKind kind, std::string_view value, Options& o) {
    std::uint64_t whole = 0;
    double number = 0;
    // The value is checked in full before a field is written, so a false return leaves `o`
    // unchanged. Each case fills `whole` or `number` or neither, and the chain below has to read
    // the one that belongs to the flag's kind.
    switch (kind) {
    case ValueKind::Count:
        // Zero is refused because CheckTogether reads a zero frame count or customer limit as the
        // flag not being given.
        if (!ReadWhole(value, whole) || whole == 0) return false;
        break;
    case ValueKind::Whole:
        // Zero is a valid value here: --seed 0 is a seed like others.
        if (!ReadWhole(value, whole)) return false;
        break;
    case ValueKind::Positive:
        if (!ReadPositive(value, number)) return false;
        break;
    case ValueKind::Path:
        // Catches "--report=" with nothing after the sign. Stored, the empty path would look the
        // same as a flag that was never given.
        if (value.empty()) return false;
        break;
    case ValueKind::Size:
        // Returns at once because ReadSize fills both fields itself; --window therefore has no
        // branch in the chain below.
        return ReadSize(value, o.windowWidth, o.windowHeight);
    case ValueKind::None:
        return false;
    }
    // If a flag's kind in kFlags were changed without its branch here, the branch would store the
    // untouched 0 of the other variable.
    if (flag == "--frames")
        o.frames = whole;
    else if (flag == "--customer-limit")
        o.customerLimit = whole;
    else if (flag == "--seed")
        o.seed = whole;
    else if (flag == "--seconds")
        o.seconds = number;
    else if (flag == "--speed")
        o.speed = number;
    else if (flag == "--frame-time")
        o.frameTime = number;
    else if (flag == "--spawn-interval")
        o.spawnInterval = number;
    else if (flag == "--save-dir")
        o.saveDir = value;
    else if (flag == "--report")
        o.reportFile = value;
    else if (flag == "--screenshot")
        o.screenshotFile = value;
    else if (flag == "--content")
        o.contentDir = value;
    else if (flag == "--record")
        o.recordFile = value;
    else if (flag == "--replay")
        o.replayFile = value;
    return true;
}

// Called for flags of kind None. --no-vsync is the one that clears its field; the others set
// theirs to true.
void SetSwitch(std::string_view flag, Options& o) {
    if (flag == "--headless")
        o.headless = true;
    else if (flag == "--fresh")
        o.fresh = true;
    else if (flag == "--autoplay")
        o.autoplay = true;
    else if (flag == "--no-vsync")
        o.vsync = false;
    else if (flag == "--check-invariants")
        o.checkInvariants = true;
    else if (flag == "--open-all")
        o.openAll = true;
    else if (flag == "--verbose")
        o.verbose = true;
}

// Makes a variable that is set but empty count as unset. The pointer comes back as it was given,
// so it is valid only as long as the environment's own string.
const char* NonEmpty(const char* value) {
    return value && *value ? value : nullptr;
}

/// `XDG_name`/bathhouse when that variable is an absolute path, else HOME/`fallback`/bathhouse; empty
/// when neither is set.
std::string UserFolder(const EnvironmentLookup& env, const char* name, const char* fallback) {
    // A relative value is passed over, not reported: XDG_STATE_HOME=/s gives /s/bathhouse, while
    // XDG_STATE_HOME=s falls through to HOME. The result is copied into a string straight away, so
    // nothing holds on to the environment's memory.
    if (const char* base = NonEmpty(env(name)); base && base[0] == '/')
        return std::string(base) + "/bathhouse";
    if (const char* home = NonEmpty(env("HOME"))) return std::string(home) + "/" + fallback + "/bathhouse";
    // Callers tell "no folder" by the empty string; FillDefaults treats that as an error for the
    // save but not for the log.
    return "";
}

/// Fills the folders nobody named on the command line. False when no save folder can be found.
bool FillDefaults(Options& o, const EnvironmentLookup& env, std::string& error) {
    if (o.contentDir.empty()) {
        // The order of choice is --content, then BATHHOUSE_CONTENT, then the installed folder or
        // the built-in one from DefaultContentDir. The variable's folder is not tested here.
        const char* content = NonEmpty(env("BATHHOUSE_CONTENT"));
        o.contentDir = content ? content : DefaultContentDir(ProgramDir());
    }
    // Set before the early return below, so a run with --save-dir still gets its log folder. No
    // flag names this folder, and it may stay empty without stopping the run.
    o.logDir = UserFolder(env, "XDG_STATE_HOME", ".local/state");
    if (!o.saveDir.empty()) return true;
    // XDG_DATA_HOME counts only when it is an absolute path.
    o.saveDir = UserFolder(env, "XDG_DATA_HOME", ".local/share");
    if (o.saveDir.empty()) {
        error = "--save-dir: no default folder (neither XDG_DATA_HOME nor HOME is set); give --save-dir DIR";
        return false;
    }
    return true;
}

/// A file the run writes at its end (or at frame N) must have a folder it can be written in, so that a
/// long run does not fail at the last moment. A path that names something other than a regular file (a
/// pipe, a device) is written through and must itself be writable.
bool CheckOutputPath(std::string_view flag, const std::string& path, std::string& error) {
    const std::string name(flag);
    struct stat st {};
    std::string folder;
    // stat follows links, so a link is judged by what it points to. When stat fails, usually
    // because the file does not exist yet, the checks go on with the folder the name would be made
    // in.
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = name + ": '" + path + "' is a folder; give a file name";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            // Nothing is created or replaced for a pipe or device such as /dev/null, so the rights
            // on its folder do not matter and the check ends here.
            if (access(path.c_str(), W_OK) == 0) return true;
            // errno is copied before the message is built, because the string work may change it.
            const int why = errno;
            error = name + ": cannot write to '" + path + "' (" + std::strerror(why) + ")";
            return false;
        }
        // A regular file (perhaps through a link) is replaced in the folder it really is in.
        std::error_code ec;
        // With out.json a link to /data/r.json, the folder to test is /data, not the one that
        // holds the link.
        folder = std::filesystem::canonical(path, ec).parent_path().string();
        if (ec) folder.clear();
    }
    if (folder.empty()) {
        // A bare name such as "report.json" has no parent part and means the working directory.
        // This branch also serves when the real path could not be resolved above.
        folder = std::filesystem::path(path).parent_path().string();
        if (folder.empty()) folder = ".";
    }
    if (stat(folder.c_str(), &st) != 0) {
        // ENOENT gets its own wording because a mistyped or not yet created folder is something
        // the user can act on at once; other reasons are shown in the system's words.
        const int why = errno;
        error = why == ENOENT
                    ? name + ": the folder '" + folder + "' does not exist"
                    : name + ": cannot reach the folder '" + folder + "' (" + std::strerror(why) + ")";
        return false;
    }
    // Happens for a path such as "notes.txt/out.json", where the part before the last slash is an
    // ordinary file.
    if (!S_ISDIR(st.st_mode)) {
        error = name + ": '" + folder + "' is not a folder";
        return false;
    }
    // Making a file in a folder takes both rights: write to add the name, and search (X) to reach
    // what is inside.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        const int why = errno;
        error = name + ": cannot write in the folder '" + folder + "' (" + std::strerror(why) + ")";
        return false;
    }
    return true;
}

// Checks flags against each other and against their limits, and stops at the first broken rule so
// that `error` holds a single message. It runs before FillDefaults and uses no default folder.
// Values that were not given are tested too, with the defaults Options has for them.
bool CheckTogether(const Options& o, std::string& error) {
    if (o.frames > 0 && o.seconds > 0) {
        error = "--frames and --seconds: give one or the other";
        return false;
    }
    if (!o.screenshotFile.empty() && o.frames == 0) {
        error = "--screenshot: needs --frames N (the picture is taken after frame N)";
        return false;
    }
    if (!o.screenshotFile.empty() && o.headless) {
        error = "--screenshot: a picture needs the window; not with --headless";
        return false;
    }
    if (!o.recordFile.empty() && !o.replayFile.empty()) {
        error = "--record and --replay: give one or the other";
        return false;
    }
    if (o.customerLimit > kMaxCustomerLimit) {
        error = "--customer-limit: " + std::to_string(o.customerLimit) +
                " is more than the bath house may admit (at most " + std::to_string(kMaxCustomerLimit) + ")";
        return false;
    }
    // A replay file keeps the seed, the save and the frames, not a changed limit: the game would differ.
    if (o.customerLimit > 0 && !o.recordFile.empty()) {
        error = "--customer-limit: the replay file does not keep it; not with --record";
        return false;
    }
    if (o.spawnInterval > 0 && !o.recordFile.empty()) {
        error = "--spawn-interval: the replay file does not keep it; not with --record";
        return false;
    }
    // A faster game runs more steps of the frame time, never longer ones.
    if (o.frameTime > engine::Time::kMaxFrameStep + 1e-12) {
        // The limit has a slack of 1e-12, so that a third typed as a decimal and rounded a hair
        // above the limit still passes.
        std::ostringstream s;
        s << "--frame-time: " << o.frameTime << " s of game time is too long a step; a step may advance at "
          << "most 1/3 s";
        error = s.str();
        return false;
    }
    if (o.frameTime < kMinGameStep) {
        // A stream is used because std::to_string prints six decimals: a step of 0.0000001 would
        // show as 0.000000, while the stream writes 1e-07.
        std::ostringstream s;
        s << "--frame-time: " << o.frameTime << " s of game time is too short a step; a step must advance "
          << "at least " << kMinGameStep << " s";
        error = s.str();
        return false;
    }
    if (o.speed < kMinSpeed || o.speed > kMaxSpeed) {
        std::ostringstream s;
        s << "--speed: " << o.speed << " steps of the frame time per frame; expected " << kMinSpeed << " to "
          << kMaxSpeed;
        error = s.str();
        return false;
    }
    if (o.frames > kMaxFrames) {
        error = "--frames: " + std::to_string(o.frames) + " is more than a run may have (at most " +
                std::to_string(kMaxFrames) + ")";
        return false;
    }
    // The frames needed are the seconds divided by the step: 60 s at a step of 1/60 s is 3600
    // frames. The comparison stays in double because a huge quotient, cast to an integer that
    // cannot hold it, would be undefined behaviour.
    if (o.seconds > 0 && o.seconds / o.GameStep() > static_cast<double>(kMaxFrames)) {
        std::ostringstream s;
        s << "--seconds: " << o.seconds << " s at " << o.GameStep() << " s of game time per frame needs "
          << o.seconds / o.GameStep() << " frames; a run may have at most " << kMaxFrames;
        error = s.str();
        return false;
    }
    // The checks that ask the file system come last, after those that need only the values.
    if (!o.reportFile.empty() && !CheckOutputPath("--report", o.reportFile, error)) return false;
    if (!o.screenshotFile.empty() && !CheckOutputPath("--screenshot", o.screenshotFile, error)) return false;
    return true;
}

/// The files that make up the save in a save folder: the database and its journals (the folder's lock
/// is held on the folder itself, so it has no file).
std::vector<std::string> SaveFiles(const std::string& saveDir) {
    // The suffixes are the ones SQLite adds to the database's full file name. The list is made
    // from names alone, whether or not the files exist at the moment.
    const std::string db = saveDir + "/" + UserDataManager::kSaveFile;
    return {db, db + "-wal", db + "-shm", db + "-journal"};
}

/// No file the run writes may be the save (or its journals) under any name, nor another file
/// of the run: writing one would destroy the other. Compared by identity, so links, hard links and `..`
/// are seen through.
bool CheckOutputsApart(const Options& o, std::string& error) {
    // Holds pointers to the strings in `o`, so a list of these must not outlive the options.
    struct Named {
        std::string_view flag;
        const std::string* path;
    };
    std::vector<Named> written;
    for (const Named n : {Named{"--record", &o.recordFile}, Named{"--report", &o.reportFile},
                          Named{"--screenshot", &o.screenshotFile}})
        if (!n.path->empty()) written.push_back(n);
    // Needs the final save folder, so FillDefaults must have run; with an empty saveDir the names
    // would point into the root folder.
    const std::vector<std::string> save = SaveFiles(o.saveDir);
    for (const Named& w : written) {
        // Taken once for each output and compared with the database and its three journals in
        // turn.
        const FileIdentity id = FileIdentity::Of(*w.path);
        for (const std::string& file : save)
            if (id == FileIdentity::Of(file)) {
                error = std::string(w.flag) + ": '" + *w.path + "' is the save's own file '" + file +
                        "'; writing it would destroy the save; give another file";
                return false;
            }
    }
    // The replay file is read at the start, and a report written over it at the end would replace it.
    if (!o.replayFile.empty()) written.insert(written.begin(), Named{"--replay", &o.replayFile});
    // Starting j at i + 1 compares each pair once and no file with itself; three files give (0,1),
    // (0,2) and (1,2). The replay file joined the list after the save check because it is read,
    // not written, and stands first so that the message names it first.
    for (std::size_t i = 0; i < written.size(); ++i)
        for (std::size_t j = i + 1; j < written.size(); ++j)
            if (FileIdentity::Of(*written[i].path) == FileIdentity::Of(*written[j].path)) {
                error = std::string(written[i].flag) + " '" + *written[i].path + "' and " +
                        std::string(written[j].flag) + " '" + *written[j].path +
                        "' are the same file; give two files";
                return false;
            }
    return true;
}

} // namespace

// Parses with the process's real environment. The overload below takes the lookup as an argument,
// so a caller can supply other variables without changing the process.
ParseStatus ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    return ParseOptions(argc, argv, options, error, [](const char* name) { return std::getenv(name); });
}

ParseStatus ParseOptions(int argc, char** argv, Options& options, std::string& error,
                         const EnvironmentLookup& environment) {
    // Starts from the defaults, so nothing from an earlier parse stays behind. Fields are stored
    // as the flags are read, so after an Error the options may be half filled and are not meant
    // for use.
    options = Options{};
    error.clear();
    // --help and --version are answered only once every argument has been read and found good.
    ParseStatus asked = ParseStatus::Ok;
    // Only noted during the walk, since --replay may come later on the line than the flag it
    // forbids. The conflict is decided after the loop.
    std::string_view replaySets; // the first flag given that a replay takes from its file
    // Each flag once: a second value would silently take the place of the first.
    std::vector<std::string_view> given;
    // argv[0] is the program's name, so reading starts at 1.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg;
        std::string_view value;
        bool inlineValue = false;
        // Cuts at the first '=', so "--report=a=b" names the file "a=b". Only arguments with two
        // dashes are cut: "-h=x" stays whole and ends as an unknown flag.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const Flag* flag = FindFlag(name);
        if (flag && replaySets.empty() && NotWithReplay(flag->name)) replaySets = flag->name;
        if (!flag) {
            error = arg.starts_with("-") ? "unknown flag '" + std::string(name) + "'"
                                         : "unexpected argument '" + std::string(arg) + "'";
            return ParseStatus::Error;
        }
        // Both spellings of help count as one flag, so "-h --help" is refused as given twice.
        const std::string_view same = flag->name == "-h" ? "--help" : flag->name;
        if (std::find(given.begin(), given.end(), same) != given.end()) {
            error = std::string(same) + ": given more than once; give it once";
            return ParseStatus::Error;
        }
        given.push_back(same);
        if (flag->kind == ValueKind::None) {
            if (inlineValue) {
                error = std::string(name) + ": takes no value, got '" + std::string(value) + "'";
                return ParseStatus::Error;
            }
            // Help wins in either order. After --version it overwrites the answer; before it, the
            // --version test fails on `asked` and the name goes on to SetSwitch, which has no
            // branch for it and changes nothing.
            if (name == "--help" || name == "-h")
                asked = ParseStatus::ShowHelp; // help wins over --version
            else if (name == "--version" && asked == ParseStatus::Ok)
                asked = ParseStatus::ShowVersion;
            else
                SetSwitch(name, options);
            continue;
        }
        if (!inlineValue) {
            // A following flag is not taken as the value: "--report --headless" is a missing file name.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) {
                error = std::string(name) + ": expected " + Expected(flag->kind) + " after it";
                return ParseStatus::Error;
            }
            // Moves the loop past the value, so that it is not read again as an argument of its
            // own.
            value = argv[++i];
        }
        if (!Store(name, flag->kind, value, options)) {
            error = std::string(name) + ": expected " + Expected(flag->kind) + ", got '" +
                    std::string(value) + "'";
            return ParseStatus::Error;
        }
    }
    // Help and version need neither a consistent set of flags nor the folders.
    if (asked != ParseStatus::Ok) return asked;
    // This flag and the next two are not in kNotWithReplay, so each has a test and a reason of its
    // own, made before the general replay message.
    if (!options.replayFile.empty() && options.customerLimit > 0) {
        error = "--customer-limit: a replay plays the game as it was recorded; not with --replay";
        return ParseStatus::Error;
    }
    if (!options.replayFile.empty() && options.spawnInterval > 0) {
        error = "--spawn-interval: a replay plays the game as it was recorded; not with --replay";
        return ParseStatus::Error;
    }
    // The opened save goes into a recording's file like any other save; a replay has its own.
    if (!options.replayFile.empty() && options.openAll) {
        error = "--open-all: a replay starts from the save in its file; not with --replay";
        return ParseStatus::Error;
    }
    if (!options.replayFile.empty() && !replaySets.empty()) {
        error = "--replay: the seed, the save and the frame times come from the file; not with " +
                std::string(replaySets);
        return ParseStatus::Error;
    }
    // The order matters: CheckOutputsApart uses the save folder that FillDefaults sets. Evaluation
    // stops at the first failure, so its message is not overwritten by a later check.
    if (!CheckTogether(options, error) || !FillDefaults(options, environment, error) ||
        !CheckOutputsApart(options, error))
        return ParseStatus::Error;
    return ParseStatus::Ok;
}

std::string DefaultContentDir(const std::string& programDir) {
    if (!programDir.empty()) {
        std::error_code ec;
        // Resolves the ".." against the real folders: /usr/bin becomes
        // /usr/share/bathhouse/content. A missing end of the path is no error to weakly_canonical,
        // so the is_directory test below is what decides.
        const std::filesystem::path installed = std::filesystem::weakly_canonical(
            std::filesystem::path(programDir) / BATHHOUSE_INSTALLED_CONTENT, ec);
        if (!ec && std::filesystem::is_directory(installed, ec)) return installed.string();
    }
    // The last resort, returned without looking whether it exists.
    return BATHHOUSE_CONTENT_DIR;
}

// On Linux this link names the running program's file, so the answer depends neither on argv[0]
// nor on the working directory. When it cannot be read, the empty result makes DefaultContentDir
// skip the installed folder.
std::string ProgramDir() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

// The flags, limits and defaults are typed into the text by hand, not built from kFlags,
// kMaxFrames, kMinSpeed or the other constants. A change to one of those has to be repeated here.
std::string HelpText() {
    return "Usage: bathhouse [flags]\n"
           "\n"
           "Runs the bath house in a window, or without one with --headless.\n"
           "\n"
           "  --headless         no window: fixed frame time, as fast as the CPU allows; without\n"
           "                     --frames or --seconds it stops after 10 s of game time\n"
           "  --frames N         stop after N frames (0 < N <= 2^31; drawn frames in the window,\n"
           "                     counted frames of --speed steps each headless)\n"
           "  --seconds S        stop after S seconds of game time (S > 0, at most 2^31 frames);\n"
           "                     not with --frames\n"
           "  --seed N           seed of the random source, 0 to 18446744073709551615 (default 1);\n"
           "                     the same seed and input play the same game\n"
           "  --save-dir DIR     folder of the save (default $XDG_DATA_HOME/bathhouse,\n"
           "                     else ~/.local/share/bathhouse)\n"
           "  --fresh            start a new game; the saved one is set aside (kept as\n"
           "                     save.db.old-<date>, as the options' \"New game\" keeps it)\n"
           "  --speed X          headless: each frame runs X steps of the frame time (0.01 to 1000,\n"
           "                     default 1; a fraction carries over: 0.5 is a step every second\n"
           "                     frame), so every speed plays the same game; --frames counts these\n"
           "                     frames, --seconds the game time, the report's frames the steps\n"
           "  --report FILE      write a JSON report of the run to FILE at the end, headless or in\n"
           "                     the window (its folder must exist; a pipe or device is written\n"
           "                     through)\n"
           "  --autoplay         the bot plays with the stick, as a person would (headless, or in\n"
           "                     the window as a demo: holding the stick walks yourself, Escape\n"
           "                     and the other keys work); with --record its input is recorded\n"
           "  --screenshot FILE  window: save a picture of frame N to FILE (needs --frames N; its\n"
           "                     folder must exist)\n"
           "  --no-vsync         do not wait for the display's refresh\n"
           "  --frame-time S     headless: seconds of game time of one step (0.0001 to 1/3, default\n"
           "                     1/60)\n"
           "  --content DIR      folder of the game's data (default $BATHHOUSE_CONTENT, else the\n"
           "                     installed share/bathhouse/content beside the program's bin/,\n"
           "                     else the content/ of the source tree it was built from)\n"
           "  --record FILE      write the run to FILE: its start, then every frame's input\n"
           "                     (docs/replay-format.md); a run that crashes leaves a playable file;\n"
           "                     a \"New game\" in the options ends the recording\n"
           "  --replay FILE      play a recorded run again (headless or in the window) from a\n"
           "                     temporary copy of its save; seed, save and frame times come from\n"
           "                     the file, so not with --seed, --fresh, --save-dir, --frames,\n"
           "                     --seconds, --speed, --frame-time, --autoplay or --screenshot\n"
           "  --check-invariants check the game's rules after every frame (customers, lines, seats,\n"
           "                     money, the customer limit and admission price, the effects in use,\n"
           "                     and each facility's and staff post's own books); the first\n"
           "                     broken one is logged as \"invariant: frame N: ...\" and ends the run\n"
           "                     with exit status 3\n"
           "  --customer-limit N admit up to N customers at once instead of the stage's own limit\n"
           "                     (0 < N <= 10000); not with --record or --replay\n"
           "  --open-all         start a new game with every facility at its top level, every staff\n"
           "                     post bought and the player level those purchases give; the save\n"
           "                     folder must hold no game (add --fresh to set it aside); recorded\n"
           "                     with --record as any save is; not with --replay\n"
           "  --spawn-interval S a customer arrives every S seconds of game time (S > 0) while there\n"
           "                     is room, instead of the stage's random wait; not with --record or\n"
           "                     --replay\n"
           "  --verbose          the console shows every log line; without it only warnings and\n"
           "                     errors (every line goes to the run's log file in\n"
           "                     $XDG_STATE_HOME/bathhouse, else ~/.local/state/bathhouse, which\n"
           "                     keeps the last 5 runs)\n"
           "  --window WxH       window: open it W by H points for this run, centred (default: as\n"
           "                     it was left, else what fits the screen; this run's size is not\n"
           "                     remembered)\n"
           "  -h, --help         show this text and exit\n"
           "  --version          show the version and exit\n"
           "\n"
           "Values follow the flag (--frames 120) or join it with '=' (--frames=120); each flag\n"
           "may be given once.\n"
           "The files --report, --record and --screenshot write are never the save's own (save.db,\n"
           "its -wal, -shm and -journal), under any name, nor one another or the --replay file:\n"
           "such a command line is refused before anything is written.\n"
           "A bad flag anywhere is an error (exit status 2), also next to --help or --version.\n";
}

std::string VersionText() {
    return std::string("bathhouse ") + BATHHOUSE_VERSION;
}
