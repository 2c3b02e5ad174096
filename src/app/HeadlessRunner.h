#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/Options.h"

class GameSession;
class ReplayPlayer;

/// Runs a game without a window: steps of a fixed frame time, `speed` of them a counted frame (the
/// report's "frames" are the steps), as fast as the CPU allows, until the frame or
/// game-time limit (a replay: until its last frame) or a stop signal (engine::StopSignal); then the game
/// quits (and saves) and the report is written if one was asked for (OutputFile: pipes, devices and links are
/// written through).
class HeadlessRunner {
  public:
    HeadlessRunner(GameSession& session, const Options& options) : m_session(session), m_options(options) {}
    /// Plays a replay instead: its frames with their recorded times, no limits.
    void SetReplay(ReplayPlayer& replay) { m_replay = &replay; }
    /// Returns the process exit code: 0; 1 when the report could not be written (said in one line); 3
    /// (kInvariantExitCode) when a checked invariant broke, which ends the run at that frame.
    int Run();
    /// Writes a finished report to `path` (through a temporary file beside it). False with a line on
    /// the error stream when it cannot.
    static bool WriteReportFile(const std::string& path, const nlohmann::json& report);

  private:
    bool WriteReport(std::uint64_t frames, double gameSeconds, double p50, double p99, double allocsPerFrame);

    GameSession& m_session;
    const Options& m_options;
    ReplayPlayer* m_replay = nullptr;
};
