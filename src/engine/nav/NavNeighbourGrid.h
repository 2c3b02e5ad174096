#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/nav/NavAvoidance.h"

namespace engine {

/// Who walks near whom on one floor: a grid of square cells over the ground plane (x, z) into which the
/// walkers are counted once a step, each cell's walkers kept side by side with their positions,
/// velocities and radii, so that a look-up reads one flat array and no walker object.
///
/// A step: Begin with the number of walkers, Place each of them (index 0 to n - 1), Sort, then Gather
/// for any of them and Move each one after it moved. A walker stays in the cell Sort counted it in
/// until the next Sort; Gather reads its last placed or moved position. Walkers off the covered floor
/// count in the nearest border cell. Nothing allocates once Reserve has made room for the walkers.
class NavNeighbourGrid {
  public:
    static constexpr float kCellSizeMetres = 2.0f;
    /// Walkers farther than this are not neighbours.
    static constexpr float kRangeMetres = 3.0f;
    /// Gather stops at this many.
    static constexpr std::size_t kMaxNeighbours = 16;

    /// Covers the floor from `lo` to `hi` (at least one cell).
    void Cover(Vector2 lo, Vector2 hi);
    void Reserve(std::size_t walkers);

    void Begin(std::size_t walkers);
    void Place(std::size_t walker, Vector2 position, Vector2 velocity, float radius) {
        m_placed[walker] = {position, velocity, radius};
        m_walkerCell[walker] = CellOf(position);
    }
    void Sort();
    void Move(std::size_t walker, Vector2 position, Vector2 velocity) {
        Entry& e = m_slots[static_cast<std::size_t>(m_walkerSlot[walker])];
        const Vector2 from = m_placed[walker].position;
        m_driftMetres =
            std::max({m_driftMetres, std::fabs(position.x - from.x), std::fabs(position.y - from.y)});
        e.position = position;
        e.velocity = velocity;
    }

    /// The walkers within kRangeMetres of `walker` (itself left out) among those counted in the cells
    /// round its own (two each way, which holds everyone in range until they move), into `out`: cell
    /// row by row (rows from low z, cells from low x), in each cell in walker order, at most
    /// kMaxNeighbours.
    void Gather(std::size_t walker, std::vector<NavAvoidance::Neighbour>& out) const;

  private:
    /// The cell along one axis of a walker at `v`: the one it falls in, or the nearest border one.
    static int CellAlong(float v, float origin, int cells) {
        return std::clamp(static_cast<int>((v - origin) / kCellSizeMetres), 0, cells - 1);
    }
    /// The cell a walker at `p` counts in (row * width + column).
    int CellOf(Vector2 p) const {
        return CellAlong(p.y, m_origin.y, m_height) * m_width + CellAlong(p.x, m_origin.x, m_width);
    }

    struct Entry {
        Vector2 position;
        Vector2 velocity;
        float radius = 0;
    };

    int m_width = 1, m_height = 1;
    Vector2 m_origin;
    float m_driftMetres = 0;            // the farthest anyone moved (along x or z) since Sort
    std::vector<int> m_cellStart{0, 0}; // per cell, its first slot (size cells + 1)
    std::vector<Entry> m_placed;        // by walker, until Sort
    std::vector<int> m_walkerCell;      // by walker
    std::vector<int> m_walkerSlot;      // by walker: its slot
    std::vector<int> m_slotWalker;      // by slot
    std::vector<Entry> m_slots;         // by slot: cell after cell
};

} // namespace engine
