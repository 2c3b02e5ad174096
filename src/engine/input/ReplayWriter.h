#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/input/InputSource.h"

namespace engine {

struct ReplayHeader;

/// Writes a replay file as the run goes (docs/replay-format.md): the header when opened, then a line
/// per frame (its clocks and input), per pause or resume and per change of pace, each flushed at once so that
/// a run that crashes leaves a file whose complete lines replay; `Finish` writes the end line.
///
/// A failed write stops the recording (the game goes on); `Failed` and `Error` tell.
class ReplayWriter {
  public:
    ReplayWriter() = default;
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;
    ~ReplayWriter();

    /// Creates (or replaces) the file and writes the header line. False with `error` on failure.
    bool Open(const std::string& path, const ReplayHeader& header, std::string& error);
    void WriteFrame(const FrameClock& clock, const InputRecord& input);
    void WritePause(bool paused);
    /// The player's game speed (steps a drawn frame) and pause by key, in force from the next frame.
    void WritePace(int speed, bool paused);
    /// Writes the end line and closes the file. False when any write failed.
    bool Finish();

    bool IsOpen() const { return m_file != nullptr; }
    bool Failed() const { return m_failed; }
    const std::string& Error() const { return m_error; }
    std::uint64_t Frames() const { return m_frames; }

  private:
    void WriteLine();
    void Fail();

    std::FILE* m_file = nullptr;
    std::string m_path;
    std::string m_line; // the line being written; its room is kept between frames
    std::string m_error;
    std::uint64_t m_frames = 0;
    bool m_failed = false;
};

} // namespace engine
