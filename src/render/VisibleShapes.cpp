#include "render/VisibleShapes.h"

#include <algorithm>

namespace render {

void VisibleShapes::SortFigures(const DrawLists& lists, glm::vec3 eye, glm::vec3 forward) {
    m_order.clear();
    const auto& figures = lists.figures;
    const auto& boxes = lists.opaque[DrawLists::Box];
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
    Keep(list, 0, figures.front()[s], frustum);
    Keep(list, figures.back()[s], list.size(), frustum);
}

void VisibleShapes::Gather(const std::vector<Instance>& list, const ViewFrustum& frustum) {
    m_out.clear();
    Keep(list, 0, list.size(), frustum);
}

} // namespace render
