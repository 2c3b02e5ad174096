/*
 * Counts frame times in logarithmic buckets and estimates quantiles by walking the counts up to a
 * rank.
 */
#include "engine/core/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const double kLogStep = std::log(FrameTimeHistogram::kStep);
} // namespace

void FrameTimeHistogram::Add(double ms) {
    int bucket = 0;
    // NaN fails this comparison too and so stays in bucket 0.
    if (ms > kLowestMs) {
        const double index = std::floor(std::log(ms / kLowestMs) / kLogStep);
        // Compared as a double before the cast, since an infinite index would not fit an int.
        bucket = index >= kBuckets - 1 ? kBuckets - 1 : static_cast<int>(index);
    }
    ++m_counts[static_cast<std::size_t>(bucket)];
    if (std::isnan(ms)) ms = 0;
    if (m_count == 0 || ms < m_min) m_min = ms;
    if (m_count == 0 || ms > m_max) m_max = ms;
    ++m_count;
}

double FrameTimeHistogram::Quantile(double q) const {
    if (m_count == 0) return 0;
    q = std::clamp(std::isnan(q) ? 0.0 : q, 0.0, 1.0);
    // With 4 times, q = 0.5 gives rank 2, the third smallest; q = 1 gives 4, capped to 3.
    const std::uint64_t rank =
        std::min(m_count - 1, static_cast<std::uint64_t>(q * static_cast<double>(m_count)));
    std::uint64_t seen = 0;
    int bucket = 0;
    for (; bucket < kBuckets - 1; ++bucket) {
        seen += m_counts[static_cast<std::size_t>(bucket)];
        if (seen > rank) break;
    }
    const double middle = kLowestMs * std::exp((bucket + 0.5) * kLogStep);
    return std::clamp(middle, m_min, m_max);
}

void FrameTimeHistogram::Clear() {
    m_counts.fill(0);
    m_count = 0;
    m_min = m_max = 0;
}

} // namespace engine
