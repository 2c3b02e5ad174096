/*
 * Reads a whole replay file and checks it line by line before its entries are handed out. Open
 * loads the bytes, Parse cuts them into lines and ParseLine turns each into the header, an entry
 * or the end mark; the frame count and the end flag carry over from line to line. An invalid line
 * stops the reading with a message, while a recording that broke off after its header is accepted
 * with a warning. In play, NextEntry selects an entry and Next returns the input of the one
 * selected, so NextEntry has to be called first.
 */
#include "engine/input/ReplayReader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/content/ContentError.h"
#include "engine/content/JsonParser.h"
#include "engine/content/JsonReader.h"
#include "engine/core/GameSpeed.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

std::string Where(std::size_t line, std::size_t byte) {
    return "line " + std::to_string(line) + " (byte " + std::to_string(byte) + ")";
}

std::uint64_t Whole(const JsonReader& r, std::string_view key) {
    const JsonReader v = r.Child(key);
    // A negative number or one with a fraction is not held as unsigned, so it fails here instead
    // of being converted by get.
    if (!v.Json().is_number_unsigned()) v.Fail("expected a whole number, 0 or more");
    return v.Json().get<std::uint64_t>();
}

StickInput ReadStick(const JsonReader& r) {
    // The full key list is checked before the feed is known; each branch then narrows it, so "dir"
    // beside a pointer feed is an error and not silently dropped.
    r.OnlyKeys({"feed", "from", "at", "press", "dir"});
    StickInput s;
    const std::string feed = r.Get<std::string>("feed");
    if (feed == "pointer") {
        r.OnlyKeys({"feed", "from", "at", "press"});
        s.feed = StickFeed::Pointer;
        r.Read("from", s.origin);
        r.Read("at", s.point);
        r.Optional("press", s.pressed);
    } else if (feed == "direct") {
        r.OnlyKeys({"feed", "dir"});
        s.feed = StickFeed::Direct;
        r.Read("dir", s.direction);
    } else {
        r.Fail("feed", "expected \"pointer\" or \"direct\", got \"" + feed + "\"");
    }
    return s;
}

InputTap ReadTap(const JsonReader& r) {
    r.OnlyKeys({"object", "path", "at"});
    InputTap t;
    t.object = Whole(r, "object");
    r.Read("path", t.path);
    r.Read("at", t.point);
    return t;
}

} // namespace

bool ReplayReader::Open(const std::string& path, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read the file: " + ec.message();
        return false;
    }
    // The size is tested before the read, so an oversized file is never loaded into memory.
    if (size > kMaxFileBytes) {
        error = "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    // Binary mode keeps line ends as they are on disk, so the byte positions in messages match the
    // file.
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened also yields empty text; testing the stream here keeps it
    // from being reported by Parse as an empty file.
    if (in.bad() || !in.is_open()) {
        error = "cannot read the file";
        return false;
    }
    return Parse(text, error);
}

// Starts from a fresh reader, which drops everything an earlier parse left. Lines are stored as
// they are read, so after a false return the entries before the bad line are still held; use them
// only when this returns true.
bool ReplayReader::Parse(std::string_view text, std::string& error) {
    *this = ReplayReader();
    if (text.empty()) {
        error = "the file is empty: no header line";
        return false;
    }
    std::size_t pos = 0, number = 0;
    while (pos < text.size()) {
        ++number;
        const std::size_t newline = text.find('\n', pos);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        if (end - pos > kMaxLineBytes) {
            error = Where(number, pos) + ": longer than " + std::to_string(kMaxLineBytes) + " bytes";
            return false;
        }
        // A line counts as complete only with its newline. Without one it is dropped even if its
        // text happens to be valid JSON, except for the header, without which nothing can be
        // played.
        if (newline == std::string_view::npos) {
            // What a crash leaves: the last line was being written.
            if (number == 1) {
                error = Where(number, pos) + ": the header line is cut short";
                return false;
            }
            m_warnings.push_back(Where(number, pos) +
                                 ": the last line is cut short (the recorded run stopped early); its " +
                                 std::to_string(m_frames) + " complete frames are played");
            break;
        }
        if (!ParseLine(text.substr(pos, end - pos), number, pos, error)) return false;
        pos = newline + 1;
    }
    // A cut last line has already been warned about, so the missing end line is not reported a
    // second time for the same early stop.
    if (!m_ended && m_warnings.empty())
        m_warnings.push_back("no end line (the recorded run stopped early); its " + std::to_string(m_frames) +
                             " frames are played");
    return true;
}

