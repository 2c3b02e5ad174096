#pragma once

namespace engine {
class Scene;
struct NavFloor;
} // namespace engine

/// Gives the bath house's floor plan a look: a floor slab for every area of the plan (water in blue,
/// the street in grey, halls and rooms in tiles), and a low block for every wall and obstacle (walls are
/// kept low so the camera sees over them). Built once from the same plan the navmesh is built from,
/// under one root object named "FloorLook".
void BuildFloorLook(engine::Scene& scene, const engine::NavFloor& floor);
