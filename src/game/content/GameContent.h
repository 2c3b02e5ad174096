#pragma once

#include <string>

#include "engine/content/ComponentRegistry.h"

namespace engine {
class Scene;
}

/// The game's content: which components content may name, and building the scene from it.
class GameContent {
  public:
    /// Every component kind the engine and the game offer to content.
    static const engine::ComponentRegistry& Registry();

    /// Builds the scene from the content folder: templates.json, then the objects of stage.json.
    /// On bad content returns false with one line naming the file and the field.
    static bool BuildScene(engine::Scene& scene, const std::string& contentDir, std::string& error);
};