bool ReplayReader::ParseLine(std::string_view line, std::size_t number, std::size_t offset,
                             std::string& error) {
    const std::string where = Where(number, offset);
    nlohmann::json j;
    JsonParser::Failure failure;
    if (!JsonParser::Parse(line, where, j, failure)) {
        switch (failure.kind) {
        case JsonParser::Failure::Kind::Syntax:
            // The failure's byte counts from 1 within the line, while Where takes a position from
            // 0 in the file: byte 5 of a line starting at 100 is reported as 104. A 0 is kept as
            // the start of the line.
            error = Where(number, offset + (failure.byte > 0 ? failure.byte - 1 : 0)) + ": not valid JSON";
            break;
        case JsonParser::Failure::Kind::TooDeep:
            error = where + ": nested deeper than " + std::to_string(kMaxDepth) + " levels";
            break;
        case JsonParser::Failure::Kind::NumberOutOfRange:
            error = where + ": " + failure.path + ": a number out of range";
            break;
        case JsonParser::Failure::Kind::DuplicateKey:
            error = where + ": " + failure.path + ": a key given twice";
            break;
        }
        return false;
    }
    if (m_ended) {
        error = where + ": a line after the end line";
        return false;
    }
    // The reader's checks below report by throwing ContentError; the catch turns that into the
    // false return and message that Parse passes on.
    try {
        const JsonReader r(j, where);
        r.ExpectObject();
        if (number == 1) {
            // `contains` has to come first: operator[] on a non-const JSON object would add the
            // missing key.
            if (!j.contains("replay") || j["replay"] != ReplayHeader::kMagic) {
                error = where + ": not a replay file (its first line has no \"replay\": \"" +
                        ReplayHeader::kMagic + "\")";
                return false;
            }
            const int version = r.Get<int>("version");
            // The version is settled before the other fields are read, so a file of another format
            // gets this message and not a complaint about some field.
            if (version != ReplayHeader::kVersion) {
                error = "written in replay format " + std::to_string(version) + "; this game plays format " +
                        std::to_string(ReplayHeader::kVersion);
                return false;
            }
            m_header = ReplayHeader::FromJson(r);
        } else if (r.Has("f")) {
            r.OnlyKeys({"f", "dt", "rt", "stick", "taps", "back"});
            ReplayEntry e;
            e.clock.frame = Whole(r, "f");
            // Numbers run from 1 without gaps: after 7 frames only 8 is accepted. The count rises
            // once the whole line has passed its checks.
            if (e.clock.frame != m_frames + 1)
                r.Fail("f", "frame " + std::to_string(e.clock.frame) + " follows frame " +
                                std::to_string(m_frames));
            r.Read("dt", e.clock.deltaTime);
            // What --frame-time allows; a longer frame would be cut by the loop, and a shorter one
            // would hardly move the clock, so neither can be a recorded run's.
            const float dt = e.clock.deltaTime;
            // The range is tested in negated form so that a NaN, for which both comparisons are
            // false, is refused as well.
            if (!(dt >= Time::kMinFrameStep && dt <= Time::kMaxFrameStep)) {
                std::ostringstream s;
                s << "frame " << e.clock.frame << " advances " << dt << " s of game time; a frame advances "
                  << Time::kMinFrameStep << " to 1/3 s";
                r.Fail("dt", s.str());
            }
            r.Read("rt", e.clock.realTime);
            if (r.Has("stick")) e.input.stick = ReadStick(r.Child("stick"));
            if (r.Has("taps")) {
                const JsonReader taps = r.Child("taps");
                taps.ExpectArray();
                for (std::size_t i = 0; i < taps.Size(); ++i)
                    e.input.taps.push_back(ReadTap(taps.At(i)));
            }
            r.Optional("back", e.input.back);
            m_entries.push_back(std::move(e));
            ++m_frames;
        } else if (r.Has("pause")) {
            r.OnlyKeys({"pause"});
            // Pauses and paces share the list with the frames, which keeps their place between
            // them, but they leave m_frames alone.
            ReplayEntry e;
            e.kind = r.Get<bool>("pause") ? ReplayEntry::Kind::Pause : ReplayEntry::Kind::Resume;
            m_entries.push_back(std::move(e));
        } else if (r.Has("speed")) {
            r.OnlyKeys({"speed", "paused"});
            ReplayEntry e;
            e.kind = ReplayEntry::Kind::Pace;
            const std::uint64_t speed = Whole(r, "speed");
            // The bound is tested before the cast, since a huge value could narrow to a valid
            // speed: 4294967297 would become 1 in a 32-bit int.
            if (speed > 64 || !GameSpeed::IsSpeed(static_cast<int>(speed)))
                r.Fail("speed", "expected 1, 2, 4 or 8, got " + std::to_string(speed));
            e.speed = static_cast<int>(speed);
            r.Read("paused", e.paused);
            m_entries.push_back(std::move(e));
        } else if (r.Has("end")) {
            r.OnlyKeys({"end"});
            const std::uint64_t frames = Whole(r, "end");
            // This catches frames missing just before the end line, which the check of consecutive
            // numbers cannot notice.
            if (frames != m_frames)
                r.Fail("end", "says " + std::to_string(frames) + " frames; the file has " +
                                  std::to_string(m_frames));
            m_ended = true;
        } else {
            r.Fail("expected a frame (\"f\"), a pause (\"pause\"), a pace (\"speed\") or the end (\"end\")");
        }
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
    return true;
}

// Past the last entry this returns nullptr and clears the current entry, so Next then gives empty
// input. The pointer refers into the entry list and is good until the next Parse.
const ReplayEntry* ReplayReader::NextEntry() {
    m_current = m_next < m_entries.size() ? &m_entries[m_next++] : nullptr;
    return m_current;
}

// With `ahead` 0 this is the entry NextEntry would return next; the position does not move.
const ReplayEntry* ReplayReader::PeekEntry(std::size_t ahead) const {
    return m_next + ahead < m_entries.size() ? &m_entries[m_next + ahead] : nullptr;
}

const InputRecord& ReplayReader::Next(const FrameClock& clock) {
    // Before the first NextEntry, after the last entry and on a pause or pace entry there is no
    // recorded input to give.
    if (!m_current || m_current->kind != ReplayEntry::Kind::Frame) return m_none;
    // A clock that disagrees does not stop the replay: the recorded input is still returned, and
    // the warning appears once, not on every later frame.
    if (clock.frame != m_current->clock.frame && !m_clockWarned) {
        m_clockWarned = true;
        Log::Warning("Replay: the game is at frame " + std::to_string(clock.frame) +
                     " but plays recorded frame " + std::to_string(m_current->clock.frame) +
                     "; the replay may differ");
    }
    return m_current->input;
}

} // namespace engine
