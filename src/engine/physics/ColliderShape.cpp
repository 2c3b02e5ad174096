/*
 * Makes world-space shapes and the axis-aligned boxes around them. The factories take absolute
 * values of extents and radii, so that GetBounds can add them without getting a box whose min
 * exceeds its max. They fill just the fields their kind uses and leave the others at their
 * defaults.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape ColliderShape::Box(Vector3 center, const Vector3 (&axes)[3], Vector3 halfExtents) {
    ColliderShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    for (int i = 0; i < 3; ++i)
        s.axis[i] = axes[i];
    s.half[0] = std::fabs(halfExtents.x);
    s.half[1] = std::fabs(halfExtents.y);
    s.half[2] = std::fabs(halfExtents.z);
    return s;
}

ColliderShape ColliderShape::Sphere(Vector3 center, float radius) {
    ColliderShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    // Both segment ends sit on the centre, so a sphere also reads as a capsule of zero length.
    s.a = s.b = center;
    s.radius = std::fabs(radius);
    return s;
}

ColliderShape ColliderShape::Capsule(Vector3 a, Vector3 b, float radius) {
    ColliderShape s;
    s.kind = ShapeKind::Capsule;
    s.center = (a + b) * 0.5f;
    s.a = a;
    s.b = b;
    s.radius = std::fabs(radius);
    return s;
}

Bounds ColliderShape::GetBounds() const {
    switch (kind) {
    case ShapeKind::Box: {
        Vector3 e;
        for (int i = 0; i < 3; ++i) {
            // Each box axis adds its reach along the world axes. Half extents (3, 1, 2) turned 90
            // degrees about y give (2, 1, 3).
            e.x += std::fabs(axis[i].x) * half[i];
            e.y += std::fabs(axis[i].y) * half[i];
            e.z += std::fabs(axis[i].z) * half[i];
        }
        return {center - e, center + e};
    }
    case ShapeKind::Sphere: {
        Vector3 r{radius, radius, radius};
        return {center - r, center + r};
    }
    case ShapeKind::Capsule: {
        Vector3 r{radius, radius, radius};
        // The box around both end points, then widened by the radius on all sides.
        Vector3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
        Vector3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
        return {lo - r, hi + r};
    }
    }
    return {center, center};
}

} // namespace engine
