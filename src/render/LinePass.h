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

/// Draws coloured vertices in the world, blended over it and depth-tested without writing depth: line
/// segments (pairs of vertices) for developer views, or triangles (threes) for the guide's arrow.
class LinePass {
  public:
    LinePass() = default;
    LinePass(const LinePass&) = delete;
    LinePass& operator=(const LinePass&) = delete;
    ~LinePass();

    bool Init(std::string& error);
    /// `mode` is GL_LINES or GL_TRIANGLES.
    void Draw(const std::vector<LineVertex>& vertices, const ViewSetup& view, GLenum mode = GL_LINES);

  private:
    ShaderProgram m_program;
    GLuint m_vao = 0, m_vbo = 0;
    std::size_t m_room = 0;
    GLint m_viewProj = -1;
};

} // namespace render
