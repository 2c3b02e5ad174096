#include "game/core/RunReport.h"

#include <cstdio>

#include "game/core/GameSession.h"

namespace {
std::vector<RunReport::Contributor>& Contributors() {
    static std::vector<RunReport::Contributor> list;
    return list;
}
} // namespace

void RunReport::AddContributor(Contributor c) {
    for (Contributor x : Contributors())
        if (x == c) return;
    Contributors().push_back(c);
}

nlohmann::json RunReport::Collect(const GameSession& session) {
    nlohmann::json report = nlohmann::json::object();
    for (Contributor c : Contributors())
        c(report);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(session.StateHash()));
    report["state_hash"] = hex;
    return report;
}
