/*
 * Runs a clock over a play time and hands the curve's value at that point to a virtual Process,
 * which the derived kinds turn into a local position, rotation or scale. Play and PlayReverse set
 * up direction, clock and delay; Update then advances them and decides at the end of a pass
 * whether to stop, turn or repeat.
 */
#include "game/presentation/Tween.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Tween::Awake() {
    if (playAwake)
        Play();
    else
        SetEnabled(false);
}

void Tween::Process(float /*ratio*/) {}

void Tween::HashState(engine::StateHasher& h) const {
    h.Bool(reverse);
    h.Float(curTime, engine::StateHasher::kSeconds);
    h.Float(waitTime, engine::StateHasher::kSeconds);
}

void Tween::Play() {
    SetEnabled(true);
    reverse = false;
    curTime = 0;
    waitTime = startDelay;
    Process(0);
}

void Tween::PlayReverse() {
    SetEnabled(true);
    reverse = true;
    curTime = playTime;
    waitTime = startDelay;
}

void Tween::Stop() {
    Callback done = std::move(callback);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    callback = nullptr;
    SetEnabled(false);
    if (done) done(GetGameObject());
}

void Tween::Update() {
    if (waitTime > 0) {
        // Overrun is not carried into the motion: a 0.05 s delay at 0.02 s frames takes three
        // frames, and the clock first moves on the fourth.
        waitTime -= engine::Time::DeltaTime();
        return;
    }
    curTime += reverse ? -engine::Time::DeltaTime() : engine::Time::DeltaTime();
    // A zero play time ends every pass at once, in its end state.
    const float r = playTime > 0 ? curTime / playTime : (reverse ? 0.0f : 1.0f);
    // Applied before the end check, so the finishing frame still shows: at clock 0.51 of 0.5 s, r
    // is 1.02.
    Process(animationCurve.Evaluate(r));

    if (reverse ? r > 0 : r < 1) return;
    switch (tweenPlayType) {
    case TweenPlayType::Once:
        Stop();
        break;
    case TweenPlayType::PingPong:
        reverse = !reverse;
        // Restarts exactly at the end it turned from, dropping any overshoot.
        curTime = reverse ? playTime : 0;
        break;
    case TweenPlayType::Loop:
        curTime = 0;
        break;
    }
}

void TweenPosition::Process(float ratio) {
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    GetTransform().SetLocalPosition(startPosition + (endPosition - startPosition) * ratio);
}

void TweenRotation::Process(float ratio) {
    GetTransform().SetLocalEulerAngles(startEulerAngle + (endEulerAngle - startEulerAngle) * ratio);
}

void TweenScale::Process(float ratio) {
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    GetTransform().SetLocalScale(startScale + (endScale - startScale) * ratio);
}

void TweenScale::SyncStartScale() {
    startScale = GetTransform().LocalScale();
}

void TweenScale::SyncEndScale() {
    endScale = GetTransform().LocalScale();
}
