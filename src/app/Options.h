#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Time.h"

/// What the command line asked for. Every field has the value the program uses: defaults are filled in
/// by ParseOptions, so nothing downstream needs to know where a value came from.
struct Options {
    /// No window: a fixed frame time, as fast as the CPU allows.
    bool headless = false;
    /// Stop after this many frames (0: no frame limit).
    std::uint64_t frames = 0;
    /// Stop after this many seconds of game time (0: no time limit).
    double seconds = 0;
    /// Seed of the random source. The same seed and input give the same game.
    std::uint64_t seed = 1;
    /// Folder of the save file.
    std::string saveDir;
    /// Start from a new game, ignoring the save in the save folder.
    bool fresh = false;
    /// Steps of `frameTime` one headless frame runs (whole or fractional: GameSpeed::StepsAfter).
    double speed = 1.0;
    /// Write the end-of-run report (JSON) here; empty for none.
    std::string reportFile;
    /// The bot plays instead of the player.
    bool autoplay = false;
    /// Save a picture of the last frame here; empty for none. Needs `frames`.
    std::string screenshotFile;
    /// Wait for the display's refresh in a window.
    bool vsync = true;
    /// Game seconds of one step of a headless run.
    double frameTime = 1.0 / 60.0;
    /// Folder of the game's data (tables, tuning, stage, config).
    std::string contentDir;
    /// Write the run to this replay file; empty for none.
    std::string recordFile;
    /// Play this replay file instead of a new run; empty for none.
    std::string replayFile;
    /// Check the game's invariants after every frame; a broken one ends the run (exit status 3).
    bool checkInvariants = false;
    /// Customers admitted at once instead of the stage's own limit (0: the stage's).
    std::uint64_t customerLimit = 0;
    /// Start from a new save with every facility at its top level and every staff post bought.
    bool openAll = false;
    /// Seconds between two customers arriving instead of the stage's random wait (0: the stage's).
    double spawnInterval = 0;
    /// The console shows every log line, not only the warnings and errors.
    bool verbose = false;
    /// Folder of the log files of the last runs (LogFiles); empty when none can be found.
    std::string logDir;
    /// The window's size in points for this run (--window); 0: it fits the screen, or opens as the
    /// player left it.
    int windowWidth = 0;
    int windowHeight = 0;

    /// Game time one headless frame advances on average (`speed` steps of `frameTime`).
    double GameStep() const { return frameTime * speed; }
};

/// The least game time one step may advance: below it the game clock barely moves (in single
/// precision it may not move at all) and a time limit would never be reached.
inline constexpr double kMinGameStep = 1e-4;
static_assert(static_cast<float>(kMinGameStep) == engine::Time::kMinFrameStep,
              "a replay plays every frame time --frame-time allows");
/// The range of --speed, steps of the frame time a headless frame runs.
inline constexpr double kMinSpeed = 0.01;
inline constexpr double kMaxSpeed = 1000;
/// The most frames one run may have, counted or needed to reach `--seconds`.
inline constexpr std::uint64_t kMaxFrames = std::uint64_t{1} << 31;
/// The most customers --customer-limit may admit at once.
inline constexpr std::uint64_t kMaxCustomerLimit = 10000;

enum class ParseStatus { Ok, ShowHelp, ShowVersion, Error };

/// Reads an environment variable; null when unset. Tests pass their own.
using EnvironmentLookup = std::function<const char*(const char* name)>;

/// Fills `options` from the command line (argv[0] is the program). Every argument is checked: an
/// unknown flag or a bad value is an Error wherever it stands, even after --help or --version. On
/// Error, `error` holds one line naming the flag and what was wrong. Defaults for the folders come
/// from the process environment: the save folder from XDG_DATA_HOME (else HOME/.local/share), the log
/// folder from XDG_STATE_HOME (else HOME/.local/state; left empty without either), the content folder from
/// BATHHOUSE_CONTENT (else DefaultContentDir of this program's folder). The folders of --report and
/// --screenshot must exist and be writable.
ParseStatus ParseOptions(int argc, char** argv, Options& options, std::string& error);
ParseStatus ParseOptions(int argc, char** argv, Options& options, std::string& error,
                         const EnvironmentLookup& environment);

/// The content folder of a game installed beside `programDir` (`programDir`/../share/bathhouse/content,
/// as `cmake --install` lays it out) when that folder exists, else the source tree's content/ that this
/// program was built from.
std::string DefaultContentDir(const std::string& programDir);
/// The folder of the running program (from /proc/self/exe); empty when it cannot be read.
std::string ProgramDir();

/// The usage text: every flag with its value and default.
std::string HelpText();
/// "bathhouse <version>".
std::string VersionText();
