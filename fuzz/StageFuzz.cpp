// stage.json: the stage layout (layers, floor, objects) built into a scene with the shipped templates,
// as the game builds its scene.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "engine/core/Scene.h"
#include "game/content/GameContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string templates = fuzz_input::ShippedFile("templates.json");
    engine::Scene scene;
    std::string error;
    GameContent::BuildScene(scene, fuzz_input::ContentDir(), fuzz_input::Text(data, size), templates, error);
    return 0;
}
