/*
 * Filters instance lists against the view frustum into one reused buffer, m_out, which every
 * gather overwrites. SortFigures ranks the figures, GatherOpaque follows that ranking for one
 * shape at a time, and SplitSmall then thins out whatever was gathered last. Callers must use the
 * result before the next gather.
 */
#include "render/VisibleShapes.h"

#include <algorithm>
#include <cmath>

namespace render {

void VisibleShapes::SortFigures(const DrawLists& lists, glm::vec3 eye, glm::vec3 forward) {
    m_order.clear();
    const auto& figures = lists.figures;
    const auto& boxes = lists.opaque[DrawLists::Box];
    // Each entry holds start offsets, so the last one only closes the figure before it.
    for (std::size_t f = 0; f + 1 < figures.size(); ++f) {
        const std::uint32_t hips = figures[f][DrawLists::Box];
        if (hips >= figures[f + 1][DrawLists::Box] || hips >= boxes.size()) continue; // not a figure
        const float* m = boxes[hips].model;
        const float depth =
            (m[12] - eye.x) * forward.x + (m[13] - eye.y) * forward.y + (m[14] - eye.z) * forward.z;
        m_order.emplace_back(depth, static_cast<std::uint32_t>(f));
    }
    std::sort(m_order.begin(), m_order.end());
}

void VisibleShapes::Keep(const std::vector<Instance>& list, std::size_t begin, std::size_t end,
                         const ViewFrustum& frustum) {
    end = std::min(end, list.size());
    for (std::size_t k = begin; k < end; ++k)
        if (frustum.SeesUnitBox(list[k].model)) m_out.push_back(list[k]);
}

void VisibleShapes::GatherOpaque(const DrawLists& lists, int shape, const ViewFrustum& frustum) {
    m_out.clear();
    const std::vector<Instance>& list = lists.opaque[shape];
    const auto& figures = lists.figures;
    if (figures.size() < 2) {
        Keep(list, 0, list.size(), frustum);
        return;
    }
    const auto s = static_cast<std::size_t>(shape);
    for (const auto& [depth, f] : m_order)
        Keep(list, figures[f][s], figures[f + 1][s], frustum);
    // Scene shapes lie on both sides of the figures' block. With starts 3, 5 and 9 in a list of
    // 12, the figures are 3-4 and 5-8, and the scene is 0-2 and 9-11.
    Keep(list, 0, figures.front()[s], frustum);
    Keep(list, figures.back()[s], list.size(), frustum);
}

void VisibleShapes::SplitSmall(const ViewSetup& view, float pixels, std::vector<Instance>& small) {
    small.clear();
    std::size_t kept = 0;
    // Compacts in place: `kept` never passes the entry being read, so no unread instance is
    // overwritten.
    for (const Instance& i : m_out) {
        const float* m = i.model;
        // Squared lengths of the model's three axes, so one square root is enough.
        const float x = m[0] * m[0] + m[1] * m[1] + m[2] * m[2], y = m[4] * m[4] + m[5] * m[5] + m[6] * m[6],
                    z = m[8] * m[8] + m[9] * m[9] + m[10] * m[10];
        // Half its longest edge: a sphere's own radius.
        const float radius = 0.5f * std::sqrt(std::max({x, y, z}));
        if (view.PixelsAcross({m[12], m[13], m[14]}, radius) < pixels)
            small.push_back(i);
        else
            m_out[kept++] = i;
    }
    m_out.resize(kept);
}

void VisibleShapes::Gather(const std::vector<Instance>& list, const ViewFrustum& frustum) {
    m_out.clear();
    Keep(list, 0, list.size(), frustum);
}

} // namespace render
