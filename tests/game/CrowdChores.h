#pragma once
// The chores a crowd fixture does for the player and the cleaners, so that a long crowd goes round
// the bath house instead of piling up: no test framework here, the benchmarks include it too.

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/money/MoneyStack.h"
#include "game/money/MoneyStack_Part.h"
#include "game/queues/CleanInteraction.h"
#include "game/stage/Facility_Locker.h"
#include "game/stage/Locker.h"

namespace crowd_chores {

/// Every 600th frame (10 s at 60 frames a second) the player stands in each column of `pile` for one
/// frame, so that its bundles fly off and go round their pool. `frame` counts from 1.
inline void VisitPile(const MoneyStack& pile, engine::Collider& player, std::uint64_t frame) {
    if (frame % 600 >= 2) return;
    for (MoneyStack_Part* column : pile.m_moneyStack_Parts) {
        if (frame % 600 == 0)
            column->OnTriggerEnter(player);
        else
            column->OnTriggerExit(player);
    }
}

/// Cleans every dirty locker of `room` at once (a cleaner's work).
inline void CleanLockers(const Facility_Locker& room) {
    for (const FacilityUpgradeEffect& level : room.UpgradeEffects())
        for (const engine::GameObject* o : level.FacilityObjects)
            if (Locker* locker = o ? o->GetComponent<Locker>() : nullptr)
                if (CleanInteraction* spot = locker->CleanInteraction(); spot && spot->Active())
                    spot->SetActiveDirty(false, false);
}

} // namespace crowd_chores
