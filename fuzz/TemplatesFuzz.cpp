// templates.json: the object templates built into a scene with the shipped stage, as the game builds
// its scene.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "engine/core/Scene.h"
#include "game/content/GameContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string stage = fuzz_input::ShippedFile("stage.json");
    engine::Scene scene;
    std::string error;
    GameContent::BuildScene(scene, fuzz_input::ContentDir(), stage, fuzz_input::Text(data, size), error);
    return 0;
}
