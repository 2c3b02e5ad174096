#include "game/core/RunReport.h"

#include <cstdio>

#include "game/core/StartupList.h"
#include "game/people/CrowdCensus.h"

nlohmann::json RunReport::Collect(std::uint64_t stateHash) {
    nlohmann::json report = nlohmann::json::object();
    for (StartupList::ReportContributor c : StartupList::ReportContributors())
        c(report);
    CrowdCensus::ContributeReport(report); // the crowd at the end: in use, by pose, by journey step
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(stateHash));
    report["state_hash"] = hex;
    return report;
}
