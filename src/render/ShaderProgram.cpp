/*
 * Compiles and links a pair of shader sources and owns the resulting GL program. Build replaces
 * the held program after a successful link, so a failed rebuild leaves the earlier one in use. The
 * GL context must be current for Build and when a built program is destroyed.
 */
#include "render/ShaderProgram.h"

namespace render {

namespace {

GLuint Compile(GLenum kind, const char* source, std::string& log) {
    GLuint shader = glCreateShader(kind);
    const char* parts[] = {GlslVersionLine(), source};
    // Null lengths tell GL that both strings end in a zero byte. The version line goes first
    // because GLSL demands it ahead of other code.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char text[2048] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    log = text;
    glDeleteShader(shader);
    return 0;
}

} // namespace

ShaderProgram::~ShaderProgram() {
    if (m_program) glDeleteProgram(m_program);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                          std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are just flagged here and vanish with the program, so neither link outcome
    // has to clean them up.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        error = std::string(name) + " link: " + text;
        glDeleteProgram(program);
        return false;
    }
    if (m_program) glDeleteProgram(m_program);
    m_program = program;
    return true;
}

} // namespace render
