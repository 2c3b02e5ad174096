/*
 * Tallies the NPC manager's in-use customers in one pass, into one array indexed by pose number
 * and one indexed by journey step number. Take builds the tally as a plain value, the Count
 * overloads look up single entries, and the JSON methods put each enum value's text beside its
 * count. ContributeReport runs that whole path for the current scene and writes into the caller's
 * report.
 */
#include "game/people/CrowdCensus.h"

#include <string>

#include "engine/core/Scene.h"
#include "game/core/GameEnumNames.h"
#include "game/people/CustomerController.h"
#include "game/people/NPCManager.h"

namespace {

/// Name to count for every named value of E; a value without a name (none today) by its number.
template <class E, std::size_t N> nlohmann::json CountsJson(const std::array<std::size_t, N>& counts) {
    nlohmann::json out = nlohmann::json::object();
    for (std::size_t i = 0; i < N; ++i)
        out[engine::EnumText(static_cast<E>(i))] = counts[i];
    return out;
}

} // namespace

CrowdCensus CrowdCensus::Take(const NPCManager& npc) {
    CrowdCensus census;
    for (const AIController* ai : npc.InUse(NPCType::Customer)) {
        const auto* customer = dynamic_cast<const CustomerController*>(ai);
        if (!customer) continue;
        ++census.m_inUse;
        const auto pose = static_cast<std::size_t>(customer->HumanState());
        const auto step = static_cast<std::size_t>(customer->CustomerState());
        // A number past the end of the array is left out of it although m_inUse has counted the
        // customer. A negative enum value becomes huge in the unsigned cast, so the same test
        // catches it.
        if (pose < kPoses) ++census.m_poses[pose];
        if (step < kSteps) ++census.m_steps[step];
    }
    return census;
}

std::size_t CrowdCensus::Count(HumanState pose) const {
    const auto i = static_cast<std::size_t>(pose);
    return i < kPoses ? m_poses[i] : 0;
}

std::size_t CrowdCensus::Count(CustomerState step) const {
    const auto i = static_cast<std::size_t>(step);
    return i < kSteps ? m_steps[i] : 0;
}

nlohmann::json CrowdCensus::PosesJson() const {
    return CountsJson<HumanState>(m_poses);
}

nlohmann::json CrowdCensus::StepsJson() const {
    return CountsJson<CustomerState>(m_steps);
}

void CrowdCensus::ContributeReport(nlohmann::json& report) {
    const NPCManager* npc =
        engine::Scene::Current() ? engine::Scene::Current()->FindObjectOfType<NPCManager>() : nullptr;
    const CrowdCensus census = npc ? Take(*npc) : CrowdCensus{};
    report["customers_in_use"] = census.InUse();
    report["customers_by_state"] = census.PosesJson();
    report["customers_by_journey"] = census.StepsJson();
}
