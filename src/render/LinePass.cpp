/*
 * Uploads coloured world-space vertices each time it is called and draws them as one blended
 * batch. Init builds the program and the vertex layout and has to succeed before Draw is used.
 * Draw sets the viewport and the GL state it needs, and on return puts back only depth writing.
 */
#include "render/LinePass.h"

#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

#include "render/ShaderSources.h"

namespace render {

namespace {

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

} // namespace

LinePass::~LinePass() {
    if (!m_vao) return;
    glDeleteVertexArrays(1, &m_vao);
    glDeleteBuffers(1, &m_vbo);
}

bool LinePass::Init(std::string& error) {
    // A failed build returns before any buffer exists, so m_vao stays 0 and the destructor skips
    // its deletes.
    if (!m_program.Build("lines", shader_source::kColoredVertex, shader_source::kColoredFragment, error))
        return false;
    m_viewProj = m_program.Uniform("uViewProj");
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(3 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void LinePass::Draw(const std::vector<LineVertex>& lines, const ViewSetup& view, GLenum mode) {
    if (lines.empty()) return;
    m_program.Use();
    glUniformMatrix4fv(m_viewProj, 1, GL_FALSE, glm::value_ptr(view.ViewProjection()));
    glViewport(view.viewport[0], view.viewport[1], view.viewport[2], view.viewport[3]);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, and an opaque
    // target stays at 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    if (lines.size() > m_room) m_room = lines.capacity();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_room * sizeof(LineVertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(lines.size() * sizeof(LineVertex)),
                    lines.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(lines.size()));
    glBindVertexArray(0);
    // Turned back on because the mask also applies to glClear: left off, a later depth clear would
    // do nothing.
    glDepthMask(GL_TRUE);
}

} // namespace render
