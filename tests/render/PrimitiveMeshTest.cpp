// The unit shapes: every triangle has area and faces outwards, so none is sent for nothing.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "render/PrimitiveMesh.h"

using namespace render;

// Builds spheres at three ring and segment counts and takes each index triple's cross product,
// whose length tests the area and whose direction tests the facing.
TEST(PrimitiveMesh, SpheresHaveNoEmptyTrianglesAtThePolesAndFaceOutwards) {
    struct Case {
        int rings, segments;
    };
    for (const Case c : {Case{6, 10}, Case{4, 8}, Case{2, 3}}) {
        const MeshData mesh = MakeSphereMesh(c.rings, c.segments);
        // The two pole bands give one triangle per segment and the bands between give two, so 6 by
        // 10 makes 100 triangles, 300 indices.
        ASSERT_EQ(mesh.indices.size(), static_cast<std::size_t>(3 * 2 * c.segments * (c.rings - 1)))
            << c.rings << "x" << c.segments;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            glm::vec3 p[3];
            for (int k = 0; k < 3; ++k) {
                const MeshVertex& v = mesh.vertices.at(mesh.indices[t + static_cast<std::size_t>(k)]);
                p[k] = {v.px, v.py, v.pz};
            }
            const glm::vec3 normal = glm::cross(p[1] - p[0], p[2] - p[0]);
            EXPECT_GT(glm::length(normal), 1e-5f) << "triangle " << t / 3;
            // With the sphere centred on the origin, the corners' sum points outwards; reversed
            // winding turns the product negative.
            EXPECT_GT(glm::dot(normal, p[0] + p[1] + p[2]), 0.0f) << "triangle " << t / 3;
        }
    }
}

#endif
