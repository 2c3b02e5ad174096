// config.json: the services' settings through the loader the game reads them with, no environment.
// The settings hold secrets (the ad-mediation key, the attribution token) that no error line may show:
// the line of a refused file must hold no piece of the shipped secrets, which the seed carries.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "engine/content/ContentError.h"
#include "game/services/ServiceConfig.h"

namespace {

/// Every 12-character piece of the shipped key and token.
std::vector<std::string> SecretPieces() {
    const ServiceConfig shipped =
        ServiceConfig::ReadText(fuzz_input::ShippedFile("config.json"), "config.json",
                                [](const char*) -> const char* { return nullptr; });
    std::vector<std::string> pieces;
    for (const std::string& secret : {shipped.sdkKey, shipped.appToken})
        for (std::size_t at = 0; at + 12 <= secret.size(); ++at)
            pieces.push_back(secret.substr(at, 12));
    return pieces;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> pieces = SecretPieces();
    try {
        ServiceConfig::ReadText(fuzz_input::Text(data, size), fuzz_input::ContentDir() + "/config.json",
                                [](const char*) -> const char* { return nullptr; });
    } catch (const engine::ContentError& e) {
        const std::string line = e.what();
        // An unknown setting is named, whatever text the key is.
        if (line.find("unknown setting") != std::string::npos) return 0;
        for (const std::string& piece : pieces)
            if (line.find(piece) != std::string::npos) {
                std::fprintf(stderr, "config.json: an error line shows a piece of a secret: %s\n",
                             line.c_str());
                std::abort();
            }
    }
    return 0;
}
