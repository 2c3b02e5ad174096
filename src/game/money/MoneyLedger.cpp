#include "game/money/MoneyLedger.h"

#include "engine/core/StateHasher.h"

void MoneyLedger::Paid(std::int64_t amount) {
    if (s_current) s_current->m_paid += amount;
}

void MoneyLedger::Paid(std::int64_t amount, int facilityNo) {
    if (!s_current) return;
    s_current->m_paid += amount;
    for (auto& [no, paid] : s_current->m_paidAt)
        if (no == facilityNo) {
            paid += amount;
            return;
        }
    s_current->m_paidAt.emplace_back(facilityNo, amount);
}

std::int64_t MoneyLedger::PaidAt(int facilityNo) const {
    for (auto [no, paid] : m_paidAt)
        if (no == facilityNo) return paid;
    return 0;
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

void MoneyLedger::Capped(std::int64_t amount) {
    if (s_current) s_current->m_capped += amount;
}

void MoneyLedger::ContributeReport(nlohmann::json& report) {
    const MoneyLedger* ledger = s_current;
    if (!ledger) return; // a scene that keeps no accounts has no key for them
    const std::int64_t start = ledger->m_started || !report.contains("money")
                                   ? ledger->m_startMoney
                                   : report["money"].get<std::int64_t>();
    report["money_ledger"] = {{"start", start},
                              {"paid_by_customers", ledger->m_paid},
                              {"collected", ledger->m_collected},
                              {"spent", ledger->m_spent},
                              {"on_piles_at_start", ledger->m_onPilesAtStart},
                              {"capped", ledger->m_capped}};
}

void MoneyLedger::HashState(engine::StateHasher& h) const {
    h.Int(m_startMoney);
    h.Int(m_paid);
    h.Int(m_collected);
    h.Int(m_spent);
    // Only a launch that found money on the piles has it, so that a new game's state stays as it was.
    if (m_onPilesAtStart != 0) h.Int(m_onPilesAtStart);
    // Not what the cap took: the money and the other accounts (all in the hash) give it.
}
