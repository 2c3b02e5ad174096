#pragma once

#include <cstdint>
#include <vector>

/// One facility's figures over a span of the timeline.
struct FacilitySample {
    int facility = 0;        ///< the facility's id (as the report's "facilities" keys)
    double longestWaitS = 0; ///< the longest wait in its line that ended in the span, seconds (from
                             ///< holding a slot until leaving the line, as CustomerStats counts waits)
    int uses = 0;            ///< customers it served in the span: who left its line for what comes next
    std::int64_t income = 0; ///< money customers paid it in the span
};

/// The bath house's figures over one minute of game time, or over a longer span once old minutes
/// have been merged (beyond ten hours of game). Presentation and statistics only: never hashed. A
/// hired worker is at work while on the way to, or at, a seat that needs somebody now, else idle.
struct TimelineSample {
    double startS = 0, endS = 0;            ///< game seconds covered, [startS, endS)
    std::int64_t money = 0;                 ///< money customers paid in the span
    int served = 0;                         ///< customers who left served in the span
    double staffBusyS = 0;                  ///< staff-seconds at work in the span (see above)
    double staffIdleS = 0;                  ///< staff-seconds idle at their posts in the span
    std::vector<FacilitySample> facilities; ///< by facility id, ascending
};
