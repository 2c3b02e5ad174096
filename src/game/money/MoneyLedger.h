#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"

/// The run's money accounts, for the end-of-run report and the invariant checks: what customers paid
/// (the bundles the counter, the sauna and the beds put out, at their face value), what the player
/// collected (bundles that reached the player) and what the player spent (payments into zones). One
/// sits among the managers; a scene without one keeps no accounts (the static calls do nothing).
///
/// The money a launch finds on the piles (kept there by the save from the launch before) is counted
/// apart, as on the piles at the start.
///
/// At any moment: start money + collected - spent = money, and on the piles at the start + paid by
/// customers = collected + what lies on the piles now (bundles on their way to the player included).
class MoneyLedger : public engine::Cloneable<MoneyLedger, engine::Behaviour> {
  public:
    /// Customers paid `amount` (bundles made, each worth MoneyPerBundle).
    static void Paid(std::int64_t amount);
    /// The player collected `amount`.
    static void Collected(std::int64_t amount);
    /// The player spent `amount` at a payment zone.
    static void Spent(std::int64_t amount);
    /// A pile was given back `amount` that the save kept on it.
    static void Restored(std::int64_t amount);
    /// The ledger of the current scene, or nullptr.
    static MoneyLedger* Current() { return s_current; }

    std::int64_t PaidByCustomers() const { return m_paid; }
    std::int64_t CollectedMoney() const { return m_collected; }
    std::int64_t SpentMoney() const { return m_spent; }
    /// What the save kept on the piles and this launch put back on them.
    std::int64_t OnPilesAtStart() const { return m_onPilesAtStart; }
    /// The saved money when the run began (set at the stage start).
    std::int64_t StartMoney() const { return m_startMoney; }
    void SetStartMoney(std::int64_t money) { m_startMoney = money; }

    void Awake() override { s_current = this; }
    void OnDestroy() override {
        if (s_current == this) s_current = nullptr;
    }
    /// Adds "money_ledger": {"start", "paid_by_customers", "collected", "spent", "on_piles_at_start"}
    /// (MoneyStack adds "on_piles").
    static void ContributeReport(nlohmann::json& report);
    void HashState(engine::StateHasher& hasher) const override;

  private:
    static inline MoneyLedger* s_current = nullptr;
    std::int64_t m_paid = 0;
    std::int64_t m_collected = 0;
    std::int64_t m_spent = 0;
    std::int64_t m_startMoney = 0;
    std::int64_t m_onPilesAtStart = 0;
};
