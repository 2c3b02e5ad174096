#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

/// The end-of-run report of a headless game: one JSON object whose keys tools and tests read. Keys
/// are added as the game grows and never renamed. Subsystems add their own keys through a
/// contributor listed in StartupList (e.g. the save manager adds money and levels).
class RunReport {
  public:
    RunReport() = delete;

    /// The game's part of the report: "state_hash" (the session's digest, given as `stateHash`), every
    /// contributor's keys, and the customers in the scene at the end: "customers_in_use",
    /// "customers_by_state" (pose name to count) and "customers_by_journey" (journey step name to count),
    /// each set of counts adding up to customers_in_use.
    static nlohmann::json Collect(std::uint64_t stateHash);
};
