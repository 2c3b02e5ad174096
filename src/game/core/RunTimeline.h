#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/core/TimelineSample.h"

/// Watches the run's progress over game time for the end-of-run report: the player level at the moment
/// each one is reached, and the money customers paid in each minute of game time. It reads the saved
/// player level and the money ledger at the end of every frame; levels the run starts with (a loaded
/// save) are no reached levels, so they are taken as they stand until the stage has started. It only
/// watches: it changes nothing, draws no random number and stays out of the state hash.
class RunTimeline : public engine::Cloneable<RunTimeline, engine::Behaviour> {
  public:
    static constexpr double kMinute = 60.0;

    struct Level {
        double t; // game seconds
        int lv;
    };

    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Saving; }
    bool IsPresentation() const override { return true; }

    void Awake() override;
    void OnDestroy() override {
        if (s_current == this) s_current = nullptr;
    }
    static RunTimeline* Current() { return s_current; }

    /// One look at the player level and the ledger (the last phase of the frame).
    void LateUpdate() override;

    /// Every level reached in this run, in order (several in one frame share its time).
    const std::vector<Level>& PlayerLevels() const { return m_levels; }
    /// Money customers paid in minute i of game time (from 60 i s to 60 (i + 1) s), up to the minute
    /// of the last look; the last minute may be unfinished. The entries sum to what the ledger has
    /// seen paid so far.
    const std::vector<std::int64_t>& MoneyPerMinute() const { return m_perMinute; }

    /// The figures of every finished minute of the game (across restarts), oldest first; minutes
    /// beyond ten hours of game are merged into longer spans.
    const std::vector<TimelineSample>& Samples() const { return m_samples; }

    /// Adds "player_levels" ([{"t", "lv"}]) and "money_per_minute" (paid by customers).
    static void ContributeReport(nlohmann::json& report);

  private:
    void CountPaid(double now);

    static inline RunTimeline* s_current = nullptr;
    std::vector<Level> m_levels;
    std::vector<std::int64_t> m_perMinute;
    std::vector<TimelineSample> m_samples;
    std::int64_t m_paidSeen = 0;
    int m_lv = -1; // the level last seen, -1 before the first look
};
