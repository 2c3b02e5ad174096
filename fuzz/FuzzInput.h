#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

/// What every fuzz harness shares: the input as text, the shipped content, and a quiet log.
///
/// Each harness (fuzz/<Name>Fuzz.cpp) defines LLVMFuzzerTestOneInput and hands the input to the
/// loader the game uses for that file, as the game hands it over. An input a loader refuses is fine;
/// a crash, a hang, a leak, a sanitizer report, an exception other than the loader's own refusal, or
/// a broken round trip (a harness aborts) is a fault. The GoogleTest build compiles each harness with
/// LLVMFuzzerTestOneInput renamed to <Name>FuzzTestOneInput and feeds it the corpus and regressions.
namespace fuzz_input {

/// The folder of the game's shipped content.
inline std::string ContentDir() {
    return BATHHOUSE_CONTENT_DIR;
}

/// A shipped content file (relative to the content folder); empty when it cannot be read.
inline std::string ShippedFile(const std::string& relative) {
    std::ifstream in(ContentDir() + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

/// The input as text, with the loaders' log lines kept off the console (thousands of runs a second).
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetConsole(false);
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz_input
