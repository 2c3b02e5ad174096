#include "render/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace render {

namespace {

/// Each smaller size tried is this share of the one before.
constexpr float kShrinkStep = 0.85f;
/// A label to keep that finds no free spot searches this many times as far before it overlaps.
constexpr float kKeepReach = 3.0f;

ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

ScreenRect LabelLayout::Fit(float x, float y, float width, float height, const ScreenRect& bounds) {
    auto axis = [](float centre, float size, float lo, float extent) {
        if (size >= extent) return lo + (extent - size) * 0.5f;
        return std::clamp(centre - size * 0.5f, lo, lo + extent - size);
    };
    return {axis(x, width, bounds.x, bounds.width), axis(y, height, bounds.y, bounds.height), width, height};
}

float LabelLayout::Covered(const ScreenRect& r, float gap, bool stopAtFirst) const {
    const ScreenRect grown{r.x - gap, r.y - gap, r.width + 2 * gap, r.height + 2 * gap};
    float covered = 0;
    for (const ScreenRect& h : m_held) {
        if (grown.x >= h.x + h.width || h.x >= grown.x + grown.width || grown.y >= h.y + h.height ||
            h.y >= grown.y + grown.height)
            continue;
        const ScreenRect i = Intersection(grown, h);
        covered += std::max(i.width * i.height, 1e-3f);
        if (stopAtFirst) break;
    }
    return covered;
}

ScreenRect LabelLayout::BoxInside(const float corners[4][2], float x, float y, float width, float height) {
    float twiceArea = 0;
    for (int i = 0; i < 4; ++i) {
        const float* a = corners[i];
        const float* b = corners[(i + 1) % 4];
        twiceArea += a[0] * b[1] - b[0] * a[1];
    }
    const float turn = twiceArea >= 0 ? 1.0f : -1.0f;
    float scale = 1e30f;
    for (int i = 0; i < 4; ++i) {
        const float* a = corners[i];
        const float* b = corners[(i + 1) % 4];
        // The inward normal of edge a-b, and how far the centre stands inside it.
        const float nx = -(b[1] - a[1]) * turn, ny = (b[0] - a[0]) * turn;
        const float inside = nx * (x - a[0]) + ny * (y - a[1]);
        if (!(inside > 0)) return {x, y, 0, 0};
        const float reach = std::fabs(nx) * width * 0.5f + std::fabs(ny) * height * 0.5f;
        if (reach > 0) scale = std::min(scale, inside / reach);
    }
    if (scale > 1e29f) return {x, y, 0, 0};
    const float w = width * scale, h = height * scale;
    return {x - w * 0.5f, y - h * 0.5f, w, h};
}

const std::vector<LabelLayout::Placed>& LabelLayout::Place(std::span<const Label> labels,
                                                           const Screen& screen) {
    if (m_around.empty()) {
        for (int y = -kMaxSteps; y <= kMaxSteps; ++y)
            for (int x = -kMaxSteps; x <= kMaxSteps; ++x)
                m_around.push_back({x, y});
        // Nearest first; of equally near ones the more upright move first (names stand side by side
        // in rows: a step up or down clears a neighbour soonest), then up before down, left before right.
        std::stable_sort(m_around.begin(), m_around.end(), [](Step a, Step b) {
            const int da = a.x * a.x + a.y * a.y, db = b.x * b.x + b.y * b.y;
            if (da != db) return da < db;
            if (std::abs(a.x) != std::abs(b.x)) return std::abs(a.x) < std::abs(b.x);
            if (a.y != b.y) return a.y < b.y;
            return a.x < b.x;
        });
    }
    m_placed.assign(labels.size(), Placed{});
    m_order.resize(labels.size());
    std::iota(m_order.begin(), m_order.end(), std::size_t{0});
    std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
        if (labels[a].priority != labels[b].priority) return labels[a].priority > labels[b].priority;
        return labels[a].key < labels[b].key;
    });
    m_held.assign(screen.taken.begin(), screen.taken.end());
    for (std::size_t i : m_order) {
        PlaceOne(labels[i], screen, m_placed[i]);
        if (m_placed[i].outcome == Outcome::Shown) m_held.push_back(m_placed[i].rect);
    }
    return m_placed;
}

