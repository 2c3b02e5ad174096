#include "game/queues/CleanInteraction.h"

#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/visual/SpriteRenderer.h"
#include "game/core/VariableManager.h"
#include "game/people/PlayerController.h"
#include "game/people/WorkerController.h"
#include "game/queues/DirtyObject.h"

namespace {

float CleanTime() {
    static const VariableManager defaults;
    VariableManager* v = VariableManager::instance();
    return (v ? *v : defaults).CleanTime;
}

/// How fast `human` cleans: a staff worker at its WorkSpeed, the player (and anyone else) at 1.
float WorkSpeed(const HumanContoller* human) {
    const auto* staff = dynamic_cast<const WorkerController*>(human);
    return staff ? staff->WorkSpeed() : 1.0f;
}

} // namespace

DirtyObject* CleanInteraction::Target() const {
    return dynamic_cast<DirtyObject*>(m_target);
}

bool CleanInteraction::Active() const {
    return m_target != nullptr && Enabled();
}

engine::Transform* CleanInteraction::WorkerTransform() {
    return m_npcTransform ? m_npcTransform : &GetTransform();
}

void CleanInteraction::Initialize(CleanCallback cleanCallback) {
    SetActiveDirty(false, true);
    m_cleanCallback = std::move(cleanCallback);
}

void CleanInteraction::SetActiveDirty(bool active, bool init) {
    SetEnabled(active);
    m_curTime = 0;
    SetGauge();
    GetGameObject().SetActive(active);
    if (DirtyObject* dirt = Target()) dirt->ActiveDirty(active, init);
    if (!active && m_cleanCallback) m_cleanCallback();
}

void CleanInteraction::SetGauge() {
    if (!m_gauge) return;
    const float cleanTime = CleanTime();
    // Degrees of the ring still to clean, on this spot's ring only: the ring material is shared.
    const float arc =
        cleanTime > 0 ? 360.0f - m_curTime * 360.0f / cleanTime : (m_curTime > 0 ? 0.0f : 360.0f);
    m_gaugeBlock.SetFloat("_Arc2", arc);
    m_gauge->SetPropertyBlock(m_gaugeBlock);
}

void CleanInteraction::Update() {
    DwellStep();
    DirtyObject* dirt = Target();
    if (!dirt || !dirt->Working()) return;
    m_curTime += engine::Time::DeltaTime() * WorkSpeed(m_workerHuman);
    SetGauge();
    if (m_curTime > CleanTime()) {
        LeaveWorker();
        SetActiveDirty(false, false);
        // The spot's object is hidden now: no leave will come for the player standing in it.
        if (m_player) UnregisterPlayer();
    }
}

void CleanInteraction::RemapReferences(const engine::CloneMap& map) {
    WorkerSeat::RemapReferences(map);
    m_gauge = map.Remap(m_gauge);
    m_npcTransform = map.Remap(m_npcTransform);
}

void CleanInteraction::HashState(engine::StateHasher& h) const {
    WorkerSeat::HashState(h);
    h.Float(m_curTime, engine::StateHasher::kSeconds);
}
