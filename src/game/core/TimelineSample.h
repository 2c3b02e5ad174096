#pragma once

#include <cstdint>
#include <vector>

/// One facility's figures over a span of the timeline.
struct FacilitySample {
    int facility = 0;        ///< the facility's id (as the report's "facilities" keys)
    double longestWaitS = 0; ///< the longest wait in its line that ended in the span, seconds
    int uses = 0;            ///< customers it served in the span
    std::int64_t income = 0; ///< money customers paid it in the span
};

/// The bath house's figures over one minute of game time, or over a longer span once old minutes
/// have been merged (beyond ten hours of game). Presentation and statistics only: never hashed.
struct TimelineSample {
    double startS = 0, endS = 0;            ///< game seconds covered, [startS, endS)
    std::int64_t money = 0;                 ///< money customers paid in the span
    int served = 0;                         ///< customers who left served in the span
    double staffBusyS = 0;                  ///< staff-seconds at work in the span
    double staffIdleS = 0;                  ///< staff-seconds idle at their posts in the span
    std::vector<FacilitySample> facilities; ///< by facility id, ascending
};
