// A replay file: read and checked as --replay opens it, then played entry by entry.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "engine/input/ReplayReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ReplayReader replay;
    std::string error;
    if (!replay.Parse(fuzz_input::Text(data, size), error)) return 0;
    while (replay.NextEntry() != nullptr) {
    }
    return 0;
}
