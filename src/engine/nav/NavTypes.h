#pragma once

#include <cstdint>

#include "engine/math/Vector.h"

namespace engine {

/// A set of graph tags: bit n set means tag n may be crossed.
using NavMask = std::uint32_t;

/// Tags a polygon can carry. The navmesh stores a polygon's tag as one bit of its 16-bit flags, so only
/// tags 0 to 15 reach the graph; higher bits of a mask are ignored.
inline constexpr int kNavTagCount = 16;
inline constexpr NavMask kNavAllTags = (1u << kNavTagCount) - 1;

/// The bit of one tag.
constexpr NavMask NavTagBit(int tag) {
    return tag >= 0 && tag < kNavTagCount ? 1u << tag : 0u;
}

/// What a path search found.
enum class NavPathStatus : std::uint8_t {
    Complete,   ///< the path ends at the destination
    NoStart,    ///< the start lies off the walkable floor
    NoEnd,      ///< no floor that the mask allows lies near the destination
    Unreachable ///< the destination is on the floor but cut off (wall, closed tag)
};

/// One triangle of the navmesh for the debug view, in world space.
struct NavDebugTriangle {
    Vector3 a, b, c;
    int tag = -1;    ///< the polygon's tag; -1 while it lies in a region that is not applied yet
    int region = -1; ///< the region the polygon lies in, or -1
};

} // namespace engine
