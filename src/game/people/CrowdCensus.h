#pragma once

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>

#include "game/core/GameEnums.h"

class NPCManager;

/// A head count of the customers in use at one moment: how many, how many in each pose (HumanState:
/// walking, idle in a line, changing, in the water, on a seat, ...) and how many at each step of their
/// journey (CustomerState: on the way in, using the facilities, on the way home, ...). It only reads the
/// NPC manager's in-use list: it changes nothing and allocates nothing (but the JSON it writes).
class CrowdCensus {
  public:
    /// One more than the highest HumanState and CustomerState numbers.
    static constexpr std::size_t kPoses = static_cast<std::size_t>(HumanState::HappyWalk03) + 1;
    static constexpr std::size_t kSteps = static_cast<std::size_t>(CustomerState::FootBath) + 1;

    /// Counts the customers in `npc`'s in-use list.
    static CrowdCensus Take(const NPCManager& npc);

    std::size_t InUse() const { return m_inUse; }
    std::size_t Count(HumanState pose) const;
    std::size_t Count(CustomerState step) const;

    /// Pose name to count, every HumanState named (zeros included); the counts add up to InUse().
    nlohmann::json PosesJson() const;
    /// Journey step name to count, every CustomerState named; the counts add up to InUse().
    nlohmann::json StepsJson() const;

    /// Adds "customers_in_use", "customers_by_state" (PosesJson) and "customers_by_journey" (StepsJson)
    /// for the scene's NPC manager (all 0 without one).
    static void ContributeReport(nlohmann::json& report);

  private:
    std::size_t m_inUse = 0;
    std::array<std::size_t, kPoses> m_poses{};
    std::array<std::size_t, kSteps> m_steps{};
};
