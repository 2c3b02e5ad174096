#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/InstancedMesh.h"

namespace render {

/// The shapes one frame draws, gathered from the scene: opaque and see-through instances of each
/// unit shape. Lists keep their room from frame to frame, so a steady scene does not allocate.
struct DrawLists {
    enum Shape { Box, Cylinder, Sphere, Plane, Quad, ShapeCount };
    std::vector<Instance> opaque[ShapeCount];
    std::vector<Instance> clear[ShapeCount]; // drawn after the opaque ones, blended
    /// Where each character's figure starts in the opaque lists, its box list beginning with its hips,
    /// and one more entry where the last one ends: figure k is [figures[k][s], figures[k + 1][s]) of
    /// list s. Empty when the frame has no figures.
    std::vector<std::array<std::uint32_t, ShapeCount>> figures;

    /// Marks the start of a figure (or, after the last one, its end).
    void MarkFigure() {
        std::array<std::uint32_t, ShapeCount> at{};
        for (int s = 0; s < ShapeCount; ++s)
            at[static_cast<std::size_t>(s)] = static_cast<std::uint32_t>(opaque[s].size());
        figures.push_back(at);
    }

    void Reserve(std::size_t perShape) {
        for (int s = 0; s < ShapeCount; ++s) {
            opaque[s].reserve(perShape);
            clear[s].reserve(perShape / 4);
        }
        figures.reserve(perShape / 8);
    }
    void Clear() {
        for (int s = 0; s < ShapeCount; ++s) {
            opaque[s].clear();
            clear[s].clear();
        }
        figures.clear();
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (int s = 0; s < ShapeCount; ++s)
            n += opaque[s].size() + clear[s].size();
        return n;
    }
};

} // namespace render
