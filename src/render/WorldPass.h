#pragma once

#include <string>

#include "render/DrawLists.h"
#include "render/InstancedMesh.h"
#include "render/ShaderProgram.h"
#include "render/ViewSetup.h"
#include "render/VisibleShapes.h"

namespace render {

/// Spheres less than this many pixels across are drawn with fewer triangles.
inline constexpr float kCoarseSpherePixels = 16.0f;

/// Draws the shapes of the scene lit by one sun and a sky-and-ground ambient, over a floor grid that
/// runs out to the horizon (so an empty scene still shows where the ground is).

class WorldPass {
  public:
    bool Init(std::string& error);
    /// Clears the viewport with the background and draws the opaque shapes (the figures nearest
    /// first), the ground under them, then the see-through shapes. Shapes wholly off screen are left
    /// out.
    void Draw(const DrawLists& shapes, const ViewSetup& view);

    /// Of the last Draw: the draw calls made and the triangles they sent.
    std::size_t DrawCalls() const { return m_drawCalls; }
    std::size_t Triangles() const { return m_triangles; }

  private:
    /// Draws what m_visible gathered of list `shape`.
    void DrawVisible(int shape, const ViewSetup& view);
    void DrawMesh(InstancedMesh& mesh, bool twoSided, const std::vector<Instance>& list);

    ShaderProgram m_lit, m_groundProgram;
    InstancedMesh m_meshes[DrawLists::ShapeCount];
    InstancedMesh m_coarseSphere;
    std::vector<Instance> m_small; // spheres drawn coarse
    std::vector<Instance> m_ground;
    VisibleShapes m_visible; // the part of a list on screen
    std::size_t m_drawCalls = 0, m_triangles = 0;
    GLint m_viewProj = -1, m_sun = -1;
    GLint m_groundViewProj = -1, m_groundSun = -1, m_eye = -1;
};

} // namespace render
