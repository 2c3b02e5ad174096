#pragma once

#include <cstddef>
#include <vector>

#include "game/core/TimelineSample.h"

/// Keeps the timeline's list of samples bounded. The list holds at most kMaxSamples (600: ten hours
/// of one-minute samples); a sample added to a full list first merges two neighbours into one span:
/// of the neighbouring pairs whose spans are equal, the pair with the shortest span, the oldest of
/// those on a tie. So beyond ten hours of game the oldest minutes become spans of 2 minutes, then 4,
/// 8, ...: the whole game stays in the list, no span is more than twice as long as another except the
/// newest few (shorter: the newest minute is always a sample of its own), and the list never holds
/// more than kMaxSamples. A list with no equal pair
/// (only one loaded from another version) merges its shortest neighbouring pair instead.
///
/// A merge adds up money, served, uses, income and the staff seconds (to the millisecond), and keeps
/// the longest wait.
class RunTimelineSpans {
  public:
    static constexpr std::size_t kMaxSamples = 600;

    RunTimelineSpans() = delete;

    /// Appends `sample` (later than every sample in `samples`), first merging pairs while the list
    /// would otherwise hold more than `maxSamples` (at least 1). The facility list of a sample merged
    /// away is kept in `spare` (when given), for a later sample to fill without allocating.
    static void Append(std::vector<TimelineSample>& samples, TimelineSample&& sample,
                       std::size_t maxSamples = kMaxSamples,
                       std::vector<std::vector<FacilitySample>>* spare = nullptr);
    /// Merges pairs (as Append does) until `samples` holds at most `maxSamples` (at least 1).
    static void Bound(std::vector<TimelineSample>& samples, std::size_t maxSamples = kMaxSamples,
                      std::vector<std::vector<FacilitySample>>* spare = nullptr);
    /// `later`, the span right after `earlier`, joins it: `earlier` ends where `later` ends, its sums
    /// grow by the later ones and each facility keeps the longer of the two longest waits (a facility
    /// in only one of them is taken as it is; the list stays in ascending facility order).
    static void Merge(TimelineSample& earlier, const TimelineSample& later);

    /// `seconds` to the nearest millisecond: the figures keep no more, so that they stay short when
    /// written (113.123, not 113.12300000000002).
    static double Milliseconds(double seconds);

  private:
    /// The index of the first sample of the pair the next merge joins; `samples` holds at least two.
    static std::size_t PairToMerge(const std::vector<TimelineSample>& samples);
};
