// The navigation floor (the "floor" object of stage.json): read, its navmesh built, its look and
// colliders made, as the game builds the stage's navigation.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzInput.h"
#include "engine/content/ContentError.h"
#include "engine/content/JsonParser.h"
#include "engine/content/JsonReader.h"
#include "engine/core/Scene.h"
#include "game/content/GameContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzz_input::ContentDir() + "/stage.json";
    try {
        nlohmann::json stage = nlohmann::json::object();
        stage["floor"] = engine::JsonParser::ParseOrThrow(fuzz_input::Text(data, size), file);
        engine::Scene scene;
        GameContent::BuildFloor(scene, engine::JsonReader(stage, file));
    } catch (const engine::ContentError&) {
        // A refused floor is the loader doing its job.
    }
    return 0;
}
