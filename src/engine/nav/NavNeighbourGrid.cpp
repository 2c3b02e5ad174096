#include "engine/nav/NavNeighbourGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kRange2 = NavNeighbourGrid::kRangeMetres * NavNeighbourGrid::kRangeMetres;
/// Cells a walker's neighbours can lie in, each way from its own.
constexpr int kReach =
    static_cast<int>((NavNeighbourGrid::kRangeMetres + NavNeighbourGrid::kCellSizeMetres - 1e-6f) /
                     NavNeighbourGrid::kCellSizeMetres);
/// Room added to every bound that leaves cells out, far above the rounding of positions on a floor.
constexpr float kSlackMetres = 0.01f;

} // namespace

void NavNeighbourGrid::Cover(Vector2 lo, Vector2 hi) {
    m_origin = lo;
    m_width = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / kCellSizeMetres)));
    m_height = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / kCellSizeMetres)));
    m_cellStart.assign(static_cast<std::size_t>(m_width * m_height + 1), 0);
}

void NavNeighbourGrid::Reserve(std::size_t walkers) {
    m_placed.reserve(walkers);
    m_walkerCell.reserve(walkers);
    m_walkerSlot.reserve(walkers);
    m_slotWalker.reserve(walkers);
    m_slots.reserve(walkers);
}

void NavNeighbourGrid::Begin(std::size_t walkers) {
    m_placed.resize(walkers);
    m_walkerCell.resize(walkers);
    m_walkerSlot.resize(walkers);
    m_slotWalker.resize(walkers);
    m_slots.resize(walkers);
}

void NavNeighbourGrid::Sort() {
    // A counting sort: m_cellStart[c + 1] counts cell c, then runs to its end; filling back to front
    // moves it to the cell's start and lists each cell's walkers in order.
    std::fill(m_cellStart.begin(), m_cellStart.end(), 0);
    const std::size_t n = m_placed.size();
    for (std::size_t i = 0; i < n; ++i)
        ++m_cellStart[static_cast<std::size_t>(m_walkerCell[i]) + 1];
    for (std::size_t c = 1; c < m_cellStart.size(); ++c)
        m_cellStart[c] += m_cellStart[c - 1];
    for (std::size_t i = n; i-- > 0;) {
        const int slot = --m_cellStart[static_cast<std::size_t>(m_walkerCell[i]) + 1];
        m_walkerSlot[i] = slot;
        m_slotWalker[static_cast<std::size_t>(slot)] = static_cast<int>(i);
        m_slots[static_cast<std::size_t>(slot)] = m_placed[i];
    }
    const std::size_t cells = m_cellStart.size() - 1;
    for (std::size_t c = 0; c < cells; ++c)
        m_cellStart[c] = m_cellStart[c + 1];
    m_cellStart[cells] = static_cast<int>(n);
    m_driftMetres = 0;
}

void NavNeighbourGrid::Gather(std::size_t walker, std::vector<NavAvoidance::Neighbour>& out) const {
    out.clear();
    const int self = m_walkerSlot[walker];
    const Vector2 p = m_slots[static_cast<std::size_t>(self)].position;
    const int cell = m_walkerCell[walker];
    const int cx = cell % m_width, cz = cell / m_width;
    // Only the rows and cells that can hold someone within range are looked at: a walker counts in
    // the cell its position fell in at Sort, or the border cell nearest to it, so the border rows and
    // columns reach out without end, and it may have moved since by up to the drift. Those left out
    // hold nobody the distance test would keep.
    const float inf = std::numeric_limits<float>::infinity();
    const float slack = kSlackMetres + m_driftMetres;
    const int z0 = std::max(cz - kReach, CellAlong(p.y - kRangeMetres - slack, m_origin.y, m_height));
    const int z1 = std::min(cz + kReach, CellAlong(p.y + kRangeMetres + slack, m_origin.y, m_height));
    const int xMin = std::max(0, cx - kReach), xMax = std::min(m_width - 1, cx + kReach);
    for (int z = z0; z <= z1; ++z) {
        const float rowLo = z == 0 ? -inf : m_origin.y + static_cast<float>(z) * kCellSizeMetres - slack;
        const float rowHi =
            z == m_height - 1 ? inf : m_origin.y + static_cast<float>(z + 1) * kCellSizeMetres + slack;
        const float gap = std::max({0.0f, rowLo - p.y, p.y - rowHi});
        const float across = std::sqrt(std::max(0.0f, kRange2 - gap * gap)) + slack;
        const int x0 = std::max(xMin, CellAlong(p.x - across, m_origin.x, m_width));
        const int x1 = std::min(xMax, CellAlong(p.x + across, m_origin.x, m_width));
        // The row's cells from x0 to x1 lie side by side in the slots.
        const int first = m_cellStart[static_cast<std::size_t>(z * m_width + x0)];
        const int last = m_cellStart[static_cast<std::size_t>(z * m_width + x1 + 1)];
        for (int k = first; k < last; ++k) {
            if (k == self) continue;
            const Entry& e = m_slots[static_cast<std::size_t>(k)];
            if ((e.position - p).SqrMagnitude() > kRange2) continue;
            out.push_back({e.position, e.velocity, e.radius});
            if (out.size() >= kMaxNeighbours) return;
        }
    }
}

} // namespace engine
