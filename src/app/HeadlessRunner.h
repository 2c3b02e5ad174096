#pragma once

#include <string>

#include "app/Options.h"

class GameSession;

/// Runs a game without a window: a fixed frame time, as fast as the CPU allows, until the frame or
/// game-time limit or a stop signal (engine::StopSignal); then the game quits (and saves) and the
/// report is written if one was asked for (OutputFile: pipes, devices and links are written through).
class HeadlessRunner {
  public:
    HeadlessRunner(GameSession& session, const Options& options) : m_session(session), m_options(options) {}
    /// Returns the process exit code: 0, or 1 when the report could not be written (said in one line).
    int Run();

  private:
    bool WriteReport(std::uint64_t frames, double gameSeconds, double p50, double p99, double allocsPerFrame);

    GameSession& m_session;
    const Options& m_options;
};
