#pragma once

#include <vector>

#include "render/InstancedMesh.h"

namespace render {

/// The shapes one frame draws, gathered from the scene: opaque and see-through instances of each
/// unit shape. Lists keep their room from frame to frame, so a steady scene does not allocate.
struct DrawLists {
    enum Shape { Box, Cylinder, Sphere, Plane, Quad, ShapeCount };
    std::vector<Instance> opaque[ShapeCount];
    std::vector<Instance> clear[ShapeCount]; // drawn after the opaque ones, blended

    void Reserve(std::size_t perShape) {
        for (int s = 0; s < ShapeCount; ++s) {
            opaque[s].reserve(perShape);
            clear[s].reserve(perShape / 4);
        }
    }
    void Clear() {
        for (int s = 0; s < ShapeCount; ++s) {
            opaque[s].clear();
            clear[s].clear();
        }
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (int s = 0; s < ShapeCount; ++s)
            n += opaque[s].size() + clear[s].size();
        return n;
    }
};

} // namespace render
