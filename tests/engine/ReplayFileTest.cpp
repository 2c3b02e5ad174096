// Replay files: what the writer writes the reader reads back bit for bit; bad files are refused with
// the line and byte where they break, and a file that stopped early plays what it has.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/ReplayHeader.h"
#include "engine/input/ReplayReader.h"
#include "engine/input/ReplayWriter.h"

using namespace engine;

namespace {

// Each test gets a fresh fixture, so its own temporary directory and an untouched header. Tests
// may change the header or write files through Path without reaching each other, and the
// destructor removes the directory with everything in it.
class ReplayFile : public ::testing::Test {
  protected:
    ReplayFile() {
        // mkdtemp replaces the six X characters in place, which is why it gets the mutable buffer
        // of a local string. Afterwards the same string holds the name of the directory that was
        // made.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bathhouse-replayfile-XXXXXX").string();
        m_dir = mkdtemp(pattern.data()) ? pattern : "";
        header.build = "test-build";
        // The largest 64-bit value, far above 2^53, so a reader that took the seed through a
        // double would round it and fail the comparison.
        header.seed = 18446744073709551615u;
        header.content = "0123456789abcdef";
        // One part holds nested objects and the other is null, so comparing the whole save after
        // reading covers both shapes.
        header.save["userdata"] = {{"version", 1}, {"document", {{"Money", 120}}}};
        header.save["stagedata"] = nullptr;
    }
    ~ReplayFile() override { std::filesystem::remove_all(m_dir); }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    static std::string Read(const std::string& path) {
        // Binary mode keeps the bytes as they are on disk, since the tests compute byte positions
        // from this text.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    /// A file of `frames` frames without input, then the end line.
    std::string Text(int frames) {
        std::string text = header.ToJson().dump() + "\n";
        for (int f = 1; f <= frames; ++f)
            text += "{\"f\":" + std::to_string(f) + ",\"dt\":0.02,\"rt\":0.5}\n";
        return text + "{\"end\":" + std::to_string(frames) + "}\n";
    }
    // Comparing bits is stricter than ==, which takes -0.0f and 0.0f for equal. Both zeros are
    // among the values tested.
    static bool SameBits(float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    }
    static bool SameBits(Vector2 a, Vector2 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }

    ReplayHeader header;
    std::string m_dir;
};

} // namespace

TEST_F(ReplayFile, WhatIsWrittenReadsBackBitForBit) {
    // Floats of every kind: the ones devices give and the awkward ones.
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1.0f / 60.0f,
                                 0.1f,
                                 -0.70710677f,
                                 1e-42f, // subnormal
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max(),
                                 1234567.9f};
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        // Reading random bits as a float spreads the values over all magnitudes, where a uniform
        // range would hardly touch the small ones. Patterns that give infinity or NaN are dropped
        // below, as JSON has no number for them.
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(f)) values.push_back(f);
    }
    // The model: each entry is kept here as it was handed to the writer and compared later with
    // what the reader returns.
    std::vector<ReplayEntry> written;
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        ReplayEntry e;
        // A frame time is one a run may have: the value itself when it is one, else one made from it.
        float dt = std::fabs(values[i]);
        // fmod brings a large value below the width of the range, and the minimum is then added.
        // With the bounds 0.0001 and 1/3, 0.70710677 leaves about 0.0406 and becomes about 0.0407.
        if (!(dt >= Time::kMinFrameStep && dt <= Time::kMaxFrameStep))
            dt = Time::kMinFrameStep + std::fmod(dt, Time::kMaxFrameStep - Time::kMinFrameStep);
        // Frame numbers start at 1 and have no gaps, because the reader refuses a frame that does
        // not follow the one before. The real time is computed as a double, so it has digits that
        // a float could not carry.
        e.clock = {written.size() + 1, dt, static_cast<double>(values[i + 1]) * 1e-3 + 0.1};
        // i is even, so i % 6 is 0, 2 or 4: the frames take turns between a direct stick, a
        // pointer stick with a tap and back, and no input at all.
        switch (i % 6) {
        case 0:
            e.input.stick = {StickFeed::Direct, false, {}, {}, {values[i], values[i + 1]}};
            break;
        case 2:
            // Here i is 2, 8, 14, 20 and so on, so i % 4 == 0 makes pressed alternate between
            // false and true.
            e.input.stick = {
                StickFeed::Pointer, i % 4 == 0, {values[i + 1], values[i]}, {values[i], values[i + 1]}, {}};
            // The quotes, the backslash and the accented letter must be escaped or encoded on
            // writing and restored on reading.
            e.input.taps.push_back({i, "UI/Popups/Option/\"Close\" \\ é", {values[i], -values[i + 1]}});
            e.input.back = true;
            break;
        default:
            break;
        }
        written.push_back(e);
    }
    ReplayWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(Path("run.jsonl"), header, error)) << error;
    for (std::size_t i = 0; i < written.size(); ++i) {
        // Each marker is written ahead of the frame with the same index, so it takes effect before
        // that frame when played.
        if (i == 3) writer.WritePause(true);
        if (i == 4) writer.WritePause(false);
        if (i == 6) writer.WritePace(8, false);
        if (i == 7) writer.WritePace(8, true);
        if (i == 8) writer.WritePace(2, false);
        writer.WriteFrame(written[i].clock, written[i].input);
    }
    ASSERT_TRUE(writer.Finish()) << writer.Error();

    ReplayReader reader;
    ASSERT_TRUE(reader.Open(Path("run.jsonl"), error)) << error;
    // A file without an end line gives a warning, so an empty list also shows that Finish
    // completed the file.
    EXPECT_TRUE(reader.Warnings().empty());
    EXPECT_EQ(reader.Header().seed, header.seed);
    EXPECT_EQ(reader.Header().build, "test-build");
    EXPECT_EQ(reader.Header().save, header.save);
    EXPECT_EQ(reader.FrameCount(), written.size());
    // Counts frames only, since pauses, resumes and pace changes have no counterpart in written.
    std::size_t frame = 0;
    std::vector<ReplayEntry::Kind> kinds;
    std::vector<std::pair<int, bool>> paces;
    while (const ReplayEntry* e = reader.NextEntry()) {
        // Kinds and paces are collected before the skip below, otherwise the entries that are not
        // frames would be lost.
        kinds.push_back(e->kind);
        if (e->kind == ReplayEntry::Kind::Pace) paces.emplace_back(e->speed, e->paused);
        if (e->kind != ReplayEntry::Kind::Frame) continue;
        // After the increment, frame equals the number stored in the clock, so the failure
        // messages name the recorded frame.
        const ReplayEntry& w = written[frame++];
        // The entry is still read after this call, so the pointer from NextEntry has to stay valid
        // across Next.
        const InputRecord& got = reader.Next(e->clock);
        EXPECT_EQ(e->clock.frame, w.clock.frame);
        EXPECT_TRUE(SameBits(e->clock.deltaTime, w.clock.deltaTime)) << frame;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(e->clock.realTime),
                  std::bit_cast<std::uint64_t>(w.clock.realTime));
        EXPECT_EQ(got.stick.feed, w.input.stick.feed);
        EXPECT_EQ(got.stick.pressed, w.input.stick.pressed);
        EXPECT_TRUE(SameBits(got.stick.direction, w.input.stick.direction)) << frame;
        EXPECT_TRUE(SameBits(got.stick.origin, w.input.stick.origin)) << frame;
        EXPECT_TRUE(SameBits(got.stick.point, w.input.stick.point)) << frame;
        // The loop indexes both lists by the size of one, so a mismatch must end the test here.
        ASSERT_EQ(got.taps.size(), w.input.taps.size());
        for (std::size_t t = 0; t < got.taps.size(); ++t) {
            EXPECT_EQ(got.taps[t].object, w.input.taps[t].object);
            EXPECT_EQ(got.taps[t].path, w.input.taps[t].path);
            EXPECT_TRUE(SameBits(got.taps[t].point, w.input.taps[t].point));
        }
        EXPECT_EQ(got.back, w.input.back);
    }
    // The loop compares only what the reader yields; this catches a reader that ends too soon.
    EXPECT_EQ(frame, written.size());
    ASSERT_GT(kinds.size(), 5u);
    // Frames 0 to 2 take entries 0 to 2, so the pause is entry 3, frame 3 is entry 4 and the
    // resume is entry 5.
    EXPECT_EQ(kinds[3], ReplayEntry::Kind::Pause);
    EXPECT_EQ(kinds[5], ReplayEntry::Kind::Resume);
    // The pace lines, each before its frame: frames 0-2, pause, frame 3, resume, frames 4-5, pace,
    // frame 6, pace, frame 7, pace, frame 8.
    EXPECT_EQ(kinds[8], ReplayEntry::Kind::Pace);
    EXPECT_EQ(kinds[9], ReplayEntry::Kind::Frame);
    EXPECT_EQ(kinds[10], ReplayEntry::Kind::Pace);
    EXPECT_EQ(paces, (std::vector<std::pair<int, bool>>{{8, false}, {8, true}, {2, false}}));
    const std::string text = Read(Path("run.jsonl"));
    // Reading back cannot notice a format change made in writer and reader alike, so the exact
    // line on disk is checked too, with a newline on both sides to show that it stands alone.
    EXPECT_NE(text.find("\n{\"speed\":8,\"paused\":true}\n"), std::string::npos);
}

