#include "render/GuideOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "game/presentation/ScreenEdge.h"
#include "render/FontAtlas.h"

namespace render {

namespace {

using engine::Color;
using engine::Vector2;

// The arrow, in metres from the player's feet: it starts clear of the figure and lies just above the
// floor, breathing forward and back so that it catches the eye.
constexpr float kArrowStart = 0.6f, kShaftEnd = 1.05f, kHeadEnd = 1.5f;
constexpr float kShaftHalfWidth = 0.13f, kHeadHalfWidth = 0.34f, kArrowLift = 0.05f;
constexpr float kArrowSway = 0.12f, kArrowSwaySpeed = 4.0f;
constexpr Color kArrowColor{1.0f, 0.84f, 0.18f, 0.92f};
constexpr Color kArrowEdge{0.35f, 0.22f, 0.02f, 0.75f};

// Badges, in pixels of a 1080-high screen.
constexpr float kBadgeRadius = 42.0f, kBadgeInset = 66.0f;
// By WaitingWork::Kind: what the badge is named in the screen's report, and how it holds its place on
// its edge (a customer at the counter first).
constexpr const char* kBadgeNames[] = {"counter", "bed", "dirt"};
constexpr int kBadgePriority[] = {72, 71, 70};

} // namespace

bool GuideOverlay::Init(std::string& error) {
    if (!m_triangles.Init(error) || !m_badges.Init(error)) return false;
    m_arrow.reserve(64);
    return true;
}

void GuideOverlay::Draw(const engine::Scene& scene, const ViewSetup& view, double time, const FontAtlas& font,
                        int width, int height, ScreenLayout* screen) {
    DrawArrow(scene, view, time);

    const std::vector<WaitingWork::Spot>& spots = m_work.Update(scene);
    const engine::Camera* camera = engine::Camera::Main();
    if (spots.empty() || !camera) return;
    const float scale = std::max(0.25f, static_cast<float>(std::min(width * 9 / 16, height)) / 1080.0f);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Each badge (its ring) as a box on the screen, top-left origin, free to slide along its edge.
    const float side = 2 * (kBadgeRadius + 4.0f) * scale;
    m_boxes.clear();
    m_pointing.clear();
    m_kinds.clear();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        auto m = ScreenEdge::Place(*camera, spots[i].position, kBadgeInset * scale);
        if (!m) continue;
        LabelLayout::Label box;
        box.anchorX = m->point.x;
        box.anchorY = h - m->point.y;
        box.widthPixels = box.heightPixels = side;
        box.priority = kBadgePriority[static_cast<int>(spots[i].kind)];
        box.key = i;
        const bool topOrBottom = std::min(m->point.y, h - m->point.y) <= std::min(m->point.x, w - m->point.x);
        box.slide = topOrBottom ? LabelLayout::Slide::AlongX : LabelLayout::Slide::AlongY;
        box.reachPixels = topOrBottom ? w : h;
        m_boxes.push_back(box);
        m_pointing.push_back(m->direction);
        m_kinds.push_back(spots[i].kind);
    }
    if (m_boxes.empty()) return;
    LabelLayout::Screen room;
    room.widthPixels = w;
    room.heightPixels = h;
    room.gapPixels = 4.0f * scale;
    const std::vector<LabelLayout::Placed>& placed = m_layout.Place(m_boxes, room);
    m_badges.Begin();
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const LabelLayout::Placed& p = placed[i];
        if (p.outcome == LabelLayout::Outcome::Hidden && screen) ++screen->hiddenLabels;
        if (p.outcome != LabelLayout::Outcome::Shown) continue;
        const Vector2 centre{p.rect.x + p.rect.width * 0.5f, h - (p.rect.y + p.rect.height * 0.5f)};
        DrawBadge(m_kinds[i], centre, m_pointing[i], scale, font);
        if (screen)
            screen->labels.push_back(
                {kBadgeNames[static_cast<int>(m_kinds[i])], "edge", m_boxes[i].priority, p.rect});
    }
    m_badges.Draw(font, width, height);
}

