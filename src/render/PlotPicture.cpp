/*
 * Draws a plot into a batch of rectangles, shapes and circles, back to front: grid lines, then the
 * base line, then the data over them. One slot length, the point axis divided by the number of
 * points, places bars, shares and line points alike. Bars and shares go through a small helper
 * that works in the plot's own axes and swaps them for a horizontal plot, so the drawing cases
 * need not know the direction. Lines bypass the helper and always run left to right.
 */
#include "render/PlotPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Plot.h"
#include "render/UiBatch.h"

namespace render {

using engine::Color;
using engine::Vector2;

void PlotPicture::Draw(UiBatch& batch, const engine::Plot& plot, Vector2 lo, Vector2 hi, float scale) {
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    const bool across = plot.Horizontal() && plot.Kind() != engine::PlotKind::Line;
    const float thin = std::max(1.0f, 2.0f * scale);
    const Color ink{0.23f, 0.18f, 0.14f, 1};
    // Grid lines across the value axis, then the base line (the zero of the values).
    const int grid = plot.GridLines();
    // The loop runs one past the grid count so that the far edge gets a line too: with 3 grid
    // lines they fall at 0.25, 0.5, 0.75 and 1.
    for (int i = 1; i <= grid + 1; ++i) {
        const float at = static_cast<float>(i) / static_cast<float>(grid + 1);
        if (across)
            batch.AddRect(lo.x + w * at - thin * 0.5f, lo.y, thin, h, 0, {ink.r, ink.g, ink.b, 0.12f});
        else
            batch.AddRect(lo.x, lo.y + h * at - thin * 0.5f, w, thin, 0, {ink.r, ink.g, ink.b, 0.12f});
    }
    if (across)
        batch.AddRect(lo.x - thin, lo.y, thin * 2, h, 0, {ink.r, ink.g, ink.b, 0.6f});
    else
        batch.AddRect(lo.x, lo.y - thin, w, thin * 2, 0, {ink.r, ink.g, ink.b, 0.6f});

    const std::size_t points = plot.PointCount();
    const std::size_t series = plot.AllSeries().size();
    // An empty plot keeps its grid and base line. Leaving here also keeps the divisions by
    // `points` and `series` below from dividing by zero.
    if (points == 0 || series == 0) return;
    const float slot = (across ? h : w) / static_cast<float>(points);
    // A box of the plot in its own axes: `along` the points from the slot's start, `from`..`to` of the
    // value axis (0..1).
    auto box = [&](float along, float breadth, float from, float to, Color color) {
        if (to - from <= 0 || breadth <= 0) return;
        // The origin is at the bottom, so counting down from `hi.y` puts the first point of a
        // horizontal plot at the top.
        if (across)
            batch.AddRect(lo.x + w * from, hi.y - along - breadth, w * (to - from), breadth, 0, color);
        else
            batch.AddRect(lo.x + along, lo.y + h * from, breadth, h * (to - from), 0, color);
    };
    switch (plot.Kind()) {
    case engine::PlotKind::Bars: {
        // Half the gap goes on either side of the group. A slot of 40 at scale 1 has a gap of 10,
        // so two series get 15 each, at 5 to 20 and 20 to 35.
        const float gap = std::min(slot * 0.25f, 12.0f * scale);
        const float each = (slot - gap) / static_cast<float>(series);
        for (std::size_t p = 0; p < points; ++p)
            for (std::size_t s = 0; s < series; ++s)
                box(slot * static_cast<float>(p) + gap * 0.5f + each * static_cast<float>(s), each, 0,
                    plot.Reach(s, p), plot.AllSeries()[s].color);
        break;
    }
    case engine::PlotKind::StackedShares: {
        const float gap = std::min(slot * 0.2f, 8.0f * scale);
        for (std::size_t p = 0; p < points; ++p) {
            float from = 0;
            for (std::size_t s = 0; s < series; ++s) {
                // Each share starts where the one before ended: 0.5 then 0.3 fill 0 to 0.5 and 0.5
                // to 0.8.
                const float share = plot.Reach(s, p);
                box(slot * static_cast<float>(p) + gap * 0.5f, slot - gap, from, from + share,
                    plot.AllSeries()[s].color);
                from += share;
            }
        }
        break;
    }
    case engine::PlotKind::Line: {
        const float thick = std::max(2.0f, 5.0f * scale);
        for (std::size_t s = 0; s < series; ++s) {
            const engine::Plot::Series& line = plot.AllSeries()[s];
            auto at = [&](std::size_t p) {
                return Vector2{lo.x + slot * (static_cast<float>(p) + 0.5f), lo.y + h * plot.Reach(s, p)};
            };
            // The series' own length bounds the loop, so a series shorter than the plot simply
            // ends early; `p + 1` keeps an empty one from wrapping below zero.
            for (std::size_t p = 0; p + 1 < line.values.size(); ++p) {
                const Vector2 a = at(p), b = at(p + 1);
                const float len = (a - b).Magnitude();
                // Points that nearly coincide give no direction, and the division by `len` below
                // needs one.
                if (len < 0.01f) continue;
                const Vector2 dir = (b - a) * (1.0f / len),
                              across2{-dir.y * thick * 0.5f, dir.x * thick * 0.5f};
                const Vector2 corners[4] = {a - across2, a + across2, b + across2, b - across2};
                batch.AddShape(corners, {len * 0.5f, thick * 0.5f}, thick * 0.5f, line.color);
            }
            // Dots on the points while there is room for them.
            if (slot >= thick * 3)
                for (std::size_t p = 0; p < line.values.size(); ++p)
                    batch.AddCircle(at(p), thick, line.color);
        }
        break;
    }
    }
}

} // namespace render
