#include "render/ViewFrustum.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace render {

ViewFrustum::ViewFrustum(const glm::mat4& m) {
    // A clip-space point is inside when -w <= x, y, z <= w; each side is a row of the matrix plus or
    // minus the last row.
    const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                              {m[0][1], m[1][1], m[2][1], m[3][1]},
                              {m[0][2], m[1][2], m[2][2], m[3][2]},
                              {m[0][3], m[1][3], m[2][3], m[3][3]}};
    for (int axis = 0; axis < 3; ++axis) {
        m_planes[axis * 2] = row[3] + row[axis];
        m_planes[axis * 2 + 1] = row[3] - row[axis];
    }
}

bool ViewFrustum::SeesUnitBox(const float model[16]) const {
    const glm::vec3 x(model[0], model[1], model[2]), y(model[4], model[5], model[6]),
        z(model[8], model[9], model[10]), centre(model[12], model[13], model[14]);
    for (const glm::vec4& p : m_planes) {
        const glm::vec3 n(p);
        // How far the box reaches towards the plane's side: half of each edge's span along the normal.
        const float reach =
            0.5f * (std::fabs(glm::dot(n, x)) + std::fabs(glm::dot(n, y)) + std::fabs(glm::dot(n, z)));
        if (glm::dot(n, centre) + p.w < -reach) return false;
    }
    return true;
}

bool ViewFrustum::SeesBall(glm::vec3 centre, float radius) const {
    for (const glm::vec4& p : m_planes) {
        const glm::vec3 n(p);
        if (glm::dot(n, centre) + p.w < -radius * glm::length(n)) return false;
    }
    return true;
}

} // namespace render
