#pragma once

#include <cstdint>
#include <optional>

#include "game/bot/BotSituation.h"

/// Where the bot goes, chosen every frame from what it sees. The needs, first to last:
///  1. Buy: the cheapest payment zone on offer whose remaining price the money counter covers (ties:
///     the lower facility number); it stands on it until the level is bought.
///  2. Treat: the nearest bed mark where a customer lies and no masseur or scrubber is hired for it;
///     it stands there until the customer gets up.
///  3. Clean: the nearest dirty spot that no hired cleaner looks after; it stands there until clean.
///  4. Collect: the nearest pile with at least `fullPile` bundles, or any pile once the money and every
///     pile together cover the cheapest zone on offer; it walks in and the bundles fly to it.
///  5. Serve: the counter's serving spot while customers wait there and no cashier is hired.
///  6. Collect any pile, the nearest first.
/// Otherwise it stands still where it is.
///
/// Hysteresis: a chosen place is kept until its job is done (the zone bought, the bed, spot or pile
/// empty, the counter's line gone), and only a need higher in the list takes the bot away from it; so
/// the bot never wavers between two places of the same need as distances change. Places it cannot
/// reach are left out. Ties of distance go to the lower key. Pure: no game, no randomness.
class BotGoalChooser {
  public:
    struct Rules {
        /// Bundles from which a pile counts as full.
        int fullPile = 5;
    };

    BotGoalChooser() = default;
    explicit BotGoalChooser(Rules rules) : m_rules(rules) {}

    /// The job to walk to now, or nothing (stand still). Remembers it for the next call.
    std::optional<BotJob> Choose(const BotSituation& situation);
    /// Forgets the job held (the next choice starts afresh).
    void Reset() { m_current.reset(); }

    /// The rank of `job` in the list above (1 to 6), or 0 when it is no need now.
    int Rank(const BotSituation& situation, const BotJob& job) const;

  private:
    /// The best job of `rank`, or nullptr.
    const BotJob* Best(const BotSituation& situation, int rank) const;
    /// The held job is still to be done (its place is still there and not done).
    const BotJob* StillOpen(const BotSituation& situation) const;

    Rules m_rules;
    std::optional<BotJob> m_current;
    int m_currentRank = 0;
};
