#pragma once

#include <cstdint>

class GameSession;

namespace engine {
class ReplayReader;
}

/// Plays a replay file into a session, a frame per Step: first the pauses and resumes recorded before
/// the frame, then the frame with its recorded clocks, its input coming from the file. The session's
/// input source is the file while the player lives.
class ReplayPlayer {
  public:
    ReplayPlayer(GameSession& session, engine::ReplayReader& replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// Runs the next recorded frame. False when there is none left (pauses after the last frame are
    /// sent first).
    bool Step();
    /// Frames run so far.
    std::uint64_t Frames() const { return m_frames; }

  private:
    GameSession& m_session;
    engine::ReplayReader& m_replay;
    std::uint64_t m_frames = 0;
};
