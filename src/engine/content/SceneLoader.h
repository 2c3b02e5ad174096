#pragma once

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/LoadContext.h"

namespace engine {

/// Builds scene objects from content descriptions:
///
///   {"name": "Counter", "active": true, "layer": "Default", "position": [0, 0, 2],
///    "rotation": [0, 90, 0], "scale": [1, 1, 1],
///    "components": [{"type": "BoxCollider", "size": [2, 1, 1], "trigger": true}],
///    "children": [ ... ]}
///
/// An object may instead name a template, {"template": "MoneyPile", "name": ..., "position": ...},
/// to place a clone of it, with its name, pose and active flag overridden where given; its
/// "components" and "children" are added to the clone.
class SceneLoader {
  public:
    SceneLoader(Scene& scene, const ComponentRegistry& registry) : m_scene(scene), m_registry(registry) {}

    /// Reads {"name": {object}, ...} as templates (kept out of play) and resolves their references,
    /// which may point inside a template or at another template ("@Name"), not at scene objects.
    void LoadTemplates(const JsonReader& templates, LoadContext& ctx);
    /// Reads an array of objects under `parent` (nullptr: scene roots).
    void LoadObjects(const JsonReader& objects, Transform* parent, LoadContext& ctx);
    GameObject* LoadObject(const JsonReader& node, Transform* parent, LoadContext& ctx);

  private:
    void FillTemplate(const std::string& name, LoadContext& ctx);
    void ReadPose(const JsonReader& node, GameObject& o) const;
    void ReadComponents(const JsonReader& node, GameObject& o, LoadContext& ctx) const;

    Scene& m_scene;
    const ComponentRegistry& m_registry;
    // While templates are read: their descriptions, and which are read (true) or being read (false).
    const JsonReader* m_templates = nullptr;
    std::map<std::string, bool> m_filled;
};

/// Resolves a layer name for content; the physics layer table lives in the physics module, which
/// installs itself here so that content can name layers without depending on it.
using LayerResolver = int (*)(std::string_view name);
void SetLayerResolver(LayerResolver resolver);

} // namespace engine
