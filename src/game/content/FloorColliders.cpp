/*
 * Covers each floor area with a box the size of its outline's bounding rectangle, all on one layer
 * under one root. The layer is looked up by name, so it must be named before this runs.
 */
#include "game/content/FloorColliders.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavFloor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"

namespace {
constexpr float kThickness = 0.2f;
} // namespace

void BuildFloorColliders(engine::Scene& scene, const engine::NavFloor& floor) {
    const int layer = engine::Layers::NameToLayer("Floor");
    if (layer < 0) {
        engine::Log::Error("FloorColliders: no physics layer is named \"Floor\"; the floor has no colliders");
        return;
    }
    // Covers all layers, the floor's own included, so floor boxes do not interact with each other
    // either.
    for (int other = 0; other < engine::Layers::Count; ++other)
        engine::Layers::SetInteract(layer, other, false);
    engine::Transform* root = &scene.CreateObject("FloorColliders")->GetTransform();
    root->GetGameObject().SetLayer(layer);
    for (const auto& a : floor.areas) {
        if (a.outline.empty()) continue;
        engine::Vector2 lo = a.outline.front(), hi = a.outline.front();
        for (engine::Vector2 p : a.outline) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        engine::GameObject* o = scene.CreateObject(a.name, root);
        o->SetLayer(layer);
        // The centre lies half the thickness below the area: at height 0 the box spans -0.2 to 0,
        // which leaves its top at ground level.
        o->GetTransform().SetLocalPosition({(lo.x + hi.x) / 2, a.y - kThickness / 2, (lo.y + hi.y) / 2});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize({hi.x - lo.x, kThickness, hi.y - lo.y});
    }
}
