// config.json: the services' settings through the loader the game reads them with, no environment.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "engine/content/ContentError.h"
#include "game/services/ServiceConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        ServiceConfig::ReadText(fuzz_input::Text(data, size), fuzz_input::ContentDir() + "/config.json",
                                [](const char*) -> const char* { return nullptr; });
    } catch (const engine::ContentError&) {
        // A refused settings file is the loader doing its job.
    }
    return 0;
}
