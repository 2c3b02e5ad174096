#pragma once

#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

/// Queries against the physics world of the current scene (Scene::Current()).
class Physics {
  public:
    /// PhysicsWorld::Raycast on the current scene; false when there is no scene.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                        bool hitTriggers = false);
};

} // namespace engine
