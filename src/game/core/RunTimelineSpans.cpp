/*
 * Keeps a growing list of time spans within a fixed size by joining neighbours. Append makes room
 * through Bound before adding the new sample; Bound repeats PairToMerge, Merge and the erase of
 * the later element until the list fits. The methods hold no state of their own and rely on the
 * caller's samples being in time order and each facility list ascending by id.
 */
#include "game/core/RunTimelineSpans.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

double Span(const TimelineSample& s) {
    return s.endS - s.startS;
}

/// Spans of whole minutes (and their sums) are exact; the margin covers a loaded game time that is
/// not.
bool SameSpan(double a, double b) {
    // The margin is relative: two 60 s spans may differ by 0.00006 s, while 60 s and 120 s stay
    // distinct. Two zero spans count as equal.
    return std::abs(a - b) <= 1e-6 * std::max(std::abs(a), std::abs(b));
}

} // namespace

void RunTimelineSpans::Append(std::vector<TimelineSample>& samples, TimelineSample&& sample,
                              std::size_t maxSamples, std::vector<std::vector<FacilitySample>>* spare) {
    Bound(samples, std::max<std::size_t>(maxSamples, 1) - 1, spare);
    samples.push_back(std::move(sample));
}

void RunTimelineSpans::Bound(std::vector<TimelineSample>& samples, std::size_t maxSamples,
                             std::vector<std::vector<FacilitySample>>* spare) {
    maxSamples = std::max<std::size_t>(maxSamples, 1);
    while (samples.size() > maxSamples) {
        const std::size_t i = PairToMerge(samples);
        Merge(samples[i], samples[i + 1]);
        if (spare) {
            // Must come after Merge, which still reads this list. Clearing drops the rows but
            // leaves the storage for reuse.
            spare->push_back(std::move(samples[i + 1].facilities));
            spare->back().clear();
        }
        samples.erase(samples.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
}

std::size_t RunTimelineSpans::PairToMerge(const std::vector<TimelineSample>& samples) {
    // samples.size() is never the index of a pair, so it stands for "no equal pair found".
    std::size_t equal = samples.size(), shortest = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const double a = Span(samples[i]), b = Span(samples[i + 1]);
        // The factor just below 1 keeps rounding noise from replacing an older pair: 60, 60, 60
        // picks index 0, while 120, 120, 60, 60 picks index 2.
        if (SameSpan(a, b) && (equal == samples.size() || a < Span(samples[equal]) * (1 - 1e-9))) equal = i;
        if (a + b < Span(samples[shortest]) + Span(samples[shortest + 1])) shortest = i;
    }
    return equal < samples.size() ? equal : shortest;
}

void RunTimelineSpans::Merge(TimelineSample& earlier, const TimelineSample& later) {
    earlier.endS = std::max(earlier.endS, later.endS);
    earlier.money += later.money;
    earlier.served += later.served;
    earlier.staffBusyS = Milliseconds(earlier.staffBusyS + later.staffBusyS);
    earlier.staffIdleS = Milliseconds(earlier.staffIdleS + later.staffIdleS);
    std::vector<FacilitySample>& into = earlier.facilities;
    for (const FacilitySample& f : later.facilities) {
        auto it = std::lower_bound(into.begin(), into.end(), f.facility,
                                   [](const FacilitySample& a, int no) { return a.facility < no; });
        if (it == into.end() || it->facility != f.facility) {
            // Inserting at the lower bound keeps the ids ascending, as the next search needs: 3
            // joining 2, 5 gives 2, 3, 5.
            into.insert(it, f);
            continue;
        }
        it->longestWaitS = std::max(it->longestWaitS, f.longestWaitS);
        it->uses += f.uses;
        it->income += f.income;
    }
}

double RunTimelineSpans::Milliseconds(double seconds) {
    return std::round(seconds * 1000) / 1000;
}
