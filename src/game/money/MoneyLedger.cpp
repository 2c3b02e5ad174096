#include "game/money/MoneyLedger.h"

#include "engine/core/StateHasher.h"

void MoneyLedger::Paid(std::int64_t amount) {
    if (s_current) s_current->m_paid += amount;
}

void MoneyLedger::Collected(std::int64_t amount) {
    if (s_current) s_current->m_collected += amount;
}

void MoneyLedger::Spent(std::int64_t amount) {
    if (s_current) s_current->m_spent += amount;
}

void MoneyLedger::Restored(std::int64_t amount) {
    if (s_current) s_current->m_onPilesAtStart += amount;
}

void MoneyLedger::ContributeReport(nlohmann::json& report) {
    const MoneyLedger* ledger = s_current;
    if (!ledger) return; // a scene that keeps no accounts has no key for them
    report["money_ledger"] = {{"start", ledger->m_startMoney},
                              {"paid_by_customers", ledger->m_paid},
                              {"collected", ledger->m_collected},
                              {"spent", ledger->m_spent},
                              {"on_piles_at_start", ledger->m_onPilesAtStart}};
}

void MoneyLedger::HashState(engine::StateHasher& h) const {
    h.Int(m_startMoney);
    h.Int(m_paid);
    h.Int(m_collected);
    h.Int(m_spent);
    // Only a launch that found money on the piles has it, so that a new game's state stays as it was.
    if (m_onPilesAtStart != 0) h.Int(m_onPilesAtStart);
}
