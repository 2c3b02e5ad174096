#pragma once

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"

namespace engine {
class Scene;
}

/// The game's content: which components content may name, and the start-up hooks that run when
/// the scene has been built, before any object's creation hook.
class GameContent {
  public:
    using StartupHook = void (*)();

    /// Every component kind the engine and the game offer to content.
    static const engine::ComponentRegistry& Registry();
    static void AddStartupHook(StartupHook hook);
    static const std::vector<StartupHook>& StartupHooks();

    /// Builds the scene from the content folder: templates.json, then the objects of stage.json.
    /// On bad content returns false with one line naming the file and the field.
    static bool BuildScene(engine::Scene& scene, const std::string& contentDir, std::string& error);
};
