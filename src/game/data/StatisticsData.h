#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/TimelineSample.h"

/// The statistics record, saved under "statistics": the bath house's figures over time (the
/// timeline's samples, oldest first). Presentation only: nothing the game plays depends on it, so a
/// record that cannot be used costs the figures and nothing else.
///
/// Its one field, "Timeline", holds a row (an array) per sample, short enough to be written once a
/// minute without a stall:
///   [start_s, end_s, money, served, staff_busy_s, staff_idle_s,
///    [facility, longest_wait_s, uses, income, facility, longest_wait_s, uses, income, ...]]
/// seconds as numbers, money, counts and facility numbers as whole numbers, facilities ascending.
/// The run report writes the same samples as objects with those names (TimelineJson).
struct StatisticsData {
    /// Written with every record so that later versions of the game can migrate old ones.
    static constexpr int kFormatVersion = 1;

    std::vector<TimelineSample> Timeline;

    /// The record over `extras` (fields this version does not know, kept as loaded).
    nlohmann::json ToJson(const nlohmann::json& extras = nlohmann::json::object()) const;
    /// Reads `doc` into `out` and its unknown fields into `extras`. False, with `out` empty and one
    /// line in `problem` ("sample 3 has money -1"), when Timeline is missing or any row cannot be used
    /// as it is: a value missing, of the wrong kind or below 0, a span that ends before it starts or
    /// starts before the one before it ends, facilities out of ascending order. Values after a row's
    /// seventh are not kept.
    static bool FromJson(const nlohmann::json& doc, StatisticsData& out, nlohmann::json& extras,
                         std::string& problem);

    /// The samples as the run report writes them: [{"start_s", "end_s", "money", "served",
    /// "staff_busy_s", "staff_idle_s", "facilities": [{"facility", "longest_wait_s", "uses",
    /// "income"}]}].
    static nlohmann::json TimelineJson(const std::vector<TimelineSample>& samples);
};
