#pragma once

#include <string>
#include <string_view>

#include "engine/content/ComponentRegistry.h"

namespace engine {
class JsonReader;
class Scene;
} // namespace engine

/// The game's content: which components content may name, and building the scene from it.
class GameContent {
  public:
    /// Every component kind the engine and the game offer to content.
    static const engine::ComponentRegistry& Registry();

    /// Builds the scene from the content folder: templates.json, then the objects of stage.json.
    /// On bad content returns false with one line naming the file and the field.
    static bool BuildScene(engine::Scene& scene, const std::string& contentDir, std::string& error);
    /// The same with the texts of stage.json and templates.json handed in; the other files the content
    /// names (tuning, settings) are read from `contentDir`.
    static bool BuildScene(engine::Scene& scene, const std::string& contentDir, std::string_view stageText,
                           std::string_view templatesText, std::string& error);
    /// The navigation of the stage from its "floor" (`stageRoot` is the stage document, which has one):
    /// the navmesh, the floor's look and its colliders. Throws engine::ContentError naming the floor.
    static void BuildFloor(engine::Scene& scene, const engine::JsonReader& stageRoot);
};
