/*
 * Chooses the payment zone that the guide arrow points at. Update turns the current stage's
 * facilities into a flat list of zones, reads the player's position and money, and asks the
 * counter whether one facility must come first. Choose then ranks that list using nothing but its
 * arguments. The result points into the list, so it holds only until the next Update refills it.
 */
#include "game/presentation/GuideTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/data/UserDataManager.h"
#include "game/people/PlayerController.h"
#include "game/stage/Facility.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Pay.h"
#include "game/stage/Stage.h"

namespace {

// Height is left out, and the root is not needed because distances are only compared with each
// other.
float FlatDistanceSquared(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

} // namespace

const GuideTarget::Zone* GuideTarget::Choose(std::span<const Zone> zones, int money, engine::Vector3 from,
                                             int needed) {
    const Zone* best = nullptr;
    float bestDistance = 0;
    // Price is not held against money here. If the needed facility has no zone on offer, the
    // choice falls through to the affordable ones.
    if (needed != 0) {
        for (const Zone& z : zones) {
            if (z.price <= 0 || z.facilityNo != needed) continue;
            const float d = FlatDistanceSquared(z.position, from);
            if (!best || d < bestDistance) {
                best = &z;
                bestDistance = d;
            }
        }
        if (best) return best;
    }
    for (const Zone& z : zones) {
        if (z.price <= 0 || z.price > money) continue;
        const float d = FlatDistanceSquared(z.position, from);
        // With money 100 and zones priced 80, 50 (squared distance 9) and 50 (squared distance 4),
        // the last wins.
        const bool better = !best || z.price < best->price ||
                            (z.price == best->price &&
                             (d < bestDistance || (d == bestDistance && z.facilityNo < best->facilityNo)));
        if (better) {
            best = &z;
            bestDistance = d;
        }
    }
    return best;
}

const GuideTarget::Zone* GuideTarget::Update(const engine::Scene& scene) {
    if (&scene != m_scene) {
        m_scene = &scene;
        m_game = scene.FindObjectOfType<GameManager>();
        m_data = scene.FindObjectOfType<UserDataManager>();
    }
    const Stage* stage = m_game ? m_game->CurrentStage() : nullptr;
    if (!stage || !stage->Initialized() || !m_data || !stage->PlayerController()) return nullptr;
    m_zones.clear();
    for (const Facility* f : stage->m_facilities) {
        if (!f) continue;
        for (const FacilityUpgradeEffect& e : f->UpgradeEffects())
            if (e.Pay && e.Pay->GetGameObject().ActiveInHierarchy())
                m_zones.push_back(
                    {e.Pay, e.Pay->GetTransform().Position(), e.Pay->RemainMoney(), f->FacilityNo()});
    }
    m_from = stage->PlayerController()->GetTransform().Position();
    const auto* counter = dynamic_cast<const Facility_Counter*>(stage->GetFacility(FacilityType::Counter));
    const int needed = counter && counter->CurrentSign() == Facility_Counter::Sign::LockerRoomNotOpen
                           ? static_cast<int>(FacilityType::Locker)
                           : 0;
    const Zone* target = Choose(m_zones, m_data->Money(), m_from, needed);
    // Tested after the choice, so the arrow disappears instead of jumping to the second-best zone.
    if (target && target->pay->Player()) return nullptr; // standing in it, paying
    return target;
}
