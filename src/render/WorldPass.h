#pragma once

#include <string>

#include "render/DrawLists.h"
#include "render/InstancedMesh.h"
#include "render/ShaderProgram.h"
#include "render/ViewSetup.h"

namespace render {

/// Draws the shapes of the scene lit by one sun and a sky-and-ground ambient, over a floor grid that
/// runs out to the horizon (so an empty scene still shows where the ground is).
class WorldPass {
  public:
    bool Init(std::string& error);
    /// Clears the viewport with the background and draws the ground, the opaque shapes, then the
    /// see-through ones.
    void Draw(const DrawLists& shapes, const ViewSetup& view);

  private:
    void DrawList(int shape, const std::vector<Instance>& list);

    ShaderProgram m_lit;
    InstancedMesh m_meshes[DrawLists::ShapeCount];
    std::vector<Instance> m_ground;
    GLint m_viewProj = -1, m_grid = -1, m_sun = -1, m_eye = -1;
};

} // namespace render
