// tuning.json: the global tuning values through the loader the VariableManager reads them with.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "engine/content/ContentError.h"
#include "game/core/VariableManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VariableManager variables;
    try {
        variables.ReadTuningText(fuzz_input::Text(data, size), fuzz_input::ContentDir() + "/tuning.json");
    } catch (const engine::ContentError&) {
        // A refused tuning file changes nothing.
    }
    return 0;
}
