/*
 * Keeps the names of the collision layers and the matrix of which pairs interact. Names and matrix
 * are shared by the whole program, and Reset puts both back. Names resolve to indices, which serve
 * as bit positions in masks and matrix rows.
 */
#include "engine/physics/Layers.h"

#include <cassert>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}

// Gives LayerToName something lasting to return by reference for an index out of range.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

} // namespace

// An empty name is refused up front, since it would match the first unnamed layer. If two layers
// share a name, the lower index wins.
int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (names[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return Empty();
    return Names()[layer];
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= Count) {
        Log::Error("Layers: layer " + std::to_string(layer) + " out of range 0..31 for name \"" + name +
                   "\"");
        return;
    }
    Names()[layer] = std::move(name);
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        int l = NameToLayer(n);
        if (l < 0) {
            Log::Warning("Layers: unknown layer name \"" + std::string(n) + "\" left out of mask");
            continue;
        }
        // Layers 0 and 3 give 1 | 8 = 9. Layer 31 sets the top bit, so the returned int is then
        // negative.
        mask |= 1u << l;
    }
    return static_cast<int>(mask);
}

// Both rows are written to keep the matrix symmetric, so either order of a pair reads the same.
// Where asserts are compiled out, a bad index changes nothing.
void Layers::SetInteract(int a, int b, bool interact) {
    assert(a >= 0 && a < Count && b >= 0 && b < Count);
    if (a < 0 || a >= Count || b < 0 || b >= Count) return;
    if (interact) {
        s_matrix[a] |= 1u << b;
        s_matrix[b] |= 1u << a;
    } else {
        s_matrix[a] &= ~(1u << b);
        s_matrix[b] &= ~(1u << a);
    }
}

void Layers::Reset() {
    auto& names = Names();
    for (auto& n : names)
        n.clear();
    names[0] = "Default";
    s_matrix = AllPairs();
}

} // namespace engine
