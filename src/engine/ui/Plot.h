#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

/// How a plot shows its series.
enum class PlotKind : std::uint8_t {
    Line,          ///< each series a line through its points
    Bars,          ///< each point a bar per series, side by side
    StackedShares, ///< each point one bar split into the series' shares of the point's sum
};

/// A chart filling the rectangle of the UIElement on the same object: one or more series of values
/// (all of the same length, one value per point), drawn by the renderer as lines, bars or stacked
/// shares over faint grid lines. Points run left to right and values up; a horizontal bar plot runs
/// its points down from the top and its values to the right. The value axis runs from 0 to AxisTop();
/// the labels of the axes are Texts beside the rectangle, made by whoever fills the plot.
class Plot : public Cloneable<Plot> {
  public:
    struct Series {
        Color color;
        std::vector<float> values;
    };

    PlotKind Kind() const { return m_kind; }
    void SetKind(PlotKind kind) { m_kind = kind; }
    /// Bars and shares only: points run down from the top, values to the right.
    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool on) { m_horizontal = on; }
    /// Grid lines across the value axis between 0 and the top (not counting those two). Default 3.
    int GridLines() const { return m_gridLines; }
    void SetGridLines(int lines) { m_gridLines = lines < 0 ? 0 : lines; }

    /// Sets series `index` (the list grows to hold it), keeping the storage of its values so that a
    /// panel refreshing its plots allocates only when they grow. Values below 0, and values that are
    /// not numbers, are taken as 0.
    void SetSeries(std::size_t index, Color color, std::span<const float> values);
    /// Keeps the first `count` series.
    void KeepSeries(std::size_t count);
    const std::vector<Series>& AllSeries() const { return m_series; }
    /// The length of the longest series.
    std::size_t PointCount() const;

    /// The far end of the value axis: 1 for shares; otherwise the largest value rounded up to a nice
    /// number (1, 2, 2.5 or 5 times a power of ten), and 1 when no value is above 0.
    float AxisTop() const;
    /// How far along the value axis, 0..1, the value of `series` at `point` reaches (0 beyond the
    /// series' end). For shares: the series' share of the point's sum, 0 when that sum is 0.
    float Reach(std::size_t series, std::size_t point) const;
    /// The smallest nice number (1, 2, 2.5 or 5 times a power of ten) at or above `value`; 1 for
    /// values at or below 0.
    static float NiceCeiling(float value);

  private:
    PlotKind m_kind = PlotKind::Line;
    bool m_horizontal = false;
    int m_gridLines = 3;
    std::vector<Series> m_series;
};

} // namespace engine
