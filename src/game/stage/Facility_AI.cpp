/*
 * Ties one staff worker to the post's level. Unlock makes sure the worker exists, lets the base do
 * the level-up, then sets the speeds of the level now held. During a purchase the base calls
 * CameraEffect, which aims at the worker and ends in ArriveWorker, where the level's objects
 * appear. These steps share m_worker: it stays null after a failed hire, and the next Unlock tries
 * again.
 */
#include "game/stage/Facility_AI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Transform.h"
#include "game/core/GameEnumNames.h"
#include "game/data/DataManager.h"
#include "game/people/NPCManager.h"
#include "game/people/WorkerController.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/Effect.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/Tween.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/queues/WorkerSeat.h"

engine::Transform* Facility_AI::HomeSpot() {
    return m_watingLineController ? &m_watingLineController->GetTransform() : &GetTransform();
}

void Facility_AI::Unlock(bool init) {
    // Hiring precedes the base call because that call reaches CameraEffect, which would otherwise
    // aim at the home spot of a post with no worker yet. A worker already hired is kept, so later
    // levels change only its speeds.
    if (!m_worker) {
        NPCManager* npc = NPCManager::instance();
        m_worker = npc ? npc->GenerateWorker(m_npcType, HomeSpot()) : nullptr;
        if (m_worker)
            m_worker->Set(this, &m_workerSeats, HomeSpot());
        else
            engine::Log::Error("Facility_AI " + std::to_string(m_facilityNo) + ": no " +
                               engine::EnumText(m_npcType) + " could be hired");
    }
    Facility::Unlock(init);
    // Read after the base call, which raises the level on a purchase: going from 1 to 2 must use
    // row 2.
    const FacilityInfo* row = LevelRow(FacilityLv());
    if (m_worker && row) m_worker->SetSpeed(row->MoveSpeed, row->CleanSpeed);
}

void Facility_AI::CameraEffect() {
    CameraFollow* camera = CameraFollow::instance();
    for (const FacilityUpgradeEffect& e : m_facilityUpgradeEffects) {
        if (e.Lv != FacilityLv()) continue;
        engine::Transform* target = m_worker ? &m_worker->GetTransform() : HomeSpot();
        if (camera)
            camera->RegistCameraTarget(target, [this] { ArriveWorker(); });
        else
            ArriveWorker();
    }
}

void Facility_AI::ArriveWorker() {
    EffectManager* effects = EffectManager::instance();
    // The burst needs both a worker and the effect manager; without it the level's objects still
    // appear.
    if (Effect* burst = m_worker && effects ? effects->GenerateEffect(EffectType::AbilityUp) : nullptr) {
        burst->GetTransform().SetParent(&m_worker->GetTransform());
        // With the worker as parent, a zero local position puts the burst at the worker's own
        // origin and lets it move along.
        burst->GetTransform().SetLocalPosition({});
        burst->Initialize(EffectParameters());
    }
    // The records of the level the post has now.
    for (FacilityUpgradeEffect& e : m_facilityUpgradeEffects) {
        if (e.Lv != FacilityLv()) continue;
        if (e.OpenObject) e.OpenObject->SetActive(true);
        for (Tween* t : e.UnlockTweens)
            if (t) t->Play();
    }
}

bool Facility_AI::CheckInvariants(std::string& what) const {
    const std::string post = "staff post '" + GetGameObject().Name() + "'";
    if (Open() != (m_worker != nullptr)) {
        what = post + (Open() ? " is open but has no worker" : " is locked but has a worker");
        return false;
    }
    if (!m_worker) return true;
    const WorkerController& w = *m_worker;
    if (w.OriginFacility() != this) {
        what = post + ": its worker '" + w.GetGameObject().Name() + "' belongs to another post";
        return false;
    }
    if (w.NPCType() != m_npcType) {
        what = post + ": its worker is a " + engine::EnumText(w.NPCType()) + ", not a " +
               engine::EnumText(m_npcType);
        return false;
    }
    const WorkerSeat* seat = w.CurSeat();
    if (seat && std::find(m_workerSeats.begin(), m_workerSeats.end(), seat) == m_workerSeats.end()) {
        what = post + ": its worker's seat '" + seat->GetGameObject().Name() + "' is not one of the post's";
        return false;
    }
    // A seat that names the worker must be the one it heads for. The reverse is allowed: a worker
    // still walking may have a seat that does not name it yet.
    for (const WorkerSeat* s : m_workerSeats)
        if (s && s->Worker() == &w && s != seat) {
            what = post + ": its worker is seated at '" + s->GetGameObject().Name() + "' but heads for " +
                   (seat ? "'" + seat->GetGameObject().Name() + "'" : "no seat");
            return false;
        }
    const ::HumanState state = w.HumanState();
    const bool working = state == ::HumanState::Counter || state == ::HumanState::Massage ||
                         state == ::HumanState::Bath || state == ::HumanState::Clean;
    // A working state demands more than walking does: the seat must exist and name this worker.
    if (working && (!seat || seat->Worker() != &w)) {
        what = post + ": its worker works (" + engine::EnumText(state) + ") but " +
               (seat ? "its seat '" + seat->GetGameObject().Name() + "' does not name it" : "has no seat");
        return false;
    }
    return true;
}

void Facility_AI::RemapReferences(const engine::CloneMap& map) {
    Facility::RemapReferences(map);
    for (WorkerSeat*& s : m_workerSeats)
        s = map.Remap(s);
    m_worker = map.Remap(m_worker);
}

void Facility_AI::HashState(engine::StateHasher& hasher) const {
    Facility::HashState(hasher);
    hasher.Bool(m_worker != nullptr); // the worker hashes its own state
}
