#pragma once

// A scripted player for long runs: it reads the scene every frame and walks where the bath house needs
// it, as a person at the stick would.

#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSource.h"
#include "engine/nav/NavSystem.h"
#include "game/money/MoneyStack.h"
#include "game/money/MoneyStack_Part.h"
#include "game/people/PlayerController.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Facility_Locker.h"
#include "game/stage/Locker.h"
#include "game/stage/Pay.h"
#include "game/stage/Stage.h"

namespace long_run {

/// In order of need: the counter's level-1 payment zone, then the locker room's; a locker's cleaning
/// spot while one is shown (it stands there until the spot is clean); every `pileEvery` seconds a walk
/// through the counter's money pile; otherwise the counter's serving spot. It walks along the navmesh
/// (the corners of a path to the target) and lets go of the stick on arrival, so that it stands still.
class ClosedLoopPlayer : public engine::InputSource {
  public:
    explicit ClosedLoopPlayer(engine::Scene& scene, double pileEvery = 60)
        : m_scene(scene), m_pileEvery(pileEvery) {}

    const engine::InputRecord& Next(const engine::FrameClock&) override {
        m_record.Clear();
        const engine::Transform* target = Target();
        Stage* stage = m_scene.FindObjectOfType<Stage>();
        if (!target || !stage || !stage->PlayerController()) return m_record;
        const engine::Vector3 at = stage->PlayerController()->GetTransform().Position();
        engine::Vector3 to = target->Position();
        const auto flat = [](engine::Vector3 v) { return engine::Vector3{v.x, 0, v.z}; };
        const float left = (flat(to) - flat(at)).Magnitude();
        if (m_toPile && left < 0.4f) { // through the pile: on to the next need
            m_toPile = false;
            m_lastPile = engine::Time::GameTime();
        }
        if (left < 0.25f) return m_record; // there: stand still
        if (engine::NavSystem* nav = engine::NavSystem::Find(m_scene)) {
            m_corners.clear();
            nav->Mesh().FindPath(at, to, static_cast<engine::NavMask>(stage->Tag() | 1), &m_corners);
            if (m_corners.size() > 1) to = m_corners[1];
        }
        engine::Vector3 d = flat(to) - flat(at);
        const float length = d.Magnitude();
        if (length < 1e-4f) return m_record;
        m_record.stick.feed = engine::StickFeed::Direct;
        m_record.stick.direction = {d.x / length, d.z / length};
        return m_record;
    }

    /// Where the player is going now, or nullptr.
    const engine::Transform* Target() {
        Stage* stage = m_scene.FindObjectOfType<Stage>();
        if (!stage || !stage->Initialized()) return nullptr;
        auto* counter = dynamic_cast<Facility_Counter*>(stage->GetFacility(FacilityType::Counter));
        auto* room = dynamic_cast<Facility_Locker*>(stage->GetFacility(FacilityType::Locker));
        if (!counter || !room) return nullptr;
        for (Facility* f : {static_cast<Facility*>(counter), static_cast<Facility*>(room)})
            if (f->FacilityLv() == 0 && !f->UpgradeEffects().empty() && f->UpgradeEffects()[0].Pay)
                return &f->UpgradeEffects()[0].Pay->GetTransform();
        // Lockers in the room's own order (levels, then objects), never in the order of their addresses.
        for (const FacilityUpgradeEffect& level : room->UpgradeEffects())
            for (const engine::GameObject* o : level.FacilityObjects) {
                Locker* locker = o ? o->GetComponent<Locker>() : nullptr;
                CleanInteraction* spot = locker ? locker->CleanInteraction() : nullptr;
                if (spot && room->UseCountDictionary().count(locker) && spot->Active())
                    return &spot->GetTransform();
            }
        if (engine::Time::GameTime() - m_lastPile >= m_pileEvery) m_toPile = true;
        if (m_toPile && counter->m_moneyStack && !counter->m_moneyStack->m_moneyStack_Parts.empty())
            return &counter->m_moneyStack->m_moneyStack_Parts[0]->GetTransform();
        return ServeSpot(counter);
    }

  private:
    const engine::Transform* ServeSpot(const Facility_Counter* counter) {
        if (!m_serve) {
            std::vector<WorkerSeat*> seats;
            m_scene.FindObjectsOfType(seats, true);
            for (WorkerSeat* seat : seats)
                if (seat->m_target == counter) m_serve = seat;
        }
        return m_serve ? &m_serve->GetTransform() : nullptr;
    }

    engine::Scene& m_scene;
    double m_pileEvery;
    double m_lastPile = 0;
    bool m_toPile = false;
    WorkerSeat* m_serve = nullptr;
    std::vector<engine::Vector3> m_corners;
    engine::InputRecord m_record;
};

} // namespace long_run
