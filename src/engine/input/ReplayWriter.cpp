/*
 * Turns a run's clocks and input into text, one JSON object a line, built by hand in one reused
 * string and flushed line by line. Open puts the header down first, the Write calls append
 * entries, and Finish adds a line with the frame count and closes the file. The file handle
 * doubles as the state: once a failed write or Finish has made it null, the Write calls return at
 * once, so callers need not check after each line.
 */
#include "engine/input/ReplayWriter.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/input/ReplayHeader.h"

namespace engine {

namespace {

/// A number that reads back as exactly the same double; floats are widened first, so they read back
/// bit for bit too. Always with a point or an exponent, so that -0 keeps its sign.
void AppendNumber(std::string& line, double v) {
    if (!std::isfinite(v)) {
        line += "null"; // refused when read: a run cannot be replayed from it
        return;
    }
    // The shortest text that reads back exactly takes at most 24 characters for a double, so 32
    // are enough. 0.1f, once widened, comes out as 0.10000000149011612.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string_view text(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
    line += text;
    // A whole value such as 3 becomes 3.0, while 1e+30 has its exponent already and stays as it
    // is.
    if (text.find_first_of(".e") == std::string_view::npos) line += ".0";
}

void AppendPair(std::string& line, Vector2 v) {
    line += '[';
    AppendNumber(line, v.x);
    line += ',';
    AppendNumber(line, v.y);
    line += ']';
}

// A 64-bit value has at most 20 digits, so the buffer cannot run out.
void AppendWhole(std::string& line, std::uint64_t v) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    line.append(buffer, ec == std::errc() ? end : buffer);
}

// Each form starts with a comma, so this must follow a field already in the object. With no feed
// the key is left out altogether.
void AppendStick(std::string& line, const StickInput& s) {
    switch (s.feed) {
    case StickFeed::None:
        return;
    case StickFeed::Pointer:
        line += ",\"stick\":{\"feed\":\"pointer\",\"from\":";
        AppendPair(line, s.origin);
        line += ",\"at\":";
        AppendPair(line, s.point);
        if (s.pressed) line += ",\"press\":true";
        line += '}';
        return;
    case StickFeed::Direct:
        line += ",\"stick\":{\"feed\":\"direct\",\"dir\":";
        AppendPair(line, s.direction);
        line += '}';
        return;
    }
}

} // namespace

ReplayWriter::~ReplayWriter() {
    // Destroyed before Finish, the writer closes the file without an end line, which marks the run
    // as one that stopped early.
    if (m_file) std::fclose(m_file);
}

bool ReplayWriter::Open(const std::string& path, const ReplayHeader& header, std::string& error) {
    m_path = path;
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        error = "cannot create the file: " + std::string(std::strerror(errno));
        return false;
    }
    m_line.reserve(4096);
    m_line = header.ToJson().dump();
    WriteLine();
    // WriteLine returns nothing, so a failure shows only in the flag; Fail has closed the file by
    // then.
    if (m_failed) {
        error = m_error;
        return false;
    }
    return true;
}

void ReplayWriter::WriteFrame(const FrameClock& clock, const InputRecord& input) {
    if (!m_file) return;
    m_line = "{\"f\":";
    AppendWhole(m_line, clock.frame);
    m_line += ",\"dt\":";
    AppendNumber(m_line, clock.deltaTime);
    m_line += ",\"rt\":";
    AppendNumber(m_line, clock.realTime);
    AppendStick(m_line, input.stick);
    if (!input.taps.empty()) {
        m_line += ",\"taps\":[";
        for (std::size_t i = 0; i < input.taps.size(); ++i) {
            const InputTap& t = input.taps[i];
            if (i) m_line += ',';
            m_line += "{\"object\":";
            AppendWhole(m_line, t.object);
            m_line += ",\"path\":";
            // The library quotes and escapes the path, which the hand-built parts of the line do
            // not do.
            m_line += nlohmann::json(t.path).dump();
            m_line += ",\"at\":";
            AppendPair(m_line, t.point);
            m_line += '}';
        }
        m_line += ']';
    }
    if (input.back) m_line += ",\"back\":true";
    m_line += '}';
    ++m_frames;
    WriteLine();
}

void ReplayWriter::WritePause(bool paused) {
    if (!m_file) return;
    m_line = paused ? "{\"pause\":true}" : "{\"pause\":false}";
    WriteLine();
}

void ReplayWriter::WritePace(int speed, bool paused) {
    if (!m_file) return;
    m_line = "{\"speed\":";
    // A negative speed is written as 0, since the cast alone would turn -1 into
    // 18446744073709551615.
    AppendWhole(m_line, static_cast<std::uint64_t>(speed < 0 ? 0 : speed));
    m_line += paused ? ",\"paused\":true}" : ",\"paused\":false}";
    WriteLine();
}

bool ReplayWriter::Finish() {
    if (!m_file) return !m_failed;
    m_line = "{\"end\":";
    AppendWhole(m_line, m_frames);
    m_line += '}';
    WriteLine();
    // Writing the end line may itself have failed and closed the file. The handle is cleared
    // before Fail so that it is not closed twice.
    if (m_file) {
        const int closed = std::fclose(m_file);
        m_file = nullptr;
        if (closed != 0) Fail();
    }
    return !m_failed;
}

void ReplayWriter::WriteLine() {
    m_line += '\n';
    if (std::fwrite(m_line.data(), 1, m_line.size(), m_file) != m_line.size() || std::fflush(m_file) != 0)
        Fail();
}

void ReplayWriter::Fail() {
    m_failed = true;
    // The message is put together before fclose, which may change errno.
    m_error = "cannot write " + m_path + ": " + std::strerror(errno);
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

} // namespace engine
