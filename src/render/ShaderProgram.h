#pragma once

#include <string>

#include "render/GlApi.h"

namespace render {

/// A linked vertex and fragment shader. The sources leave out the version line: it is put in front
/// for the current context (OpenGL 3.3 core or OpenGL ES 3.0), so one source serves both.
class ShaderProgram {
  public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    /// Compiles and links; false with the compiler's message (prefixed by `name`) in `error`.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(m_program); }
    /// The location of a uniform (-1 when the program does not use it).
    GLint Uniform(const char* name) const { return glGetUniformLocation(m_program, name); }
    bool IsBuilt() const { return m_program != 0; }

  private:
    GLuint m_program = 0;
};

} // namespace render
