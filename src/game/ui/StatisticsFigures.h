#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/core/TimelineSample.h"

/// What the statistics panel plots, worked out from the run's timeline samples (RunTimeline::
/// Samples()): per point of the time axis the money earned, the customers served and the staff-seconds
/// at work and idle, each per minute; per facility its uses, its longest wait and the money it earned
/// over the whole game.
///
/// The time axis has one point per sample while there are at most kMostPoints samples; beyond that,
/// runs of consecutive samples are merged into one point each (as few runs as keep the count at most
/// kMostPoints), so that a long game still fits the plot. A point's figures are rates per minute of
/// game time over the span it covers, so that a one-minute sample shows its own numbers as they are.
struct StatisticsFigures {
    static constexpr std::size_t kMostPoints = 60;

    struct Facility {
        int facility = 0;
        std::string name;        ///< what a player calls it ("Hot pool"); "#<number>" for unknown ones
        int uses = 0;            ///< customers it served in the whole game
        double longestWaitS = 0; ///< the longest wait in its line, seconds
        std::int64_t income = 0; ///< money customers paid it
    };

    double startS = 0, endS = 0; ///< game seconds the time axis covers
    std::vector<float> moneyPerMinute;
    std::vector<float> servedPerMinute;
    std::vector<float> staffBusyPerMinute; ///< staff-seconds at work per minute
    std::vector<float> staffIdlePerMinute; ///< staff-seconds idle per minute
    std::vector<Facility> facilities;      ///< by facility number, ascending
    std::int64_t income = 0;               ///< money customers paid every facility together

    /// Works the figures out again from `samples` (oldest first), keeping the storage of the lists.
    void Take(std::span<const TimelineSample> samples);
    /// The facility's share of the income, 0..1 (0 while nothing was earned).
    double IncomeShare(const Facility& f) const;
    /// The name of a facility by its number, as the panel writes it.
    static std::string FacilityName(int facility);
};
