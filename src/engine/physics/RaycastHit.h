#pragma once

#include "engine/math/Vector.h"

namespace engine {

class Collider;

/// Where a ray met a collider.
struct RaycastHit {
    Vector3 point;
    Vector3 normal; ///< Outward surface normal at `point`.
    float distance = 0;
    Collider* collider = nullptr;
};

} // namespace engine
