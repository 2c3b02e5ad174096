#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// Frame times of a whole run in a fixed amount of memory: log-spaced buckets from 1 ns to 10 s, each
/// 2 % wider than the one before, so a quantile comes out within about 1 % of the true value however
/// long the run. Adding a time never allocates. Times below 1 ns (and NaN) count in the first bucket,
/// times above 10 s in the last; quantiles are kept within the smallest and largest time added.
class FrameTimeHistogram {
  public:
    static constexpr double kLowestMs = 1e-6;
    static constexpr double kHighestMs = 1e4;
    static constexpr double kStep = 1.02; ///< ratio of one bucket's upper edge to its lower edge
    static constexpr int kBuckets = 1163; ///< 1.02^1163 > 10^10, the span from 1 ns to 10 s

    void Add(double ms);
    std::uint64_t Count() const { return m_count; }
    /// The time below which a share `q` (0..1) of the frames fall: the bucket of the frame at rank
    /// floor(q · count) in sorted order (the last frame for q = 1), at the bucket's geometric middle.
    /// 0 when nothing was added.
    double Quantile(double q) const;
    void Clear();

  private:
    std::array<std::uint64_t, kBuckets> m_counts{};
    std::uint64_t m_count = 0;
    double m_min = 0;
    double m_max = 0;
};

} // namespace engine
