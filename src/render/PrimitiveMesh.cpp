/*
 * Builds unit shapes centred on the origin as vertices with normals and 16-bit triangle indices.
 * Triangles wind counter-clockwise seen from the side their normals point to, so back-face culling
 * keeps the outside. The flat-sided shapes go through AddFace, while the cylinder and the sphere
 * write their own vertices and indices. Indices are 16 bits wide, so a mesh can address at most
 * 65536 vertices.
 */
#include "render/PrimitiveMesh.h"

#include <cmath>
#include <numbers>

namespace render {

namespace {

// Corners must come counter-clockwise seen from the normal's side. Each face gets four vertices of
// its own, so edges stay hard instead of sharing normals. The third face of a box starts at base 8
// and adds 8, 9, 10 and 8, 10, 11.
void AddFace(MeshData& m, const float corner[4][3], const float normal[3]) {
    auto base = static_cast<std::uint16_t>(m.vertices.size());
    for (int i = 0; i < 4; ++i)
        m.vertices.push_back({corner[i][0], corner[i][1], corner[i][2], normal[0], normal[1], normal[2]});
    const std::uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    for (std::uint16_t q : quad)
        m.indices.push_back(static_cast<std::uint16_t>(base + q));
}

} // namespace

MeshData MakeBoxMesh() {
    MeshData m;
    const float h = 0.5f;
    // Each face: four corners counter-clockwise seen from outside.
    const float faces[6][4][3] = {
        {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}},     // +x
        {{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}, // -x
        {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}},     // +y
        {{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}}, // -y
        {{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}},     // +z
        {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, // -z
    };
    // In the same order as the faces above, because the loop pairs them by index.
    const float normals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f)
        AddFace(m, faces[f], normals[f]);
    return m;
}

// Each segment adds 10 vertices and 12 indices: two side triangles and one for each cap. The
// 16-bit indices therefore hold up to 6553 segments, and fewer than 3 enclose no volume.
MeshData MakeCylinderMesh(int segments) {
    MeshData m;
    const float r = 0.5f, h = 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(segments);
        float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        auto base = static_cast<std::uint16_t>(m.vertices.size());
        // Side: smooth normals.
        m.vertices.push_back({r * c0, -h, r * s0, c0, 0, s0});
        m.vertices.push_back({r * c1, -h, r * s1, c1, 0, s1});
        m.vertices.push_back({r * c1, h, r * s1, c1, 0, s1});
        m.vertices.push_back({r * c0, h, r * s0, c0, 0, s0});
        // Angles grow from +x towards +z, which turns clockwise seen from outside: wind 0-2-1.
        const std::uint16_t side[6] = {0, 2, 1, 0, 3, 2};
        for (std::uint16_t q : side)
            m.indices.push_back(static_cast<std::uint16_t>(base + q));
        // Caps.
        base = static_cast<std::uint16_t>(m.vertices.size());
        // The caps repeat the rim positions because their normals point straight up or down, while
        // those of the side point outwards.
        m.vertices.push_back({0, h, 0, 0, 1, 0});
        m.vertices.push_back({r * c0, h, r * s0, 0, 1, 0});
        m.vertices.push_back({r * c1, h, r * s1, 0, 1, 0});
        m.vertices.push_back({0, -h, 0, 0, -1, 0});
        m.vertices.push_back({r * c0, -h, r * s0, 0, -1, 0});
        m.vertices.push_back({r * c1, -h, r * s1, 0, -1, 0});
        // The top runs centre, second rim point, first. The bottom is seen from below, so its
        // order is the other way round.
        const std::uint16_t caps[6] = {0, 2, 1, 3, 4, 5};
        for (std::uint16_t q : caps)
            m.indices.push_back(static_cast<std::uint16_t>(base + q));
    }
    return m;
}

// Makes (rings + 1) * (segments + 1) vertices and 2 * segments * (rings - 1) triangles. With 2
// rings and 4 segments that is 15 vertices and 8 triangles. Both counts must be at least 1, as
// each is a divisor.
MeshData MakeSphereMesh(int rings, int segments) {
    MeshData m;
    const float pi = std::numbers::pi_v<float>;
    for (int y = 0; y <= rings; ++y) {
        float v = static_cast<float>(y) / static_cast<float>(rings);
        float theta = v * pi; // from the top
        // The last column repeats the first at a full turn, so the index loop can use x + 1
        // without wrapping round.
        for (int x = 0; x <= segments; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(segments);
            float phi = u * 2 * pi;
            float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta),
                  nz = std::sin(theta) * std::sin(phi);
            m.vertices.push_back({0.5f * nx, 0.5f * ny, 0.5f * nz, nx, ny, nz});
        }
    }
    const int row = segments + 1;
    for (int y = 0; y < rings; ++y)
        for (int x = 0; x < segments; ++x) {
            // a and d lie on the upper ring, b and c below them. With 4 segments a row is 5 long,
            // so y = 1, x = 2 gives a = 7, b = 12, c = 13, d = 8.
            auto a = static_cast<std::uint16_t>(y * row + x), b = static_cast<std::uint16_t>(a + row);
            auto c = static_cast<std::uint16_t>(b + 1), d = static_cast<std::uint16_t>(a + 1);
            // a-d-c and a-c-b turn counter-clockwise seen from outside. At the poles one of them has
            // two corners in the same place and is left out.
            if (y > 0)
                for (std::uint16_t q : {a, d, c})
                    m.indices.push_back(q);
            if (y + 1 < rings)
                for (std::uint16_t q : {a, c, b})
                    m.indices.push_back(q);
        }
    return m;
}

// A flat square on y = 0 that faces up only: with back-face culling on, it cannot be seen from
// below.
MeshData MakePlaneMesh() {
    MeshData m;
    const float corners[4][3] = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
    const float up[3] = {0, 1, 0};
    AddFace(m, corners, up);
    return m;
}

// Stands upright in the xy plane and faces +z, with a single side like the plane.
MeshData MakeQuadMesh() {
    MeshData m;
    const float corners[4][3] = {{0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}};
    const float forward[3] = {0, 0, 1};
    AddFace(m, corners, forward);
    return m;
}

} // namespace render