TEST_F(ReplayFile, ARunThatStoppedEarlyPlaysItsCompleteFrames) {
    // Each line is flushed as it is written: what is on disk before Finish is a playable prefix.
    ReplayWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(Path("crash.jsonl"), header, error)) << error;
    for (std::uint64_t f = 1; f <= 5; ++f)
        writer.WriteFrame({f, 0.02f, 0}, {});
    // Read while the writer is still open and before any Finish, as a crashed run would leave the
    // file.
    const std::string flushed = Read(Path("crash.jsonl"));

    ReplayReader reader;
    ASSERT_TRUE(reader.Parse(flushed, error)) << error;
    EXPECT_EQ(reader.FrameCount(), 5u);
    ASSERT_EQ(reader.Warnings().size(), 1u);
    EXPECT_EQ(reader.Warnings()[0], "no end line (the recorded run stopped early); its 5 frames are played");

    // The last line cut in the middle.
    const std::string cut = flushed.substr(0, flushed.size() - 7);
    // Seven bytes less removes the final newline and the last six characters of frame 5. The same
    // reader parses again, so the count and warnings of the first parse must not carry over.
    ASSERT_TRUE(reader.Parse(cut, error)) << error;
    EXPECT_EQ(reader.FrameCount(), 4u);
    ASSERT_EQ(reader.Warnings().size(), 1u);
    // The search starts before the final newline and so finds the one that ends frame 4; one byte
    // further is where the last line begins.
    const std::size_t lastLine = flushed.rfind('\n', flushed.size() - 2) + 1;
    EXPECT_EQ(reader.Warnings()[0],
              "line 6 (byte " + std::to_string(lastLine) +
                  "): the last line is cut short (the recorded run stopped early); its 4 "
                  "complete frames are played");
}

