#pragma once

#include <deque>
#include <functional>

#include "engine/animation/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "game/core/CameraData.h"
#include "game/core/SceneSingleton.h"

namespace engine {
class Transform;
}

/// The game camera's placement. Normally it sits at `m_distance` from the player. Openers (a facility
/// unlocked or upgraded, staff hired) queue camera visits: the camera glides to each new thing in
/// turn, holds there, runs the opener's arrival callback, and after the last one glides back to the
/// player. The joystick is off from the first glide until the camera is back, so the player cannot
/// walk meanwhile. Only the position moves; the rotation is never touched.
///
/// Runs late in the frame, after every character has moved.
class CameraFollow : public engine::Cloneable<CameraFollow, SceneSingleton<CameraFollow>> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Presentation; }
    enum class CameraState : int { Lock = 0, Move = 1 };

    // Set in the editor.
    engine::AnimationCurve m_moveAnimationCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Vector3 m_distance{0, 12, -10};             // offset of the camera from what it follows
    float m_cameraMoveSpeed = 20;                       // world units per second, sizes a glide
    engine::Vector2 m_cameraMoveMinMaxTime{0.5f, 1.0f}; // (shortest, longest) glide in s
    float m_cameraWaitTime = 1.0f;                      // s of hold after each arrival

    /// Queues a visit to `target` (must not be null); `arriveCallback` may be empty. Never interrupts
    /// a glide or a hold: the visit waits its turn.
    void RegistCameraTarget(engine::Transform* target, std::function<void()> arriveCallback);
    /// Records the player; while the camera is not gliding it follows the player from now on.
    void SetPlayerTarget(engine::Transform* target);

    /// Tells the camera's view fit, if it has one, where the followed thing is from the camera, so
    /// that the floor around the player is what stays in view on any screen (presentation only).
    void Start() override;
    void LateUpdate() override;
    /// Glide or hold, its clock and the visits waiting: they decide when the player may walk.
    void HashState(engine::StateHasher& hasher) const override;

    CameraState State() const { return m_cameraState; }
    /// The visit being served (its MoveTime is filled in when its glide starts).
    const CameraData& CurrentCameraData() const { return m_curCameraData; }
    std::size_t QueuedCount() const { return m_cameraDataList.size(); }
    engine::Transform* Target() const { return m_target; }

  private:
    void UpdateMove(float deltaTime);
    void UpdateLock(float deltaTime);
    void StartNextVisit();
    /// Switches the player's joystick on or off.
    static void EnableJoystick(bool on);

    float m_curTime = 0; // glide clock in Move, hold countdown in Lock
    engine::Transform* m_target = nullptr;
    engine::Vector3 m_prevPosition;
    CameraData m_curCameraData;
    CameraState m_cameraState = CameraState::Lock;
    std::deque<CameraData> m_cameraDataList;
    engine::Transform* m_player = nullptr;
};
