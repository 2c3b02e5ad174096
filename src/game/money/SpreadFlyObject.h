#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class Transform;
} // namespace engine

class BundleOrigin;

/// The spread flight of a money bundle, the way the player collects money: the bundle bursts up to a
/// random point around a fixed height, spinning and shrinking (0.35 s), waits a random moment (up to
/// 0.5 s), then flies into the player's money target (0.4 s). On arrival it credits `MoneyPerBundle`
/// for each bundle it stands for (one, or more when a full pile folded some into it) to the saved money, lets
/// the money counter count up and goes back to the pool. Runs only between SetSpread and arrival; a reused
/// bundle carries nothing over from an earlier flight. A flight that left a pile counts on it (its origin)
/// until it arrives; the pile is told in the same frame as the money is credited.
class SpreadFlyObject : public engine::Cloneable<SpreadFlyObject, engine::Behaviour> {
  public:
    enum class State : int { Spread = 0, Wait = 1, Get = 2 };
    static constexpr float kSpreadTime = 0.35f;
    static constexpr float kGetTime = 0.4f;
    static constexpr float kMaxWaitTime = 0.5f;

    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Money; }

    // Set in the editor.
    engine::AnimationCurve m_spreadAnimationCurve; // progress of the burst: position, turn and shrink
    engine::AnimationCurve m_getAnimationCurve;    // progress of the flight to the player

    /// Starts a flight to `target` bursting to around world height `spreadHegiht`, within
    /// `spreadRadius` of the point above the start.
    void SetSpread(engine::Transform* target, float spreadHegiht, float spreadRadius);

    /// This flight also carries `bundles` bundles' money that have no object (a full pile's).
    void AddBundles(std::size_t bundles) { m_bundles += bundles; }
    /// Bundles this flight credits on arrival.
    std::size_t Bundles() const { return m_bundles; }
    /// The pile this flight's bundles count on until they arrive (none after SetSpread).
    void SetOrigin(BundleOrigin* origin) { m_origin = origin; }
    BundleOrigin* Origin() const { return m_origin; }

    State FlyState() const { return m_state; }
    engine::Vector3 SpreadPosition() const { return m_spreadPosition; }
    /// The random wait of this flight, drawn by SetSpread.
    float WaitTime() const { return m_waitTime; }
    /// Replaces the drawn wait (before the spread phase ends).
    void SetWaitTime(float seconds) { m_waitTime = seconds; }

    void Update() override;
    void HashState(engine::StateHasher& hasher) const override;

  private:
    void Arrive();

    State m_state = State::Spread;
    engine::Vector3 m_startPosition;
    engine::Quaternion m_startRotation;
    engine::Vector3 m_spreadPosition;
    engine::Quaternion m_spreadRotation;
    engine::Transform* m_target = nullptr;
    float m_curTime = 0;
    float m_maxTime = kSpreadTime;
    float m_waitTime = 0;
    std::size_t m_bundles = 1;
    BundleOrigin* m_origin = nullptr; // not hashed: the pile's count follows from the flights
};
