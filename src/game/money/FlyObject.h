#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

/// The arc flight of a money bundle: from a start point along a parabola onto a target that may move
/// (a pile's slot, a payment zone), turning towards the target's rotation on the way. At the end the
/// bundle becomes the target's child and the callback runs once. It carries counter money from the
/// customer onto the pile and paid money from the player into a payment zone. Runs only between
/// SetFly and arrival; a reused bundle carries nothing over from an earlier flight.
class FlyObject : public engine::Cloneable<FlyObject, engine::Behaviour> {
  public:
    using EndCallback = std::function<void(engine::GameObject& bundle)>;

    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Money; }

    /// Starts a flight of `time` seconds from `startPosition` to `target`, peaking `flyHeight` above
    /// the higher of its two ends. The bundle leaves its parent and stands at `startPosition`.
    void SetFly(engine::Vector3 startPosition, engine::Transform* target, float flyHeight, float time,
                EndCallback endCallback);
    /// Ends the flight where the bundle is, without its callback (another flight takes the bundle over).
    void Stop();
    /// World height of the apex of the current flight.
    float FlyHeight() const { return m_flyHeight; }
    engine::Transform* Target() const { return m_targetTransform; }

    void Update() override;
    void HashState(engine::StateHasher& hasher) const override;

  private:
    EndCallback m_endCallback;
    float m_curTime = 0;
    float m_flyTime = 0;
    float m_flyHeight = 0;
    engine::Vector3 m_startPosition;
    engine::Transform* m_targetTransform = nullptr;
};
