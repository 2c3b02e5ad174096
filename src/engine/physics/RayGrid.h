#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/Bounds.h"

namespace engine {

/// Boxes sorted into the columns of a uniform grid on the ground plane (x and z; a column holds every
/// height), so that a query looks only at the boxes in the columns it covers. The boxes are numbered
/// in the order they were added; a query gives their numbers in that order.
///
/// A box lies in every column its x and z extents reach, and a query box in every column its extents
/// reach, worked out by the same rounding: any box that overlaps the query box on x and z is given,
/// whatever the grid's size. Boxes beyond the grid's edge go to its edge columns.
class RayGrid {
  public:
    /// A query covering more than this many columns is refused (the caller tests everything instead).
    static constexpr std::size_t kMaxColumns = 16;
    /// The grid is laid out for about this many columns per box, at most kMaxSide along each axis.
    static constexpr std::size_t kColumnsPerBox = 16;
    static constexpr int kMaxSide = 128;

    /// Lays the grid out over `boxes` (finite, numbered by position) and sorts them into it. Allocates
    /// only when the grid outgrows its lists.
    void Build(const std::vector<Bounds>& boxes);

    /// The numbers of the boxes in the columns that the x and z extents of `query` reach, ascending and
    /// each once, in `found`: the column's own list when the query lies in one, else gathered in
    /// `scratch`. False, with `found` empty, when the query reaches more than kMaxColumns columns or is
    /// not finite. `found` stays valid until the next Build or the next use of `scratch`.
    bool Query(const Bounds& query, std::vector<std::uint32_t>& scratch,
               std::span<const std::uint32_t>& found) const;

    /// Boxes in the fullest column: a query never gives more than kMaxColumns times this.
    std::size_t MostInColumn() const { return m_mostInColumn; }
    int ColumnsX() const { return m_sideX; }
    int ColumnsZ() const { return m_sideZ; }

  private:
    int ColumnX(float x) const;
    int ColumnZ(float z) const;

    float m_minX = 0, m_minZ = 0;
    float m_perX = 0, m_perZ = 0; // columns per unit of length
    int m_sideX = 1, m_sideZ = 1;
    std::vector<std::uint32_t> m_start; // column c holds m_items[m_start[c]] .. m_items[m_start[c + 1]]
    std::vector<std::uint32_t> m_items;
    std::vector<std::uint32_t> m_fill; // while building: the next free place in each column
    std::size_t m_mostInColumn = 0;
};

} // namespace engine
