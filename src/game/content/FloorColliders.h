#pragma once

namespace engine {
class Scene;
struct NavFloor;
} // namespace engine

/// Gives every area of the floor plan a solid box collider on the "Floor" physics layer, its top at the
/// area's height, so that ray casts against "Floor" find the ground (the same plan the navmesh and the
/// floor's look are built from). The floor takes part in no trigger contacts: nothing needs to hear
/// about standing on it. Built once, under one root object named "FloorColliders". Without a layer
/// named "Floor" it builds nothing and says so.
void BuildFloorColliders(engine::Scene& scene, const engine::NavFloor& floor);
