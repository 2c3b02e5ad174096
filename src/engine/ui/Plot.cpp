/*
 * Stores the chart's series and turns their values into fractions of the value axis, without
 * drawing anything. SetSeries cleans the values on the way in, which lets AxisTop and Reach work
 * without checks for negatives or NaN.
 */
#include "engine/ui/Plot.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Plot::SetSeries(std::size_t index, Color color, std::span<const float> values) {
    if (m_series.size() <= index) m_series.resize(index + 1);
    Series& s = m_series[index];
    s.color = color;
    s.values.assign(values.begin(), values.end());
    for (float& v : s.values)
        if (!(v > 0)) v = 0; // negatives and NaN
}

void Plot::KeepSeries(std::size_t count) {
    if (m_series.size() > count) m_series.resize(count);
}

std::size_t Plot::PointCount() const {
    std::size_t n = 0;
    for (const Series& s : m_series)
        n = std::max(n, s.values.size());
    return n;
}

float Plot::NiceCeiling(float value) {
    if (!(value > 0)) return 1.0f;
    // For 30 the power is 10, and the steps 10, 20 and 25 are too small, so the result is 50.
    const float power = std::pow(10.0f, std::floor(std::log10(value)));
    for (float step : {1.0f, 2.0f, 2.5f, 5.0f, 10.0f})
        // A little slack, so that a value that is already nice is not pushed to the next step by rounding.
        if (value <= step * power * 1.0001f) return step * power;
    return 10.0f * power;
}

float Plot::AxisTop() const {
    if (m_kind == PlotKind::StackedShares) return 1.0f;
    float most = 0;
    for (const Series& s : m_series)
        for (float v : s.values)
            most = std::max(most, v);
    return NiceCeiling(most);
}

float Plot::Reach(std::size_t series, std::size_t point) const {
    if (series >= m_series.size() || point >= m_series[series].values.size()) return 0.0f;
    const float v = m_series[series].values[point];
    // The slack in NiceCeiling can leave the top just under the largest value, so the ratio is
    // capped at 1.
    if (m_kind != PlotKind::StackedShares) return std::min(1.0f, v / AxisTop());
    // Series too short for this point add nothing; values 1 and 3 give shares of 0.25 and 0.75.
    float sum = 0;
    for (const Series& s : m_series)
        sum += point < s.values.size() ? s.values[point] : 0.0f;
    return sum > 0 ? v / sum : 0.0f;
}

} // namespace engine
