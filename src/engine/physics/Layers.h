#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The 32 physics layers of the game: their names and which pairs of them interact.
/// Layer 0 is "Default"; the game names the others at load ("Floor", "Player", ...). A collider's layer
/// is its object's `GameObject::Layer()`. Layers outside 0..31 take part in nothing.
class Layers {
  public:
    static constexpr int Count = 32;
    /// A mask with every layer.
    static constexpr int Everything = -1;

    /// The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer; empty for an unnamed layer or one out of range.
    static const std::string& LayerToName(int layer);
    /// Names a layer; a layer out of range is logged and refused.
    static void SetName(int layer, std::string name);
    /// The mask of the named layers. Unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> names);
    static bool InMask(int layer, int mask) {
        return layer >= 0 && layer < Count && ((static_cast<std::uint32_t>(mask) >> layer) & 1u);
    }

    /// Whether colliders on these layers interact (trigger enters and exits). All pairs do by default.
    static bool Interact(int a, int b) {
        if (a < 0 || a >= Count || b < 0 || b >= Count) return false;
        return (s_matrix[a] >> b) & 1u;
    }
    /// Sets whether the two layers interact (symmetric).
    static void SetInteract(int a, int b, bool interact);

    /// Back to the start: only "Default" named, all pairs interacting.
    static void Reset();

  private:
    static constexpr std::array<std::uint32_t, Count> AllPairs() {
        std::array<std::uint32_t, Count> m{};
        for (auto& row : m)
            row = ~0u;
        return m;
    }
    static inline std::array<std::uint32_t, Count> s_matrix = AllPairs();
};

} // namespace engine
