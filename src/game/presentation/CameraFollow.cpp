/*
 * Holds the camera at the offset m_distance from a target and flies it to queued places and back
 * to the player. In Lock it follows m_target while m_curTime counts down the stay; once that is
 * below 0 StartNextVisit takes the next entry and switches to Move, which glides there and returns
 * to Lock. m_curTime thus counts up in Move and down in Lock. The stick goes off when a flight
 * starts and on again when the trip back to the player arrives.
 */
#include "game/presentation/CameraFollow.h"

#include <algorithm>
#include <cassert>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "game/ui/UIManager.h"

void CameraFollow::RegistCameraTarget(engine::Transform* target, std::function<void()> arriveCallback) {
    assert(target && "a camera visit needs a target");
    // The move time of 0 is a placeholder: StartNextVisit works it out from where the camera is
    // when the flight begins.
    m_cameraDataList.push_back(CameraData{target, 0, std::move(arriveCallback)});
}

void CameraFollow::SetPlayerTarget(engine::Transform* target) {
    m_player = target;
    // During a Move the target is left alone, because arrival overwrites it.
    if (m_cameraState == CameraState::Lock) m_target = target;
}

void CameraFollow::HashState(engine::StateHasher& h) const {
    h.Enum(m_cameraState);
    h.Float(m_curTime, engine::StateHasher::kSeconds);
    h.Word(m_cameraDataList.size());
}

void CameraFollow::Start() {
    if (engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>();
        camera && camera->HasViewFit()) {
        engine::ViewFitSettings fit = camera->GetViewFit();
        // The camera sits at target + m_distance, so seen from the camera the subject lies at the
        // negated offset: (0, 10, -5) gives (0, -10, 5).
        fit.subject = engine::Vector3{} - m_distance;
        camera->SetViewFit(fit);
    }
}

void CameraFollow::LateUpdate() {
    const float dt = engine::Time::DeltaTime();
    if (m_cameraState == CameraState::Move)
        UpdateMove(dt);
    else
        UpdateLock(dt);
}

void CameraFollow::UpdateMove(float dt) {
    m_curTime += dt;
    const float moveTime = m_curCameraData.MoveTime;
    // The curve takes the elapsed share of the flight: 0.2 s of 0.8 s evaluates it at 0.25. A move
    // time of 0 skips the division and arrives at once.
    const float p =
        moveTime > 0 ? std::clamp(m_moveAnimationCurve.Evaluate(m_curTime / moveTime), 0.0f, 1.0f) : 1.0f;
    // Worked out anew each frame, so a target that moves during the flight is still met.
    const engine::Vector3 end = m_curCameraData.CameraTarget->Position() + m_distance;
    GetTransform().SetPosition(m_prevPosition + (end - m_prevPosition) * p);
    if (m_curTime < moveTime) return;

    m_target = m_curCameraData.CameraTarget;
    m_cameraState = CameraState::Lock;
    m_curTime = m_cameraWaitTime;
    // Taken out first, so it runs once even if it queues more visits.
    std::function<void()> arrived = std::move(m_curCameraData.ArriveCallback);
    m_curCameraData.ArriveCallback = nullptr;
    if (arrived) arrived();
}

void CameraFollow::UpdateLock(float dt) {
    if (m_target) GetTransform().SetPosition(m_target->Position() + m_distance);
    // Testing for 0 or more means that even a wait of 0 spends one frame in Lock before the next
    // flight.
    if (m_curTime >= 0) {
        m_curTime -= dt;
        return;
    }
    // Waiting visits go before the trip home, so several run one after another without passing by
    // the player.
    if (!m_cameraDataList.empty()) {
        StartNextVisit();
    } else if (m_target != m_player && m_player) {
        // The last visit is over: go back to the player, who may walk again on arrival.
        m_cameraDataList.push_back(CameraData{m_player, 0, [] { EnableJoystick(true); }});
    }
    // Otherwise the camera keeps following the player, and the countdown stays below 0 so that the
    // next visit starts at once.
}

// Needs a non-empty queue, which UpdateLock checks.
void CameraFollow::StartNextVisit() {
    m_prevPosition = GetTransform().Position();
    m_curCameraData = std::move(m_cameraDataList.front());
    m_cameraDataList.pop_front();
    const float distance =
        engine::Vector3::Distance(m_prevPosition, m_curCameraData.CameraTarget->Position() + m_distance);
    // With a distance of 30, a speed of 10 and limits of 0.5 and 2, the 3 s flight is cut to 2 s.
    m_curCameraData.MoveTime =
        std::clamp(distance / m_cameraMoveSpeed, m_cameraMoveMinMaxTime.x, m_cameraMoveMinMaxTime.y);
    m_cameraState = CameraState::Move;
    m_curTime = 0;
    EnableJoystick(false);
}

// Has to stay static: the arrival callback made in UpdateLock calls it without capturing the
// camera.
void CameraFollow::EnableJoystick(bool on) {
    if (UIManager* ui = UIManager::instance())
        if (engine::Joystick* joystick = ui->Joystick()) joystick->Enable(on);
}
