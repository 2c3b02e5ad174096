#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Vector.h"

namespace engine {

/// An axis-aligned box in world space, used to rule out far pairs and rays cheaply.
struct Bounds {
    Vector3 min;
    Vector3 max;

    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }

    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    bool Contains(Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    /// Whether the ray piece from `origin` along the unit `dir` up to `maxDistance` touches the box.
    bool IntersectsRay(Vector3 origin, Vector3 dir, float maxDistance) const {
        float lo = 0, hi = maxDistance;
        const float o[3] = {origin.x, origin.y, origin.z};
        const float d[3] = {dir.x, dir.y, dir.z};
        const float mn[3] = {min.x, min.y, min.z};
        const float mx[3] = {max.x, max.y, max.z};
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(d[i]) < 1e-12f) {
                if (o[i] < mn[i] || o[i] > mx[i]) return false;
                continue;
            }
            float inv = 1.0f / d[i];
            float t1 = (mn[i] - o[i]) * inv, t2 = (mx[i] - o[i]) * inv;
            if (t1 > t2) std::swap(t1, t2);
            lo = std::max(lo, t1);
            hi = std::min(hi, t2);
            if (lo > hi) return false;
        }
        return true;
    }
};

} // namespace engine
