#pragma once

#include "engine/physics/ColliderShape.h"

namespace engine {

/// Casts a ray from `origin` along the unit vector `dir` against one world shape. On a hit within
/// `maxDistance` it sets `distance` and the outward surface `normal` and returns true.
/// A ray that starts inside the shape does not hit it (it only finds surfaces it enters through).
bool RaycastShape(const ColliderShape& shape, Vector3 origin, Vector3 dir, float maxDistance, float& distance,
                  Vector3& normal);

} // namespace engine
