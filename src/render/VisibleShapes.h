#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "render/DrawLists.h"
#include "render/ViewFrustum.h"
#include "render/ViewSetup.h"

namespace render {

/// The instances of one list that are on screen, in the order to draw them. The opaque lists start
/// with the characters' figures, nearest first, then the rest of the scene in its own order: the depth
/// test then turns away most of the floor under a crowd before it is shaded, which is most of the cost
/// on a software rasteriser. Each figure keeps its parts' order and the scene keeps its own, so shapes
/// that touch in one plane cover each other as they always did. Keeps its room from frame to frame.
class VisibleShapes {
  public:
    /// Orders the figures of `lists` by the depth of their hips along `forward` from `eye` (equal
    /// depths keep the lists' order). Call before GatherOpaque, once a frame.
    void SortFigures(const DrawLists& lists, glm::vec3 eye, glm::vec3 forward);
    /// The opaque instances of list `shape` that `frustum` may see: the figures as sorted, then the rest.
    void GatherOpaque(const DrawLists& lists, int shape, const ViewFrustum& frustum);
    /// The instances of `list` that `frustum` may see, in the list's order.
    void Gather(const std::vector<Instance>& list, const ViewFrustum& frustum);
    /// Moves the gathered instances that show less than `pixels` across in `view` (by their longest
    /// edge) to `small`, which is cleared first; the rest keep their order.
    void SplitSmall(const ViewSetup& view, float pixels, std::vector<Instance>& small);
    const std::vector<Instance>& Instances() const { return m_out; }

  private:
    void Keep(const std::vector<Instance>& list, std::size_t begin, std::size_t end,
              const ViewFrustum& frustum);

    std::vector<std::pair<float, std::uint32_t>> m_order; // (depth, figure) nearest first
    std::vector<Instance> m_out;
};

} // namespace render
