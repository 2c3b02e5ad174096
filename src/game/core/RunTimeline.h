#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/core/TimelineSample.h"

class Facility_AI;
class Stage;
class UserDataManager;
class WaitingLineConroller;

/// Watches the run's progress over game time for the end-of-run report and the statistics: the player
/// level at the moment each one is reached, the money customers paid in each minute of game time, and
/// the bath house's figures of every finished minute (TimelineSample), kept across restarts in the
/// save's statistics record. It reads the saved player level, the money ledger, the customers' line
/// waits and the staff posts' workers at the end of every frame; levels the run starts with (a loaded
/// save) are no reached levels, so they are taken as they stand until the stage has started. It only
/// watches: it changes nothing the game plays, draws no random number and stays out of the state hash.
///
/// The figures of a minute are what the frames whose end falls in it saw (the frame that ends past the
/// minute's end still counts in it). They start with the stage: the minutes of this run's game time
/// follow the samples the save held, so that the first minute after a restart starts where the last
/// saved one ended (the unfinished minute a run ends in is not kept). Beyond ten hours of game the
/// oldest samples merge into longer spans (RunTimelineSpans): at most 600 are kept.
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

    /// One look at the player level, the ledger and the figures (the last phase of the frame).
    void LateUpdate() override;

    /// Every level reached in this run, in order (several in one frame share its time).
    const std::vector<Level>& PlayerLevels() const { return m_levels; }
    /// Money customers paid in minute i of game time (from 60 i s to 60 (i + 1) s), up to the minute
    /// of the last look; the last minute may be unfinished. The entries sum to what the ledger has
    /// seen paid so far.
    const std::vector<std::int64_t>& MoneyPerMinute() const { return m_perMinute; }

    /// The figures of every finished minute of the game (across restarts), oldest first; minutes
    /// beyond ten hours of game are merged into longer spans. A facility with nothing in a span (no
    /// wait ended in its line, no use, no income) is left out of the span's list. They are the save
    /// manager's statistics record (empty until the save has loaded).
    const std::vector<TimelineSample>& Samples() const;

    /// Adds "player_levels" ([{"t", "lv"}]), "money_per_minute" (paid by customers) and "timeline"
    /// (Samples(), as StatisticsData::TimelineJson writes them).
    static void ContributeReport(nlohmann::json& report);

  private:
    /// A facility whose figures the samples keep, with what its counts were at the last minute's end.
    struct Watched {
        int facility = 0;
        const WaitingLineConroller* line = nullptr;
        std::int64_t paidSeen = 0;
        int leftSeen = 0;
        FacilitySample span; // the minute being closed
    };

    void CountPaid(double now);
    /// The stage has started with the save loaded: the facilities and posts to watch, the counts the
    /// figures start from, and room for the whole list.
    void StartWatching(const Stage& stage, UserDataManager& data);
    /// Closes every minute that ended by game time `now` into a sample.
    void CloseMinutes(double now, UserDataManager& data);
    /// The staff seconds of the frame just ended.
    void CountStaff(float dt);

    static inline RunTimeline* s_current = nullptr;
    std::vector<Level> m_levels;
    std::vector<std::int64_t> m_perMinute;
    std::int64_t m_paidSeen = 0;
    int m_lv = -1; // the level last seen, -1 before the first look

    UserDataManager* m_data = nullptr; // the save manager of the last look
    bool m_watching = false;
    double m_originS = 0;      // where this run's game time 0 lies on the timeline
    std::int64_t m_minute = 0; // the minute of this run's game time not yet closed
    std::int64_t m_moneySeen = 0;
    int m_servedSeen = 0;
    double m_busyS = 0, m_idleS = 0; // of the minute not yet closed
    std::vector<Watched> m_watched;  // by facility number, ascending
    std::vector<const Facility_AI*> m_posts;
    std::vector<std::vector<FacilitySample>> m_spare; // room for the facility lists of later samples
    std::vector<TimelineSample> m_none;               // Samples() without a save manager
};
