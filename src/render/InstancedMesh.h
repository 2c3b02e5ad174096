#pragma once

#include <cstddef>
#include <vector>

#include "render/GlApi.h"
#include "render/PrimitiveMesh.h"

namespace render {

/// One drawn copy of a unit shape: its world matrix (column-major) and its colour.
struct Instance {
    float model[16];
    float color[4];
};

/// A unit shape on the GPU drawn many times in one call, one Instance each.
class InstancedMesh {
  public:
    InstancedMesh() = default;
    InstancedMesh(const InstancedMesh&) = delete;
    InstancedMesh& operator=(const InstancedMesh&) = delete;
    ~InstancedMesh();

    void Create(const MeshData& mesh);
    /// Uploads `instances` and draws them with the bound program; returns the triangles drawn.
    std::size_t Draw(const std::vector<Instance>& instances);
    std::size_t TriangleCount() const { return static_cast<std::size_t>(m_indexCount) / 3; }

  private:
    GLuint m_vao = 0, m_vertices = 0, m_indices = 0, m_instances = 0;
    GLsizei m_indexCount = 0;
    std::size_t m_instanceRoom = 0; // instances the buffer holds now
};

} // namespace render
