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
};

} // namespace render
