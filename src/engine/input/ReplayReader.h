#pragma once

#include <cstdint>
#include <string>

#include "engine/content/JsonParser.h"
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/ReplayHeader.h"

namespace engine {

/// One line after the header of a replay file: a frame (its clocks and input), a pause or resume of
/// the application that happened before the next frame, or the pace the player chose from the next
/// frame on (the game speed, steps a drawn frame, and whether the game was paused by key).
struct ReplayEntry {
    enum class Kind : std::uint8_t { Frame, Pause, Resume, Pace };
    Kind kind = Kind::Frame;
    FrameClock clock;
    InputRecord input;
    int speed = 1;
    bool paused = false;
};

/// Reads a replay file (docs/replay-format.md) and plays its input back as an input source.
///
/// The whole file is read and checked when opened, so a run never starts from a file it cannot finish:
/// a line that is not valid JSON, is nested deeper than kMaxDepth, is longer than kMaxLineBytes or has a
/// wrong field is refused with its line number and byte offset. A file of another format version is
/// refused. A file that stopped early (its last line cut short, or no end line, as a crash leaves it)
/// plays the frames it has completely and says so in Warnings().
class ReplayReader : public InputSource {
  public:
    static constexpr std::size_t kMaxLineBytes = 1u << 20;
    static constexpr int kMaxDepth = static_cast<int>(JsonParser::kMaxDepth);
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 30;

    /// Reads the file. False with `error`, one line (without the file name), when it cannot be played.
    bool Open(const std::string& path, std::string& error);
    /// Reads a file's text (`Open` without the file).
    bool Parse(std::string_view text, std::string& error);

    const ReplayHeader& Header() const { return m_header; }
    const std::vector<std::string>& Warnings() const { return m_warnings; }
    const std::vector<ReplayEntry>& Entries() const { return m_entries; }
    std::uint64_t FrameCount() const { return m_frames; }

    /// The next entry to play, nullptr after the last. A frame entry's input is what Next() returns
    /// until the next call.
    const ReplayEntry* NextEntry();
    /// The entry NextEntry would give, `ahead` entries further on; nullptr past the last.
    const ReplayEntry* PeekEntry(std::size_t ahead = 0) const;
    const InputRecord& Next(const FrameClock& clock) override;

  private:
    bool ParseLine(std::string_view line, std::size_t number, std::size_t offset, std::string& error);

    ReplayHeader m_header;
    std::vector<std::string> m_warnings;
    std::vector<ReplayEntry> m_entries;
    std::uint64_t m_frames = 0;
    bool m_ended = false;
    std::size_t m_next = 0;
    const ReplayEntry* m_current = nullptr;
    InputRecord m_none;
    bool m_clockWarned = false;
};

} // namespace engine
