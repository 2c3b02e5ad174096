#pragma once

#include <nlohmann/json.hpp>
#include <vector>

class GameSession;

/// The end-of-run report of a headless game: one JSON object whose keys tools and tests read. Keys
/// are added as the game grows and never renamed. Subsystems add their own keys through a
/// contributor (e.g. the save manager adds money and levels).
class RunReport {
  public:
    using Contributor = void (*)(nlohmann::json& report);

    static void AddContributor(Contributor c);
    /// The game's part of the report: "state_hash" and every contributor's keys.
    static nlohmann::json Collect(const GameSession& session);
};
