#pragma once

#include <string>
#include <vector>

#include "render/SceneCollector.h"
#include "render/ShaderProgram.h"
#include "render/ViewSetup.h"

namespace render {

/// Draws particles as soft round discs facing the camera, blended over the scene, in one call.
class ParticlePass {
  public:
    ParticlePass() = default;
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;
    ~ParticlePass();

    bool Init(std::string& error);
    /// Particles wholly off screen are left out; returns how many were drawn.
    std::size_t Draw(const std::vector<ParticleInstance>& particles, const ViewSetup& view);

  private:
    ShaderProgram m_program;
    std::vector<ParticleInstance> m_visible;
    GLuint m_vao = 0, m_corners = 0, m_instances = 0;
    std::size_t m_room = 0;
    GLint m_viewProj = -1, m_right = -1, m_up = -1;
};

} // namespace render
