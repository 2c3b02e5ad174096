#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"

/// The run's money accounts, for the end-of-run report and the invariant checks: what customers paid
/// (the bundles the counter, the sauna and the beds put out, at their face value), what the player
/// collected (bundles that reached the player), what the player spent (payments into zones) and what
/// the cap took (money stops at 2^31-1; a collection beyond it is kept only up to the cap). One sits
/// among the managers; a scene without one keeps no accounts (the static calls do nothing).
///
/// The money a launch finds on the piles (kept there by the save from the launch before) is counted
/// apart, as on the piles at the start.
///
/// At any moment: start money + collected - spent - capped = money, and on the piles at the start +
/// paid by customers = collected + what lies on the piles now (bundles on their way to the player
/// included).
class MoneyLedger : public engine::Cloneable<MoneyLedger, engine::Behaviour> {
  public:
    /// Customers paid `amount` (bundles made, each worth MoneyPerBundle).
    static void Paid(std::int64_t amount);
    /// Customers paid `amount` at facility `facilityNo` (onto its pile or to the player).
    static void Paid(std::int64_t amount, int facilityNo);
    /// The player collected `amount`.
    static void Collected(std::int64_t amount);
    /// The player spent `amount` at a payment zone.
    static void Spent(std::int64_t amount);
    /// A pile was given back `amount` that the save kept on it.
    static void Restored(std::int64_t amount);
    /// Of what the player collected, `amount` was not kept: the money stood at its cap.
    static void Capped(std::int64_t amount);
    /// The ledger of the current scene, or nullptr.
    static MoneyLedger* Current() { return s_current; }

    std::int64_t PaidByCustomers() const { return m_paid; }
    /// Of PaidByCustomers(), what was paid at facility `facilityNo`; 0 for one that has taken nothing.
    std::int64_t PaidAt(int facilityNo) const;
    std::int64_t CollectedMoney() const { return m_collected; }
    std::int64_t SpentMoney() const { return m_spent; }
    /// What the save kept on the piles and this launch put back on them.
    std::int64_t OnPilesAtStart() const { return m_onPilesAtStart; }
    std::int64_t CappedMoney() const { return m_capped; }
    /// The saved money when the run began (set at the stage start).
    std::int64_t StartMoney() const { return m_startMoney; }
    void SetStartMoney(std::int64_t money) {
        m_startMoney = money;
        m_started = true;
    }

    void Awake() override {
        s_current = this;
        m_paidAt.reserve(kFacilitiesReserved);
    }
    void OnDestroy() override {
        if (s_current == this) s_current = nullptr;
    }
    /// Adds "money_ledger": {"start", "paid_by_customers", "collected", "spent", "on_piles_at_start",
    /// "capped"} (MoneyStack adds "on_piles"). Before the stage has started nothing has moved, so its
    /// start is the report's "money" (the saved money, added before).
    static void ContributeReport(nlohmann::json& report);
    void HashState(engine::StateHasher& hasher) const override;

  private:
    static constexpr std::size_t kFacilitiesReserved = 32;
    static inline MoneyLedger* s_current = nullptr;
    std::int64_t m_paid = 0;
    // facility number → what customers paid there, in the order facilities first took money; it only
    // splits m_paid, so it stays out of the state hash
    std::vector<std::pair<int, std::int64_t>> m_paidAt;
    std::int64_t m_collected = 0;
    std::int64_t m_spent = 0;
    std::int64_t m_capped = 0;
    std::int64_t m_startMoney = 0;
    std::int64_t m_onPilesAtStart = 0;
    bool m_started = false; // the stage start has set the start money
};