void LabelLayout::PlaceOne(const Label& label, const Screen& screen, Placed& out) {
    out = Placed{};
    const float w = std::max(label.widthPixels, 1e-3f), h = std::max(label.heightPixels, 1e-3f);
    auto onScreen = [&](float x, float y) {
        return x >= 0 && x <= screen.widthPixels && y >= 0 && y <= screen.heightPixels; // false for NaN
    };
    float x = label.anchorX, y = label.anchorY;
    const float m = std::min(screen.marginPixels, std::min(screen.widthPixels, screen.heightPixels) * 0.25f);
    ScreenRect bounds{m, m, std::max(0.0f, screen.widthPixels - 2 * m),
                      std::max(0.0f, screen.heightPixels - 2 * m)};
    const float floorScale = std::clamp(label.minScale, 1e-3f, 1.0f);
    float top = 1.0f;
    if (label.hasArea) {
        const ScreenRect area = Intersection(label.area, bounds);
        const float fit = std::min(area.width / w, area.height / h);
        if (fit >= floorScale) {
            bounds = area;
            top = std::min(1.0f, fit);
            // A zone whose centre has left the screen keeps its price on the part still seen.
            if (!onScreen(x, y)) {
                x = area.x + area.width * 0.5f;
                y = area.y + area.height * 0.5f;
            }
        } else {
            top = floorScale;
        }
    }
    if (!onScreen(x, y)) return;
    // Never larger than the screen itself, even below the floor size.
    const float screenFit = std::min(bounds.width / w, bounds.height / h);
    const float bottom = std::min(floorScale, screenFit);
    top = std::min(top, screenFit);

    // The spots for one size, nearest first: `visit` answers true to stop the search.
    auto search = [&](float scale, float reach, auto&& visit) {
        const float bw = w * scale, bh = h * scale;
        auto at = [&](float dx, float dy) { return visit(Fit(x + dx, y + dy, bw, bh, bounds), scale); };
        if (label.slide == Slide::Around) {
            const float step = reach / static_cast<float>(kMaxSteps);
            for (const Step s : m_around) {
                if (step <= 0 && (s.x != 0 || s.y != 0)) break;
                if (at(static_cast<float>(s.x) * step, static_cast<float>(s.y) * step)) return true;
            }
            return false;
        }
        // Along an edge: in quarters of the box's length, to either side in turn.
        const bool sideways = label.slide == Slide::AlongX;
        const float step = std::max(1.0f, (sideways ? bw : bh) * 0.25f);
        const int steps = static_cast<int>(std::floor(std::max(0.0f, reach) / step));
        for (int k = 0; k <= 2 * steps; ++k) {
            const float d = static_cast<float>((k + 1) / 2) * step * (k % 2 == 1 ? 1.0f : -1.0f);
            if (sideways ? at(d, 0) : at(0, d)) return true;
        }
        return false;
    };
    auto sizes = [&](float reach, auto&& visit) {
        for (float scale = top;; scale = std::max(bottom, scale * kShrinkStep)) {
            if (search(scale, reach, visit)) return true;
            if (scale <= bottom) return false;
        }
    };
    auto takeFree = [&](const ScreenRect& r, float scale) {
        if (Covered(r, screen.gapPixels, true) > 0) return false;
        out.outcome = Outcome::Shown;
        out.rect = r;
        out.scale = scale;
        return true;
    };
    if (sizes(label.reachPixels, takeFree)) return;
    if (!label.keep) {
        out.outcome = Outcome::Hidden;
        return;
    }
    // To keep: a wider search at the floor size, then the least crowded spot near the anchor.
    const float wide = std::max(label.reachPixels, h) * kKeepReach;
    if (search(bottom, wide, takeFree)) return;
    float least = -1;
    search(bottom, label.reachPixels, [&](const ScreenRect& r, float scale) {
        const float covered = Covered(r, screen.gapPixels, false);
        if (least < 0 || covered < least) {
            least = covered;
            out.rect = r;
            out.scale = scale;
        }
        return false;
    });
    out.outcome = Outcome::Shown;
    out.crowded = true;
}

} // namespace render
