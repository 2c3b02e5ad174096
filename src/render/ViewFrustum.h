#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace render {

/// The part of the world a view-projection shows, as six planes facing inwards, for skipping what is
/// off screen before it reaches the GPU. Tests are conservative: a shape that may show is kept.
class ViewFrustum {
  public:
    explicit ViewFrustum(const glm::mat4& viewProjection);

    /// Whether the unit box (-0.5 to 0.5 on each axis) placed by the column-major `model` may show.
    /// Every unit shape of the drawing fits that box, so this holds for all of them.
    bool SeesUnitBox(const float model[16]) const;
    /// Whether a ball of `radius` about `centre` may show.
    bool SeesBall(glm::vec3 centre, float radius) const;

  private:
    glm::vec4 m_planes[6]; // (normal, offset): inside where dot(normal, p) + offset >= 0
};

} // namespace render
