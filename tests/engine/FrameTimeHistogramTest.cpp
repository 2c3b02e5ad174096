#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/FrameTimeHistogram.h"

using engine::FrameTimeHistogram;

namespace {

/// The quantile as the report defines it: the sample at rank floor(q · n) in sorted order.
double Exact(std::vector<double> sorted, double q) {
    std::sort(sorted.begin(), sorted.end());
    const auto rank =
        std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())));
    return sorted[rank];
}

} // namespace

TEST(FrameTimeHistogram, QuantilesOfAWholeLongRunComeOutWithinTheBucketWidth) {
    // 200,000 frames: the first half fast (1-2 ms), the second half slow (10-20 ms). A record of only
    // the first 65,536 frames would put every quantile below 2 ms.
    std::vector<double> samples;
    FrameTimeHistogram h;
    for (int i = 0; i < 200000; ++i) {
        const double spread = static_cast<double>((i * 7919) % 1000) / 1000.0;
        const double ms = i < 100000 ? 1.0 + spread : 10.0 + 10.0 * spread;
        samples.push_back(ms);
        h.Add(ms);
    }
    ASSERT_EQ(h.Count(), 200000u);
    for (double q : {0.0, 0.01, 0.25, 0.49, 0.5, 0.75, 0.9, 0.99, 0.999, 1.0}) {
        const double exact = Exact(samples, q);
        EXPECT_NEAR(h.Quantile(q), exact, exact * 0.02) << "q = " << q;
    }
    EXPECT_GE(h.Quantile(0.5), 9.8);
    EXPECT_GE(h.Quantile(0.99), 19.0);
}

TEST(FrameTimeHistogram, EdgesEmptyAndOutOfRangeTimes) {
    FrameTimeHistogram h;
    EXPECT_EQ(h.Quantile(0.5), 0.0);

    // One value: every quantile is that value exactly (kept within the smallest and largest seen).
    h.Add(3.7);
    EXPECT_DOUBLE_EQ(h.Quantile(0.0), 3.7);
    EXPECT_DOUBLE_EQ(h.Quantile(0.99), 3.7);

    // A nearly empty game frame takes well under a microsecond in a release build.
    h.Clear();
    for (int i = 0; i < 99; ++i)
        h.Add(0.00014 + 0.00001 * (i % 3));
    h.Add(5.0);
    EXPECT_NEAR(h.Quantile(0.5), 0.00015, 0.00015 * 0.02);
    EXPECT_NEAR(h.Quantile(0.99), 5.0, 5.0 * 0.02);

    // Below 1 ns and above 10 s land in the end buckets; the quantiles stay within what was added.
    h.Clear();
    for (int i = 0; i < 10; ++i)
        h.Add(0.0);
    for (int i = 0; i < 10; ++i)
        h.Add(1e9);
    EXPECT_EQ(h.Count(), 20u);
    EXPECT_LE(h.Quantile(0.25), FrameTimeHistogram::kLowestMs * FrameTimeHistogram::kStep);
    EXPECT_GE(h.Quantile(0.75), FrameTimeHistogram::kHighestMs / FrameTimeHistogram::kStep);
    EXPECT_LE(h.Quantile(1.0), 1e9);

    // The buckets really reach from 1 µs to 10 s.
    EXPECT_GE(std::pow(FrameTimeHistogram::kStep, FrameTimeHistogram::kBuckets),
              FrameTimeHistogram::kHighestMs / FrameTimeHistogram::kLowestMs);
}
