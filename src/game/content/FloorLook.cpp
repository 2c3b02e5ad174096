/*
 * Builds plain coloured boxes from the floor plan: a thin slab for each area, then a standing
 * block for each obstacle, all under one root. Each shape is reduced to the bounding rectangle of
 * its outline, and empty outlines are skipped. Colours depend on the area's tag and on words in
 * its name, so renaming an area in the plan can change how it looks.
 */
#include "game/content/FloorLook.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/nav/NavFloor.h"
#include "engine/visual/Renderer.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// A rectangle on the floor plan, whose y runs along the world's z axis.
struct Box2 {
    Vector2 min, max;
};

// Needs at least one point, since front() on an empty vector is undefined; the callers skip empty
// outlines first.
Box2 BoundsOf(const std::vector<Vector2>& outline) {
    Box2 b{outline.front(), outline.front()};
    for (Vector2 p : outline) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

bool Contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

/// Floor colours by what the area is, read from its name and tag.
Color FloorColor(const engine::NavFloor::Area& a, int spaTag) {
    // The tag is tested before the name, so a spa area stays blue even with "Pool" in its name. A
    // spa tag of 0 or below matches nothing.
    if (a.tag == spaTag && spaTag > 0) return {0.35f, 0.65f, 0.85f, 1};
    std::string_view n = a.name;
    // The first match wins and case counts: "Shower Hall" gets the hall colour, and a name with
    // none of these words gets the last one.
    if (Contains(n, "Street")) return {0.55f, 0.55f, 0.58f, 1};
    if (Contains(n, "Hall") || Contains(n, "Corridor")) return {0.86f, 0.80f, 0.70f, 1};
    if (Contains(n, "Locker")) return {0.78f, 0.70f, 0.58f, 1};
    if (Contains(n, "Shower")) return {0.80f, 0.86f, 0.90f, 1};
    if (Contains(n, "Pool")) return {0.84f, 0.88f, 0.86f, 1};
    if (Contains(n, "Kiln")) return {0.76f, 0.62f, 0.52f, 1};
    if (Contains(n, "Sauna")) return {0.72f, 0.56f, 0.40f, 1};
    if (Contains(n, "Foot")) return {0.80f, 0.84f, 0.76f, 1};
    if (Contains(n, "Massage") || Contains(n, "Scrub")) return {0.88f, 0.82f, 0.86f, 1};
    return {0.82f, 0.78f, 0.72f, 1};
}

void AddBox(engine::Scene& scene, engine::Transform* parent, std::string name, Vector3 centre, Vector3 size,
            Color color) {
    engine::GameObject* o = scene.CreateObject(std::move(name), parent);
    o->GetTransform().SetLocalPosition(centre);
    auto* r = o->AddComponent<engine::Renderer>();
    engine::Renderer::Look& look = r->EditLook();
    look.primitive = engine::PrimitiveKind::Box;
    look.size = size;
    look.color = color;
}

} // namespace

void BuildFloorLook(engine::Scene& scene, const engine::NavFloor& floor) {
    engine::Transform* root = &scene.CreateObject("FloorLook")->GetTransform();
    const int spaTag = floor.TagNumber("Spa");
    const float slab = 0.1f;
    for (std::size_t i = 0; i < floor.areas.size(); ++i) {
        const auto& a = floor.areas[i];
        if (a.outline.empty()) continue;
        Box2 b = BoundsOf(a.outline);
        // Later areas (water) lie a little higher so they draw over the room they sit in.
        float top = a.y - 0.002f + 0.001f * static_cast<float>(i);
        // The centre lies half a slab below the top. At height 0 the first area's top is at -0.002
        // and the third's at 0, so overlapping areas of equal height do not share a face, and
        // their order in the plan decides which one shows.
        AddBox(scene, root, a.name, {(b.min.x + b.max.x) / 2, top - slab / 2, (b.min.y + b.max.y) / 2},
               {b.max.x - b.min.x, slab, b.max.y - b.min.y}, FloorColor(a, spaTag));
    }
    for (const auto& o : floor.obstacles) {
        if (o.outline.empty()) continue;
        Box2 b = BoundsOf(o.outline);
        bool counter = Contains(o.name, "Counter");
        float height = counter ? 1.0f : 1.2f;
        Color color = counter ? Color{0.55f, 0.38f, 0.25f, 1} : Color{0.95f, 0.93f, 0.88f, 1};
        // Obstacles stand on height 0 whatever area they are in, so a block 1.2 high is centred at
        // 0.6.
        AddBox(scene, root, o.name, {(b.min.x + b.max.x) / 2, height / 2, (b.min.y + b.max.y) / 2},
               {b.max.x - b.min.x, height, b.max.y - b.min.y}, color);
    }
}
