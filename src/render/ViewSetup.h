#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace render {

/// Where the scene is seen from this frame: matrices for OpenGL (column-major, clip depth -1..1), the
/// eye's position and the camera's right and up axes in the world, the viewport in pixels.
struct ViewSetup {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    int viewport[4] = {0, 0, 1, 1};
    float background[4] = {0.1f, 0.1f, 0.12f, 1};
    /// Screen pixels per metre at one metre in front of the eye.
    float focalPixels = 1;
    /// The view turns the world's handedness (the engine's cameras do): front faces wind the other way.
    bool mirrored = false;

    glm::mat4 ViewProjection() const { return projection * view; }
    /// The way the camera looks, in the world.
    glm::vec3 Forward() const { return {-view[0][2], -view[1][2], -view[2][2]}; }
    /// Roughly how many pixels across a ball of `radius` at `centre` shows (a lot when at the eye or
    /// behind it).
    float PixelsAcross(glm::vec3 centre, float radius) const {
        const glm::vec3 d = centre - eye;
        const float depth = d.x * Forward().x + d.y * Forward().y + d.z * Forward().z;
        return depth > 1e-3f ? 2 * radius * focalPixels / depth : 1e9f;
    }
};

} // namespace render
