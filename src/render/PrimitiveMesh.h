#pragma once

#include <cstdint>
#include <vector>

namespace render {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

/// A unit shape for instanced drawing: triangles wound counter-clockwise seen from outside, normals
/// pointing out. Every shape fits the box from -0.5 to 0.5 on each axis, so a renderer's size scales
/// it to its extents.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

MeshData MakeBoxMesh();
/// Upright along y, `segments` faces round.
MeshData MakeCylinderMesh(int segments);
/// A globe of `rings` bands from pole to pole, `segments` faces round (2 * segments * (rings - 1)
/// triangles).
MeshData MakeSphereMesh(int rings, int segments);
/// Flat in the xz plane, facing +y.
MeshData MakePlaneMesh();
/// Flat in the xy plane, facing +z.
MeshData MakeQuadMesh();

} // namespace render
