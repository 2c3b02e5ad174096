/*
 * Keeps one shape's vertices and indices on the GPU and draws many copies of it with a single
 * call. Create records the whole vertex layout in a vertex array object, so Draw only binds that,
 * refills the instance buffer and issues the call. Both, and the destructor, need a current OpenGL
 * context.
 */
#include "render/InstancedMesh.h"

#include <cstdint>

namespace render {

namespace {
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}
} // namespace

InstancedMesh::~InstancedMesh() {
    // Zero means Create never ran, so there is nothing to delete.
    if (!m_vao) return;
    glDeleteVertexArrays(1, &m_vao);
    GLuint buffers[3] = {m_vertices, m_indices, m_instances};
    glDeleteBuffers(3, buffers);
}

void InstancedMesh::Create(const MeshData& mesh) {
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    GLuint buffers[3];
    glGenBuffers(3, buffers);
    m_vertices = buffers[0];
    m_indices = buffers[1];
    m_instances = buffers[2];

    glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(3 * sizeof(float)));

    // The vertex array object remembers this binding, so it must be made while m_vao is bound.
    // Draw relies on it and never binds the indices itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    m_indexCount = static_cast<GLsizei>(mesh.indices.size());

    // Per instance: the matrix as four columns (locations 2..5), then the colour (6).
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    // Each step is four floats, so the colour (c = 4) starts at byte 64 of an 80-byte Instance. A
    // divisor of 1 moves on once per copy instead of once per vertex.
    for (GLuint c = 0; c < 5; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(c * 4 * sizeof(float)));
        glVertexAttribDivisor(2 + c, 1);
    }
    glBindVertexArray(0);
}

std::size_t InstancedMesh::Draw(const std::vector<Instance>& instances) {
    if (instances.empty() || !m_vao) return 0;
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
    // Taking the vector's capacity rather than its size lets the buffer grow in the vector's
    // larger steps, not whenever one more instance appears.
    if (instances.size() > m_instanceRoom) m_instanceRoom = instances.capacity();
    // Fresh storage each frame, so the driver need not wait for the previous frame's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceRoom * sizeof(Instance)), nullptr,
                 GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    glDrawElementsInstanced(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    glBindVertexArray(0);
    return TriangleCount() * instances.size();
}

} // namespace render
