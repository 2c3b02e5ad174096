#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

/// The end-of-run report of a headless game: one JSON object whose keys tools and tests read. Keys
/// are added as the game grows and never renamed. Subsystems add their own keys through a
/// contributor listed in StartupList (e.g. the save manager adds money and levels).
class RunReport {
  public:
    RunReport() = delete;

    /// The game's part of the report: "state_hash" (the session's digest, given as `stateHash`) and
    /// every contributor's keys.
    static nlohmann::json Collect(std::uint64_t stateHash);
};
