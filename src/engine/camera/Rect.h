#pragma once

#include "engine/math/Vector.h"

namespace engine {

/// An axis-aligned rectangle: its lower-left corner (x, y) and its size. Used for camera viewports
/// (normalised or in pixels) and for interface rectangles (canvas units).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Lower and left edges belong to the rectangle, upper and right edges do not.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
