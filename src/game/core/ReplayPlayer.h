#pragma once

#include <cstdint>

class GameSession;

namespace engine {
class ReplayReader;
struct ReplayEntry;
} // namespace engine

/// Plays a replay file into a session, a frame per Step: first the pauses and resumes recorded before
/// the frame, then the frame with its recorded clocks, its input coming from the file. The session's
/// input source is the file while the player lives.
///
/// The pace lines (the game speed and pause the player chose in the window) change nothing in the
/// game; a window playing the file reads them to run as many frames per drawn frame as the player
/// saw, and to hold where the player paused.
class ReplayPlayer {
  public:
    ReplayPlayer(GameSession& session, engine::ReplayReader& replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// Runs the next recorded frame. False when there is none left (pauses after the last frame are
    /// sent first).
    bool Step();
    /// Takes the lines before the next frame (pauses, resumes, paces) without running it; stops after
    /// a pace that pauses, so that a window can hold there before it reads on; true when it did.
    bool TakeLeading();
    /// Whether the next line is a pace: a drawn frame's steps end before it.
    bool PaceAhead() const;
    /// The pace in force: the speed (1 until a pace line says otherwise) and the pause by key.
    int Speed() const { return m_speed; }
    bool Paused() const { return m_paused; }
    /// Real seconds the recorded pause by key lasted: from the last frame before it to the first
    /// frame after it (0 when either is missing).
    double PausedSeconds() const;
    /// Frames run so far.
    std::uint64_t Frames() const { return m_frames; }

  private:
    void Take(const engine::ReplayEntry& e);

    GameSession& m_session;
    engine::ReplayReader& m_replay;
    std::uint64_t m_frames = 0;
    double m_lastRealTime = -1;
    int m_speed = 1;
    bool m_paused = false;
};