void GuideOverlay::DrawArrow(const engine::Scene& scene, const ViewSetup& view, double time) {
    const GuideTarget::Zone* target = m_target.Update(scene);
    if (!target) return;
    const engine::Vector3 from = m_target.From();
    float dx = target->position.x - from.x, dz = target->position.z - from.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length < kHeadEnd) return; // the zone is at the player's feet already
    dx /= length;
    dz /= length;
    const float sway = kArrowSway * static_cast<float>(0.5 + 0.5 * std::sin(time * kArrowSwaySpeed));
    const float y = from.y + kArrowLift;
    // A point `along` metres towards the zone and `side` metres to its left.
    auto at = [&](float along, float side, Color c) {
        along += sway;
        return LineVertex{
            from.x + dx * along - dz * side, y, from.z + dz * along + dx * side, {c.r, c.g, c.b, c.a}};
    };
    m_arrow.clear();
    // A dark rim a little larger than the arrow, then the arrow over it.
    for (auto [grow, colour] : {std::pair{0.05f, kArrowEdge}, std::pair{0.0f, kArrowColor}}) {
        const Color c = colour; // a lambda may not name a structured binding (before clang 16)
        const float lift = grow > 0 ? 0.0f : 0.005f;
        auto v = [&](float along, float side) {
            LineVertex p = at(along, side, c);
            p.y += lift;
            return p;
        };
        const float s0 = kArrowStart - grow, s1 = kShaftEnd, w = kShaftHalfWidth + grow;
        const float hw = kHeadHalfWidth + grow * 1.6f, tip = kHeadEnd + grow * 1.8f;
        for (LineVertex p : {v(s0, -w), v(s1, -w), v(s1, w), v(s0, -w), v(s1, w), v(s0, w)})
            m_arrow.push_back(p);
        for (LineVertex p : {v(s1 - grow, -hw), v(tip, 0), v(s1 - grow, hw)})
            m_arrow.push_back(p);
    }

    // The arrow lies flat and is seen from either side, and its rim and face lie close together.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    m_triangles.Draw(m_arrow, view, GL_TRIANGLES);
}

void GuideOverlay::DrawBadge(WaitingWork::Kind kind, Vector2 c, Vector2 d, float scale,
                             const FontAtlas& font) {
    const float r = kBadgeRadius * scale;
    // The pointer: a turned square half under the badge, its corner towards the work.
    const Vector2 side{-d.y, d.x};
    const Vector2 tip = c + d * (r * 1.45f), base = c + d * (r * 0.45f);
    const Vector2 mid = (tip + base) * 0.5f, across = side * ((tip - base).Magnitude() * 0.5f);
    const Vector2 diamond[4] = {base, mid + across, tip, mid - across};
    const float half = (tip - base).Magnitude() * 0.5f * 0.7071f;
    m_badges.AddShape(diamond, {half, half}, 2.0f * scale, {0.16f, 0.2f, 0.28f, 0.9f});
    m_badges.AddShape(diamond, {half, half}, 2.0f * scale, {0.16f, 0.2f, 0.28f, 0.9f}, UiFill::Shadow,
                      6.0f * scale);
    m_badges.AddCircle(c, r + 4.0f * scale, {0.16f, 0.2f, 0.28f, 0.9f});
    m_badges.AddCircle(c, r, {1.0f, 0.98f, 0.93f, 1.0f});
    switch (kind) {
    case WaitingWork::Kind::Counter: { // a gold coin with its sign
        m_badges.AddCircle(c, r * 0.72f, {0.78f, 0.55f, 0.08f, 1});
        m_badges.AddCircle(c, r * 0.6f, {1.0f, 0.8f, 0.2f, 1});
        const float px = r * 0.95f;
        const float w = font.Measure("$", px);
        m_badges.AddText(font, "$", c.x - w * 0.5f, c.y - px * 0.36f, px, {0.55f, 0.36f, 0.02f, 1});
        break;
    }
    case WaitingWork::Kind::Bed: { // a bed from the side: frame, mattress, pillow, a head resting
        const Color wood{0.5f, 0.32f, 0.18f, 1}, sheet{0.55f, 0.75f, 0.92f, 1};
        m_badges.AddRect(c.x - r * 0.62f, c.y - r * 0.42f, r * 0.12f, r * 0.7f, r * 0.04f, wood);
        m_badges.AddRect(c.x + r * 0.5f, c.y - r * 0.42f, r * 0.12f, r * 0.45f, r * 0.04f, wood);
        m_badges.AddRect(c.x - r * 0.55f, c.y - r * 0.2f, r * 1.1f, r * 0.2f, r * 0.06f, sheet);
        m_badges.AddRect(c.x - r * 0.5f, c.y, r * 0.3f, r * 0.14f, r * 0.06f, {0.95f, 0.95f, 0.97f, 1});
        m_badges.AddCircle({c.x - r * 0.3f, c.y + r * 0.2f}, r * 0.14f, {0.93f, 0.74f, 0.6f, 1});
        m_badges.AddRect(c.x - r * 0.16f, c.y, r * 0.62f, r * 0.2f, r * 0.09f, {0.36f, 0.6f, 0.85f, 1});
        break;
    }
    case WaitingWork::Kind::Dirt: { // a brown puddle with drops, as the spots look on the floor
        const Color mud{0.45f, 0.3f, 0.14f, 1};
        m_badges.AddRect(c.x - r * 0.6f, c.y - r * 0.38f, r * 1.2f, r * 0.5f, r * 0.25f, mud);
        m_badges.AddCircle({c.x - r * 0.2f, c.y + r * 0.02f}, r * 0.28f, mud);
        m_badges.AddCircle({c.x + r * 0.3f, c.y + r * 0.38f}, r * 0.12f, mud);
        m_badges.AddCircle({c.x - r * 0.45f, c.y + r * 0.42f}, r * 0.09f, mud);
        break;
    }
    }
}

} // namespace render
