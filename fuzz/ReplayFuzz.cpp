// A replay file: read and checked as --replay opens it, then played entry by entry. A file the game
// takes must also survive recording: written again by the recorder, it reads back, and writing that
// once more gives the same bytes (a replay that changed on the way would play another game).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzInput.h"
#include "engine/input/ReplayReader.h"
#include "engine/input/ReplayWriter.h"

namespace {

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "replay: %s\n", what.c_str());
    std::abort();
}

/// Records what `replay` holds into `path` as the game records a run; the file's text.
std::string Record(const engine::ReplayReader& replay, const std::string& path) {
    engine::ReplayWriter writer;
    std::string error;
    if (!writer.Open(path, replay.Header(), error)) Broken("cannot record " + path + ": " + error);
    for (const engine::ReplayEntry& e : replay.Entries()) {
        switch (e.kind) {
        case engine::ReplayEntry::Kind::Frame:
            writer.WriteFrame(e.clock, e.input);
            break;
        case engine::ReplayEntry::Kind::Pause:
            writer.WritePause(true);
            break;
        case engine::ReplayEntry::Kind::Resume:
            writer.WritePause(false);
            break;
        case engine::ReplayEntry::Kind::Pace:
            writer.WritePace(e.speed, e.paused);
            break;
        }
    }
    if (!writer.Finish()) Broken("recording failed: " + writer.Error());
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("bathhouse-replay-fuzz-" + std::to_string(getpid())))
            .string();
    engine::ReplayReader replay;
    std::string error;
    if (!replay.Parse(fuzz_input::Text(data, size), error)) return 0;
    while (replay.NextEntry() != nullptr) {
    }

    const std::string recorded = Record(replay, path);
    engine::ReplayReader again;
    if (!again.Parse(recorded, error)) Broken("the recorded file does not read back: " + error);
    if (again.Entries().size() != replay.Entries().size() || again.FrameCount() != replay.FrameCount())
        Broken("the recorded file has other entries");
    if (Record(again, path) != recorded) Broken("recording the file again changes it");
    std::remove(path.c_str());
    return 0;
}
