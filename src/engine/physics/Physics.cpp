/*
 * Forwards a static ray cast to the physics world of the current scene, leaving `hit` untouched
 * when there is no scene.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                      bool hitTriggers) {
    Scene* scene = Scene::Current();
    if (!scene) return false;
    return scene->Physics().Raycast(origin, direction, maxDistance, layerMask, hit, hitTriggers);
}

} // namespace engine