TEST_F(ReplayFile, BadFilesAreRefusedWithTheLineAndByteWhereTheyBreak) {
    const std::string good = Text(3);
    const std::size_t line3 = good.find("{\"f\":2");
    const std::size_t line4 = good.find("{\"f\":3");
    // Keeps the old newline and everything after it, so later lines keep their numbers. The
    // position given must be the start of a line.
    auto replaceLine = [&](std::size_t at, const std::string& with) {
        return good.substr(0, at) + with + good.substr(good.find('\n', at));
    };
    // The expected messages spell the versions out as 3, 1 and 2, so they must be updated whenever
    // kVersion changes.
    ReplayHeader otherVersion = header, oldVersion = header;
    otherVersion.version = ReplayHeader::kVersion + 1;
    oldVersion.version = 1; // before the pace lines
    // One level more than the 64 allowed, with balanced brackets, so it is the depth that gets
    // reported.
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    const std::string deepInText = "{\"f\":2,\"dt\":0.02,\"rt\":0,\"taps\":[{\"object\":1,\"path\":\"" +
                                   std::string(100, '[') + "\",\"at\":[0,0]}]}";
    struct Case {
        std::string text, error;
    };
    // The byte in an error is normally the start of the line. Broken JSON is the exception: the
    // text without its closing brace is 25 bytes long, so the error points to line3 + 25, where
    // the brace is missed. An end line put in place of frame 3 leaves two frames, hence "the file
    // has 2".
    const std::vector<Case> cases = {
        {"", "the file is empty: no header line"},
        {good.substr(0, 20), "line 1 (byte 0): the header line is cut short"},
        {"{\"f\":1}\n",
         "line 1 (byte 0): not a replay file (its first line has no \"replay\": \"bathhouse\")"},
        {otherVersion.ToJson().dump() + "\n", "written in replay format 3; this game plays format 2"},
        {oldVersion.ToJson().dump() + "\n" + good.substr(good.find('\n') + 1),
         "written in replay format 1; this game plays format 2"},
        {replaceLine(line3, "{\"speed\":3,\"paused\":false}"),
         "line 3 (byte " + std::to_string(line3) + "): /speed: expected 1, 2, 4 or 8, got 3"},
        {replaceLine(line3, "{\"speed\":4}"),
         "line 3 (byte " + std::to_string(line3) + "): /paused: missing"},
        {replaceLine(line3, "{\"speed\":-4,\"paused\":false}"),
         "line 3 (byte " + std::to_string(line3) + "): /speed: expected a whole number, 0 or more"},
        {replaceLine(line3, "{\"speed\":4,\"paused\":false,\"jump\":1}"),
         "line 3 (byte " + std::to_string(line3) + "): /jump: unknown key"},
        {replaceLine(line3, "{\"f\":2,\"dt\":0.02,\"rt\":0.5"),
         "line 3 (byte " + std::to_string(line3 + 25) + "): not valid JSON"},
        {replaceLine(line3, "{\"f\":2,\"dt\":\"fast\",\"rt\":0.5}"),
         "line 3 (byte " + std::to_string(line3) + "): /dt: expected a number, got string"},
        {replaceLine(line3, "{\"f\":4,\"dt\":0.02,\"rt\":0.5}"),
         "line 3 (byte " + std::to_string(line3) + "): /f: frame 4 follows frame 1"},
        {replaceLine(line3, "{\"f\":2,\"dt\":0.02,\"rt\":0.5,\"stick\":{\"feed\":\"mind\"}}"),
         "line 3 (byte " + std::to_string(line3) +
             "): /stick/feed: expected \"pointer\" or \"direct\", got \"mind\""},
        {replaceLine(line3, "{\"f\":2,\"dt\":0.02,\"rt\":0.5,\"jump\":true}"),
         "line 3 (byte " + std::to_string(line3) + "): /jump: unknown key"},
        {replaceLine(line3,
                     "{\"f\":2,\"dt\":0.02,\"rt\":0.5,\"stick\":{\"feed\":\"direct\",\"dir\":[null,0]}}"),
         "line 3 (byte " + std::to_string(line3) + "): /stick/dir/0: expected a number, got null"},
        {replaceLine(line3, "{\"f\":2,\"dt\":1e999,\"rt\":0.5}"),
         "line 3 (byte " + std::to_string(line3) + "): /dt: a number out of range"},
        // A frame advances what --frame-time allows: 0.0001 to 1/3 s.
        {replaceLine(line3, "{\"f\":2,\"dt\":1e9,\"rt\":0.5}"),
         "line 3 (byte " + std::to_string(line3) +
             "): /dt: frame 2 advances 1e+09 s of game time; a frame advances 0.0001 to 1/3 s"},
        {replaceLine(line3, "{\"f\":2,\"dt\":0.33334,\"rt\":0.5}"),
         "line 3 (byte " + std::to_string(line3) +
             "): /dt: frame 2 advances 0.33334 s of game time; a frame advances 0.0001 to 1/3 s"},
        {replaceLine(line3, "{\"f\":2,\"dt\":9e-05,\"rt\":0.5}"),
         "line 3 (byte " + std::to_string(line3) +
             "): /dt: frame 2 advances 9e-05 s of game time; a frame advances 0.0001 to 1/3 s"},
        {replaceLine(line3, "{\"f\":2,\"dt\":0,\"rt\":0.5}"),
         "line 3 (byte " + std::to_string(line3) +
             "): /dt: frame 2 advances 0 s of game time; a frame advances 0.0001 to 1/3 s"},
        {replaceLine(line3, "{\"f\":2,\"dt\":-0.02,\"rt\":0.5}"),
         "line 3 (byte " + std::to_string(line3) +
             "): /dt: frame 2 advances -0.02 s of game time; a frame advances 0.0001 to 1/3 s"},
        {replaceLine(line3, deep),
         "line 3 (byte " + std::to_string(line3) + "): nested deeper than 64 levels"},
        {replaceLine(line4, "{\"end\":5}"),
         "line 4 (byte " + std::to_string(line4) + "): /end: says 5 frames; the file has 2"},
        {good + "{\"pause\":true}\n",
         "line 6 (byte " + std::to_string(good.size()) + "): a line after the end line"},
        {replaceLine(line3, "{\"f\":2,\"dt\":0.02,\"rt\":0.5,\"x\":\"" +
                                std::string(ReplayReader::kMaxLineBytes, 'x') + "\"}"),
         "line 3 (byte " + std::to_string(line3) + "): longer than 1048576 bytes"},
    };
    // A new reader for each case keeps one failure from influencing the next, and EXPECT lets the
    // remaining cases run.
    for (const Case& c : cases) {
        ReplayReader reader;
        std::string error;
        EXPECT_FALSE(reader.Parse(c.text, error)) << c.error;
        // The whole message is compared, so any change of wording in the reader has to be made
        // here as well.
        EXPECT_EQ(error, c.error);
    }
    // Brackets inside a text do not count as nesting.
    ReplayReader reader;
    std::string error;
    EXPECT_TRUE(reader.Parse(replaceLine(line3, deepInText), error)) << error;
    // The ends of the range are frame times a run may have (as floats, the way they are recorded).
    for (const char* dt : {"0.0001", "9.99999974737875e-05", "0.3333333432674408"}) {
        // The two long numbers are the floats nearest to 0.0001 and 1/3. The first lies just below
        // its bound and the second just above, so a check against the exact decimal bounds would
        // refuse times that the writer itself records.
        EXPECT_TRUE(
            reader.Parse(replaceLine(line3, std::string("{\"f\":2,\"dt\":") + dt + ",\"rt\":0.5}"), error))
            << dt << ": " << error;
    }
    EXPECT_TRUE(reader.Parse(good, error)) << error;
    EXPECT_TRUE(reader.Warnings().empty());
    EXPECT_FALSE(reader.Open(Path("missing.jsonl"), error));
    // rfind from position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(error.rfind("cannot read the file: ", 0), 0u) << error;
}
