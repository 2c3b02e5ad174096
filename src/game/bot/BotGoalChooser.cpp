/*
 * Picks one job per call by trying the ranks from 1 upward and taking the best job of the first
 * rank that has one. The job held from the previous call limits that search to ranks before its
 * own, so it is dropped only when it is done, out of reach or outranked. Rank judges a job from
 * the situation alone, Best settles ties within a rank, and StillOpen finds the held job again in
 * the new list.
 */
#include "game/bot/BotGoalChooser.h"

#include <climits>
#include <tuple>

namespace {

// Choose tries these in numeric order, and 0 is left free to mean no need. kLast must equal the
// highest rank, or Choose would not try that rank when nothing is held.
constexpr int kBuy = 1, kTreat = 2, kClean = 3, kCollect = 4, kServe = 5, kAnyPile = 6, kLast = 6;

// Compares distances on the floor, ignoring height. The square root is left out because only the
// order matters.
float FlatDistance2(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

/// The cheapest remaining price on offer, or INT_MAX when no zone is.
int CheapestZone(const BotSituation& s) {
    int cheapest = INT_MAX;
    for (const BotJob& j : s.jobs)
        if (j.kind == BotJobKind::Buy && j.reachable && j.amount < cheapest) cheapest = j.amount;
    return cheapest;
}

// Summed as long long so that large piles, and the money Rank adds to them, do not overflow an
// int.
long long PileTotal(const BotSituation& s) {
    long long total = 0;
    for (const BotJob& j : s.jobs)
        if (j.kind == BotJobKind::Pile && j.reachable) total += j.amount;
    return total;
}

} // namespace

int BotGoalChooser::Rank(const BotSituation& s, const BotJob& job) const {
    if (!job.reachable) return 0;
    switch (job.kind) {
    case BotJobKind::Buy:
        return job.amount > 0 && job.amount <= s.money ? kBuy : 0;
    case BotJobKind::Treat:
        return job.staffed ? 0 : kTreat;
    case BotJobKind::Clean:
        return job.staffed ? 0 : kClean;
    case BotJobKind::Serve:
        return job.staffed ? 0 : kServe;
    case BotJobKind::Pile: {
        if (job.amount <= 0) return 0;
        if (job.amount >= m_rules.fullPile) return kCollect;
        const int cheapest = CheapestZone(s);
        // With 30 in money and reachable piles of 4 and 3, a zone at 35 is covered by 37, so even
        // the small piles rank kCollect; at 40 they rank kAnyPile.
        if (cheapest != INT_MAX && s.money + PileTotal(s) >= cheapest) return kCollect;
        return kAnyPile;
    }
    }
    return 0;
}

const BotJob* BotGoalChooser::Best(const BotSituation& s, int rank) const {
    const BotJob* best = nullptr;
    for (const BotJob& j : s.jobs) {
        if (Rank(s, j) != rank) continue;
        if (!best) {
            best = &j;
            continue;
        }
        if (rank == kBuy) {
            if (std::tie(j.amount, j.facility, j.key) < std::tie(best->amount, best->facility, best->key))
                best = &j;
        } else {
            const float dj = FlatDistance2(s.player, j.position),
                        db = FlatDistance2(s.player, best->position);
            if (dj < db || (dj == db && j.key < best->key)) best = &j;
        }
    }
    return best;
}

const BotJob* BotGoalChooser::StillOpen(const BotSituation& s) const {
    if (!m_current) return nullptr;
    for (const BotJob& j : s.jobs) {
        if (j.key != m_current->key || j.kind != m_current->kind) continue;
        if (!j.reachable) return nullptr;
        switch (j.kind) {
        case BotJobKind::Buy: // paid on until bought, while there is money to pay with
            return j.amount > 0 && s.money > 0 ? &j : nullptr;
        case BotJobKind::Pile: // walked into until it is empty
            return j.amount > 0 ? &j : nullptr;
        default: // listed while it needs somebody: hired staff takes it over
            return j.staffed ? nullptr : &j;
        }
    }
    return nullptr;
}

std::optional<BotJob> BotGoalChooser::Choose(const BotSituation& s) {
    const BotJob* held = StillOpen(s);
    // Uses the rank from the time of the choice: a pile taken at 6 bundles keeps kCollect while it
    // shrinks below 5, so a kServe job cannot interrupt it. With nothing held, 7 lets the loop
    // cover ranks 1 to 6.
    const int heldRank = held ? m_currentRank : kLast + 1;
    for (int rank = 1; rank < heldRank; ++rank)
        if (const BotJob* best = Best(s, rank)) {
            m_current = *best;
            m_currentRank = rank;
            return m_current;
        }
    if (!held) {
        m_current.reset();
        m_currentRank = 0;
        return std::nullopt;
    }
    m_current = *held; // its place and amount as they are now
    return m_current;
}
