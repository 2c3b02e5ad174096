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

void MoneyLedger::Capped(std::int64_t amount) {
    if (s_current) s_current->m_capped += amount;
}

void MoneyLedger::ContributeReport(nlohmann::json& report) {
    const MoneyLedger* ledger = s_current;
    if (!ledger) return; // a scene that keeps no accounts has no key for them
    report["money_ledger"] = {{"start", ledger->m_startMoney},
                              {"paid_by_customers", ledger->m_paid},
                              {"collected", ledger->m_collected},
                              {"spent", ledger->m_spent},
                              {"capped", ledger->m_capped}};
}

void MoneyLedger::HashState(engine::StateHasher& h) const {
    h.Int(m_startMoney);
    h.Int(m_paid);
    h.Int(m_collected);
    h.Int(m_spent);
    // Not what the cap took: the money and the other accounts (all in the hash) give it.
}
