#include "game/money/FlyObject.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/core/VariableManager.h"

void FlyObject::SetFly(engine::Vector3 startPosition, engine::Transform* target, float flyHeight, float time,
                       EndCallback endCallback) {
    SetEnabled(true);
    m_curTime = 0;
    engine::Transform& t = GetTransform();
    t.SetParent(nullptr, true);
    t.SetPosition(startPosition);
    m_targetTransform = target;
    m_startPosition = startPosition;
    m_endCallback = std::move(endCallback);
    m_flyTime = time;
    float targetHeight = target ? target->Position().y : startPosition.y;
    m_flyHeight = std::max(startPosition.y, targetHeight) + flyHeight;
}

void FlyObject::Stop() {
    SetEnabled(false);
    m_targetTransform = nullptr;
    m_endCallback = nullptr;
}

void FlyObject::Update() {
    if (!m_targetTransform) { // nothing to fly to: a bundle placed by hand, or a flight never started
        SetEnabled(false);
        return;
    }
    const VariableManager* vars = VariableManager::instance();
    m_curTime += engine::Time::DeltaTime();
    // A flight of no time lands at once.
    const float r = m_flyTime > 0 ? m_curTime / m_flyTime : 1.0f;
    const float b = std::clamp(r, 0.0f, 1.0f);
    const engine::Vector3 target = m_targetTransform->Position();

    // Up to the apex in the first half, down to the target's current height in the second.
    float c = 0;
    if (vars) c = vars->Parabola.Evaluate(r < 0.5f ? 2 * r : 2 * (1 - r));
    c = std::clamp(c, 0.0f, 1.0f);
    const float base = r < 0.5f ? m_startPosition.y : target.y;
    engine::Transform& t = GetTransform();
    t.SetPosition({m_startPosition.x + b * (target.x - m_startPosition.x), base + (m_flyHeight - base) * c,
                   m_startPosition.z + b * (target.z - m_startPosition.z)});
    const float turn = vars ? vars->Parabola_RotateSpeed : 0;
    t.SetRotation(engine::Quaternion::RotateTowards(t.Rotation(), m_targetTransform->Rotation(), turn));

    if (r < 1) return;
    if (t.Parent() != m_targetTransform) t.SetParent(m_targetTransform, true);
    // Settled once it is close to the target; until then it is pulled onto it frame by frame.
    if (t.LocalPosition().Magnitude() >= 0.1f) return;
    SetEnabled(false);
    m_targetTransform = nullptr;
    // The callback may start a new flight of this bundle: take it out first.
    EndCallback done = std::move(m_endCallback);
    m_endCallback = nullptr;
    if (done) done(GetGameObject());
}

void FlyObject::HashState(engine::StateHasher& h) const {
    h.Bool(Enabled());
    h.Float(m_curTime, engine::StateHasher::kSeconds);
    h.Float(m_flyTime, engine::StateHasher::kSeconds);
    h.Float(m_flyHeight, engine::StateHasher::kLength);
    h.Point(m_startPosition);
}
