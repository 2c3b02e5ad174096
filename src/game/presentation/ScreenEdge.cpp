#include "game/presentation/ScreenEdge.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"

std::optional<ScreenEdge::Marker> ScreenEdge::Place(engine::Vector3 p, float width, float height,
                                                    float inset) {
    const bool inFront = p.z > 0;
    if (inFront && p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height) return std::nullopt;
    const engine::Vector2 centre{width * 0.5f, height * 0.5f};
    engine::Vector2 d{p.x - centre.x, p.y - centre.y};
    if (!inFront) d = engine::Vector2{-d.x, -d.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Straight behind the eye: it is below the screen for a camera looking down at the floor.
    d = length > 1e-4f ? engine::Vector2{d.x / length, d.y / length} : engine::Vector2{0, -1};
    const float halfW = std::max(0.0f, centre.x - inset), halfH = std::max(0.0f, centre.y - inset);
    // The first side of the inset box the ray from the centre meets.
    float t = 1e30f;
    if (std::fabs(d.x) > 1e-6f) t = std::min(t, halfW / std::fabs(d.x));
    if (std::fabs(d.y) > 1e-6f) t = std::min(t, halfH / std::fabs(d.y));
    return Marker{{centre.x + d.x * t, centre.y + d.y * t}, d};
}

std::optional<ScreenEdge::Marker> ScreenEdge::Place(const engine::Camera& camera, engine::Vector3 world,
                                                    float inset) {
    const engine::Rect r = camera.PixelRect();
    engine::Vector3 p = camera.WorldToScreenPoint(world);
    p.x -= r.x;
    p.y -= r.y;
    std::optional<Marker> m = Place(p, r.width, r.height, inset);
    if (m) m->point = {m->point.x + r.x, m->point.y + r.y};
    return m;
}
