#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/people/CustomerHandle.h"

class CustomerController;
class NPCManager;
class WaitingLine;
class WaitingLineConroller;

/// Watches the customers' journeys for the end-of-run report, from what the scene holds at the end of
/// every frame: how many were served (they left after changing back at the lockers: seen in a state
/// past the first change, then returned from Exit), how many were stuck (a journey longer than
/// kStuckSeconds, finished or still going at the end) and the longest wait in one line (from holding a
/// slot of a facility's line until its CurrentWaitLine leaves that line) and the longest journey (from
/// the customer's arrival until it went back to the pool, or until now). It only watches: it changes
/// nothing, draws no random number and stays out of the state hash. One sits beside the session's
/// scene; after warm-up a frame allocates nothing.
class CustomerStats : public engine::Cloneable<CustomerStats, engine::Behaviour> {
  public:
    static constexpr double kStuckSeconds = 600.0;

    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Saving; }
    bool IsPresentation() const override { return true; }

    void Awake() override { s_current = this; }
    void OnDestroy() override {
        if (s_current == this) s_current = nullptr;
    }
    static CustomerStats* Current() { return s_current; }

    /// One look at the scene (the last phase of the frame).
    void LateUpdate() override;

    int Served() const { return m_served; }
    /// Journeys over kStuckSeconds: finished ones, and those still going at game time `now`.
    int Stuck(double now) const;
    /// The longest wait in one line so far, counting waits still going at `now`.
    double LongestWait(double now) const;

    /// The longest journey so far, arrival to leaving, counting journeys still going at `now`.
    double WorstJourney(double now) const;

    /// The lines watched, one per waiting-line layout of the scene (listed once the first slots are
    /// laid), in the scene's order; a line's index stays the same for the rest of the game.
    std::size_t LineCount() const { return m_lineFigures.size(); }
    const WaitingLineConroller* LineController(std::size_t line) const { return m_controllers[line]; }
    /// Customers who left line `line` for what comes next so far: their slot was one of the line's
    /// (held, or walked to) and is now none of its slots (the facility took them in, or they went on
    /// to the next line); not those whose journey ended in it.
    int LeftLine(std::size_t line) const { return m_lineFigures[line].left; }
    /// The longest wait in line `line` that ended since the last call (0 when none ended), for the
    /// figures of one span of game time; the next span starts from nothing.
    double TakeLongestEndedWait(std::size_t line) {
        const double longest = m_lineFigures[line].longestEnded;
        m_lineFigures[line].longestEnded = 0;
        return longest;
    }

    /// Adds "customers_spawned", "customers_served", "customers_stuck", "longest_wait_s" and
    /// "worst_journey_s".
    static void ContributeReport(nlohmann::json& report);

  private:
    struct Journey {
        CustomerHandle handle; // the pool turn watched; stale once the customer went back
        double start = 0;
        int line = -1; // the facility line the customer waits in, or -1
        double lineSince = 0;
        bool changed = false; // seen past its first change
        bool exiting = false; // last seen in Exit after changing
        bool live = false;
        // The slot last seen and its line (LineOf, as the lines were listed at m_linesListed): a
        // customer keeps its slot for many frames.
        const WaitingLine* seenSlot = nullptr;
        int seenLine = -1;
        unsigned seenListing = 0;
    };

    void BuildLines();
    int LineOf(const WaitingLine* slot) const;
    struct LineFigures {
        int left = 0;
        double longestEnded = 0;
    };

    void EndWait(Journey& j, double now);
    void EndJourney(Journey& j, double now);
    void Observe(CustomerController& c, Journey& j, double now);

    static inline CustomerStats* s_current = nullptr;
    NPCManager* m_npc = nullptr;
    std::vector<WaitingLineConroller*> m_controllers;
    std::vector<LineFigures> m_lineFigures;                   // by line, as m_controllers
    std::vector<std::pair<const WaitingLine*, int>> m_lineOf; // sorted by slot
    unsigned m_linesListed = 0;                               // BuildLines calls so far
    std::unordered_map<const CustomerController*, std::size_t> m_index;
    std::vector<Journey> m_journeys;
    int m_served = 0;
    int m_stuckFinished = 0;
    double m_longestWait = 0;
    double m_worstJourney = 0;
};
