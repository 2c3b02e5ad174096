#pragma once

#include <string>
#include <vector>

#include "render/ShaderProgram.h"
#include "render/ViewSetup.h"

namespace render {

struct LineVertex {
    float x, y, z;
    float color[4];
};

/// Draws coloured line segments in the world (pairs of vertices), for developer views.
class LinePass {
  public:
    LinePass() = default;
    LinePass(const LinePass&) = delete;
    LinePass& operator=(const LinePass&) = delete;
    ~LinePass();

    bool Init(std::string& error);
    void Draw(const std::vector<LineVertex>& lines, const ViewSetup& view);

  private:
    ShaderProgram m_program;
    GLuint m_vao = 0, m_vbo = 0;
    std::size_t m_room = 0;
    GLint m_viewProj = -1;
};

} // namespace render
