/*
 * Sorts boxes into columns on the x-z plane and finds those near a query box. Build fixes the
 * origin, scale and side counts, then packs the box numbers of all columns into one flat list,
 * with m_start marking where each column begins. Query turns its box into a column range by the
 * same arithmetic and reads those stretches. Build has to come before the first Query, as m_start
 * is empty until then.
 */
#include "engine/physics/RayGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// Columns along one axis for `extent`, `cell` long each.
int Side(float extent, float cell) {
    if (!(extent > 0) || !(cell > 0)) return 1;
    const float n = std::ceil(extent / cell);
    // Compared as a float first: converting a float too large for int is undefined.
    return n >= static_cast<float>(RayGrid::kMaxSide) ? RayGrid::kMaxSide : std::max(1, static_cast<int>(n));
}

/// The column of `v` on an axis starting at `min` with `per` columns per unit: rounding only ever
/// moves it the way `v` moves, so that overlapping extents reach a shared column.
int Column(float v, float min, float per, int side) {
    // With min 10, per 0.5 and side 16, v = 15 gives 2.5 and so column 2; values below min, or
    // NaN, go to column 0 and those past the end to column 15.
    const float f = (v - min) * per;
    if (!(f >= 0)) return 0;
    if (f >= static_cast<float>(side)) return side - 1;
    return std::min(side - 1, static_cast<int>(f));
}

} // namespace

int RayGrid::ColumnX(float x) const {
    return Column(x, m_minX, m_perX, m_sideX);
}

int RayGrid::ColumnZ(float z) const {
    return Column(z, m_minZ, m_perZ, m_sideZ);
}

void RayGrid::Build(const std::vector<Bounds>& boxes) {
    m_minX = m_minZ = 0;
    float maxX = 0, maxZ = 0;
    if (!boxes.empty()) {
        m_minX = boxes[0].min.x, maxX = boxes[0].max.x;
        m_minZ = boxes[0].min.z, maxZ = boxes[0].max.z;
    }
    for (const Bounds& b : boxes) {
        m_minX = std::min(m_minX, b.min.x), maxX = std::max(maxX, b.max.x);
        m_minZ = std::min(m_minZ, b.min.z), maxZ = std::max(maxZ, b.max.z);
    }
    const float width = maxX - m_minX, depth = maxZ - m_minZ;
    // Four boxes over 32 by 8 ask for 64 columns: the cell is sqrt(256 / 64) = 2, making 16 by 4.
    const float columns = static_cast<float>(std::max<std::size_t>(1, boxes.size() * kColumnsPerBox));
    // Square columns over the area; along one axis only when the boxes lie in a line.
    float cell = 0;
    if (width > 0 && depth > 0)
        cell = std::sqrt(width * depth / columns);
    else
        cell = std::max(width, depth) / columns;
    m_sideX = Side(width, cell);
    m_sideZ = Side(depth, cell);
    // Taken from the side, not the cell, because rounding up and the cap change the count; a flat
    // axis gets 0, which sends everything to column 0.
    m_perX = width > 0 ? static_cast<float>(m_sideX) / width : 0;
    m_perZ = depth > 0 ? static_cast<float>(m_sideZ) / depth : 0;

    // Counted, then placed: each column's list comes out in the boxes' order.
    const std::size_t count = static_cast<std::size_t>(m_sideX) * static_cast<std::size_t>(m_sideZ);
    m_start.assign(count + 1, 0);
    auto each = [this](const Bounds& b, auto&& visit) {
        const int x0 = ColumnX(b.min.x), x1 = ColumnX(b.max.x);
        const int z0 = ColumnZ(b.min.z), z1 = ColumnZ(b.max.z);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                visit(static_cast<std::size_t>(z) * static_cast<std::size_t>(m_sideX) +
                      static_cast<std::size_t>(x));
    };
    // Counts go one slot up, so the running sum below turns them into starts: counts 2, 0, 3
    // become 0, 2, 2, 5.
    for (const Bounds& b : boxes)
        each(b, [this](std::size_t c) { ++m_start[c + 1]; });
    m_mostInColumn = 0;
    for (std::size_t c = 0; c < count; ++c) {
        m_mostInColumn = std::max<std::size_t>(m_mostInColumn, m_start[c + 1]);
        m_start[c + 1] += m_start[c];
    }
    m_items.resize(m_start[count]);
    std::vector<std::uint32_t>& next = m_fill;
    next.assign(m_start.begin(), m_start.end() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        each(boxes[i], [&](std::size_t c) { m_items[next[c]++] = static_cast<std::uint32_t>(i); });
}

bool RayGrid::Query(const Bounds& query, std::vector<std::uint32_t>& scratch,
                    std::span<const std::uint32_t>& found) const {
    found = {};
    // One sum tests all four: an infinite or NaN term cannot cancel to a finite result.
    if (!std::isfinite(query.min.x + query.max.x + query.min.z + query.max.z)) return false;
    const int x0 = ColumnX(query.min.x), x1 = ColumnX(query.max.x);
    const int z0 = ColumnZ(query.min.z), z1 = ColumnZ(query.max.z);
    if (x1 < x0 || z1 < z0) return true; // an empty query box
    auto column = [this](int x, int z) {
        const std::size_t c =
            static_cast<std::size_t>(z) * static_cast<std::size_t>(m_sideX) + static_cast<std::size_t>(x);
        return std::span<const std::uint32_t>(m_items.data() + m_start[c], m_start[c + 1] - m_start[c]);
    };
    if (x0 == x1 && z0 == z1) {
        found = column(x0, z0);
        return true;
    }
    if (static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(z1 - z0 + 1) > kMaxColumns)
        return false;
    scratch.clear();
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const std::span<const std::uint32_t> c = column(x, z);
            scratch.insert(scratch.end(), c.begin(), c.end());
        }
    // A box spanning several gathered columns is listed in each; sorting brings the repeats
    // together for unique.
    std::sort(scratch.begin(), scratch.end());
    scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
    found = scratch;
    return true;
}

} // namespace engine
