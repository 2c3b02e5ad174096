#pragma once

#include <string>
#include <vector>

#include "app/Options.h"
#include "game/core/GameSession.h"

namespace engine {
class ReplayReader;
struct ReplayHeader;
} // namespace engine

/// Sets a run up to be recorded (--record) or played again (--replay).
///
/// A recording starts with the save records as they are in the save folder before the game opens them;
/// a replay starts from a copy of those records in a fresh temporary folder, never the player's save,
/// removed when the setup goes.
class ReplaySetup {
  public:
    ReplaySetup() = default;
    ReplaySetup(const ReplaySetup&) = delete;
    ReplaySetup& operator=(const ReplaySetup&) = delete;
    /// Removes the temporary save folder.
    ~ReplaySetup();

    /// Which build this is, as headers name it.
    static const char* Build();
    /// The header of a recording of the run that `options` and `settings` describe: this build, the
    /// seed, the content's fingerprint, the save records as they are now, the frame options. False with
    /// `error` (one line) when the content or the save cannot be read; `warnings` gets a line for a save
    /// record that cannot be read (it is recorded as absent).
    static bool MakeHeader(const Options& options, const GameSession::Settings& settings,
                           engine::ReplayHeader& header, std::vector<std::string>& warnings,
                           std::string& error);

    /// Reads `options.replayFile` into `replay` and checks it against this content; makes the temporary
    /// save folder from its records and points `settings` at it, with the file's seed and fixed step.
    /// `warnings` gets a line for a file of another build and for a file that stopped early. False with
    /// `error` (one line) when it cannot be played.
    bool PrepareReplay(const Options& options, engine::ReplayReader& replay, GameSession::Settings& settings,
                       std::vector<std::string>& warnings, std::string& error);
    /// The temporary save folder; empty before PrepareReplay.
    const std::string& SaveDir() const { return m_saveDir; }

  private:
    std::string m_saveDir;
};
