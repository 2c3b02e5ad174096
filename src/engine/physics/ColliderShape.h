#pragma once

#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/physics/Bounds.h"

namespace engine {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

/// The world-space shape of a collider at one moment.
/// Box: an oriented box (`center`, unit `axis`, `half` extents along them).
/// Sphere: `center` and `radius`.
/// Capsule: the segment `a`–`b` swept by a ball of `radius`; `center` is the segment's middle.
struct ColliderShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vector3 center;
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    float half[3] = {0, 0, 0};
    Vector3 a, b;
    float radius = 0;

    static ColliderShape Box(Vector3 center, const Vector3 (&axes)[3], Vector3 halfExtents);
    static ColliderShape Sphere(Vector3 center, float radius);
    static ColliderShape Capsule(Vector3 a, Vector3 b, float radius);

    /// The smallest axis-aligned box around the shape.
    Bounds GetBounds() const;
};

} // namespace engine
