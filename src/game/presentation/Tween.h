#pragma once

#include <functional>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
}

/// How a tween carries on after one pass.
enum class TweenPlayType : int { Once = 0, PingPong = 1, Loop = 2 };

/// A small self-running motion: drives a value of its object from a start to an end over `playTime`,
/// shaped by `animationCurve`, once, back and forth, or in a loop. The base applies nothing; the kinds
/// below move, turn or scale the object. Facilities play them when the camera shows a new part, and
/// call `Process(1)` to snap a part that is already open into place.
///
/// A tween that does not play on creation is disabled until `Play` or `PlayReverse`. Every frame while
/// enabled: the start delay counts down first (that frame does nothing else), then the clock moves by
/// the frame time and the curve's value at clock / `playTime` goes to `Process`. At the end of a pass a
/// `Once` tween stops, a `PingPong` turns round, a `Loop` starts over in the same direction. The delay
/// is served once per play, not between passes.
class Tween : public engine::Cloneable<Tween, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Presentation; }
    using Callback = std::function<void(engine::GameObject&)>;

    // Set in the editor.
    bool playAwake = false;
    float startDelay = 0; // s, before the motion starts, on every play
    float playTime = 1;   // s, one pass
    TweenPlayType tweenPlayType = TweenPlayType::Once;
    engine::AnimationCurve animationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

    // State of the running play.
    bool reverse = false; // running backwards
    float curTime = 0;    // s, pass clock
    float waitTime = 0;   // s, delay left
    Callback callback;    // called when a Once tween stops, then forgotten

    /// Creation of the object: plays at once with `playAwake`, otherwise disables the tween.
    void Awake() override;
    /// Applies a ratio to the object (0 the start, 1 the end). Nothing in the base.
    virtual void Process(float ratio);

    /// Enables the tween and starts forwards from the beginning; ratio 0 is applied at once.
    void Play();
    /// Enables the tween and starts backwards from the end; nothing is applied until the first frame
    /// after the delay.
    void PlayReverse();
    /// Finishes now: disables the tween, then calls the callback (if any) with this object and forgets
    /// it. The callback is taken out first, so one that plays the tween again or sets a new callback
    /// keeps what it did.
    void Stop();
    void SetCallback(Callback action) { callback = std::move(action); }

    /// The running play: direction, pass clock and delay left.
    void HashState(engine::StateHasher& hasher) const override;
    void Update() override;
};

/// Moves the object's local position from `startPosition` to `endPosition`; the ratio is clamped to
/// [0, 1], so an overshooting curve stops at the end.
class TweenPosition : public engine::Cloneable<TweenPosition, Tween> {
  public:
    engine::Vector3 startPosition;
    engine::Vector3 endPosition;

    void Process(float ratio) override;
};

/// Turns the object's local rotation angles (degrees) from `startEulerAngle` to `endEulerAngle`. Not
/// clamped: an overshooting curve turns the object past its end angles.
class TweenRotation : public engine::Cloneable<TweenRotation, Tween> {
  public:
    engine::Vector3 startEulerAngle;
    engine::Vector3 endEulerAngle;

    void Process(float ratio) override;
};

/// Scales the object's local scale from `startScale` to `endScale`; the ratio is clamped to [0, 1].
class TweenScale : public engine::Cloneable<TweenScale, Tween> {
  public:
    engine::Vector3 startScale = engine::Vector3::One();
    engine::Vector3 endScale = engine::Vector3::One();

    void Process(float ratio) override;
    /// Authoring aids: copy the object's current local scale into the start or the end.
    void SyncStartScale();
    void SyncEndScale();
};
