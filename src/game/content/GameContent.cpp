/*
 * Turns stage.json and templates.json into a populated scene. Both BuildScene overloads end in
 * Build and differ just in the function that delivers the document for a path. Build keeps a fixed
 * order: layer names, templates, floor and navigation, stage objects, then the reach check over
 * the finished layout. A ContentError thrown on the way becomes a false result with its text in
 * the error string.
 */
#include "game/content/GameContent.h"

#include <functional>

#include "engine/content/JsonParser.h"
#include "engine/content/SceneLoader.h"
#include "engine/nav/NavFloor.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Layers.h"
#include "game/content/FloorColliders.h"
#include "game/content/FloorLook.h"
#include "game/content/RegisterComponents.h"
#include "game/content/StageReachCheck.h"

// Filled on the first call and shared from then on. The lambda lets the registry be const once
// registration is done.
const engine::ComponentRegistry& GameContent::Registry() {
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        RegisterComponents(r);
        return r;
    }();
    return registry;
}

namespace {
/// {"Floor": 8, "Player": 9, ...}: names of the physics layers that content and code use.
void ReadLayers(const engine::JsonReader& layers) {
    layers.ExpectObject();
    for (auto it = layers.Json().begin(); it != layers.Json().end(); ++it) {
        int n = layers.Get<int>(it.key());
        // 8 passes, while 0 and 32 stop the load. Names accepted before a bad entry stay set.
        if (n < 1 || n > 31) layers.Fail(it.key(), "layers are numbered 1 to 31 (0 is \"Default\")");
        engine::Layers::SetName(n, it.key());
    }
}
} // namespace

namespace {

/// A content file's document by its path: read from the disk, or handed in as text.
using ParseFile = std::function<nlohmann::json(const std::string& path)>;

bool Build(engine::Scene& scene, const std::string& contentDir, const ParseFile& parse, std::string& error) {
    try {
        engine::SetLayerResolver(&engine::Layers::NameToLayer);
        engine::SceneLoader loader(scene, GameContent::Registry());
        // The stage names the physics layers, which templates use too.
        const std::string stagePath = contentDir + "/stage.json";
        nlohmann::json stage = parse(stagePath);
        engine::JsonReader stageRoot(stage, stagePath);
        stageRoot.OnlyKeys({"layers", "floor", "objects"});
        // Must also precede BuildFloor, whose colliders are built only if a layer named "Floor"
        // exists by then.
        if (stageRoot.Has("layers")) ReadLayers(stageRoot.Child("layers"));

        const std::string templatesPath = contentDir + "/templates.json";
        nlohmann::json templates = parse(templatesPath);
        engine::LoadContext tctx(scene, templatesPath);
        const engine::JsonReader templatesRoot(templates, templatesPath);
        templatesRoot.OnlyKeys({"templates"});
        loader.LoadTemplates(templatesRoot.Child("templates"), tctx);

        // The navigation comes first, so that agents move before the characters that ride them.
        if (stageRoot.Has("floor")) GameContent::BuildFloor(scene, stageRoot);

        // The stage places templates by name.
        engine::LoadContext sctx(scene, stagePath);
        // The templates were loaded under their own context, which carries the path of
        // templates.json. They are handed to the stage's context before LoadObjects needs them.
        for (auto& [name, t] : tctx.Templates())
            sctx.AddTemplate(name, t);
        if (stageRoot.Has("objects")) loader.LoadObjects(stageRoot.Child("objects"), nullptr, sctx);
        sctx.Finish();
        StageReachCheck::Run(scene, stage, stagePath);
        return true;
    } catch (const engine::ContentError& e) {
        // The scene keeps whatever was created before the fault, so a caller must not treat it as
        // untouched after false. Other exception types pass through.
        error = e.what();
        return false;
    }
}

} // namespace

bool GameContent::BuildScene(engine::Scene& scene, const std::string& contentDir, std::string& error) {
    return Build(scene, contentDir, &engine::ParseJsonFile, error);
}

bool GameContent::BuildScene(engine::Scene& scene, const std::string& contentDir, std::string_view stageText,
                             std::string_view templatesText, std::string& error) {
    const std::string stagePath = contentDir + "/stage.json";
    return Build(
        scene, contentDir,
        [&](const std::string& path) {
            // Build forms its stage path by the same concatenation, so the comparison matches
            // exactly; its one other request, for the templates, gets the second text.
            return engine::JsonParser::ParseOrThrow(path == stagePath ? stageText : templatesText, path);
        },
        error);
}

void GameContent::BuildFloor(engine::Scene& scene, const engine::JsonReader& stageRoot) {
    engine::NavFloor floor;
    if (!engine::NavFloor::FromJson(stageRoot.Child("floor").Json(), stageRoot.File(), floor))
        stageRoot.Fail("floor", "the floor plan has faults (each is logged above)");
    auto* nav = scene.CreateObject("Navigation")->AddComponent<engine::NavSystem>();
    // Slabs and colliders come after this check, so a failed navmesh leaves neither behind.
    if (!nav->Build(floor)) stageRoot.Fail("floor", "the navmesh could not be built (see the log above)");
    BuildFloorLook(scene, floor);
    BuildFloorColliders(scene, floor);
}
