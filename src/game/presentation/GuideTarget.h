#pragma once

#include <span>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {
class Scene;
}
class GameManager;
class Pay;
class UserDataManager;

/// Where the guide arrow at the player's feet points: the cheapest payment zone the player can pay
/// off now, money counter ≥ the price still owed on it. Only zones on offer count (shown: their level's
/// conditions hold and the level before is bought). Among zones of the same price the nearest to the
/// player wins, then the lower facility number. No target when nothing is affordable, and none while
/// the player stands in the chosen zone (the money is already flying in).
///
/// One zone is needed before any other: while the counter holds its customers because the locker room
/// is not bought (its padlock sign), the arrow points at the locker room's zone whatever it costs (a
/// zone takes the money step by step, and its label says what is owed).
class GuideTarget {
  public:
    struct Zone {
        const Pay* pay = nullptr;
        engine::Vector3 position;
        int price = 0; ///< what is still owed on the zone
        int facilityNo = 0;
    };

    /// The zone the arrow points at among `zones`, for a player at `from` with `money`: the nearest
    /// zone of facility `needed` (0: none is needed) if one is on offer, else the cheapest affordable
    /// one; nullptr when there is none.
    static const Zone* Choose(std::span<const Zone> zones, int money, engine::Vector3 from, int needed = 0);

    /// The target in `scene` now (its stage, its player, the saved money); nullptr for no arrow. Keeps
    /// its list from frame to frame.
    const Zone* Update(const engine::Scene& scene);
    /// The player's position at the last Update that found a target.
    engine::Vector3 From() const { return m_from; }

  private:
    const engine::Scene* m_scene = nullptr;
    GameManager* m_game = nullptr;
    UserDataManager* m_data = nullptr;
    std::vector<Zone> m_zones;
    engine::Vector3 m_from;
};
