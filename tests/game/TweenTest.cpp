/*
 * Runs tweens frame by frame in a small scene and checks the pose, the enabled state and the
 * callback at exact frame counts. A test fills in the tween's fields, begins the scene, starts the
 * tween with Play, PlayReverse or playAwake, then steps the loop. An enabled tween is a running
 * one: it switches itself off when a Once pass ends, while PingPong and Loop stay on. Expected
 * values follow from the frame length of 1/16 s, so a delay of 0.5 s is 8 frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/presentation/Tween.h"

using engine::AnimationCurve;
using engine::Keyframe;
using engine::Vector3;

namespace {

// Frames of 1/16 s keep every clock in these tests exact in floating point.
constexpr float kFrame = 1.0f / 16.0f;

/// A scene with one tweened object; the tween is set up by the test before the scene begins.
template <class T> struct TweenScene {
    // Members are built in this order, and the loop and the tween both need the scene, so it has
    // to come first.
    engine::Scene scene;
    engine::Loop loop{scene, kFrame};
    T* tween = scene.CreateObject("Part")->template AddComponent<T>();

    void Begin() { scene.Begin(); }
    // Steps n frames of kFrame each. The second argument stays 0 because the tweens tested here
    // advance by the frame time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            loop.RunFrame(kFrame, 0);
    }
    Vector3 Position() const { return tween->GetTransform().LocalPosition(); }
};

/// Rises to 0.3 at half time, then to 1: its value at 0.5 differs from the linear 0.5.
AnimationCurve Bent() {
    return AnimationCurve({{0, 0, 0, 0}, {0.5f, 0.3f, 1, 1}, {1, 1, 0, 0}});
}

/// Overshoots to 1.2 at 0.75 and settles at 1.
AnimationCurve Overshoot() {
    return AnimationCurve({{0, 0, 2, 2}, {0.75f, 1.2f, 0, 0}, {1, 1, 0, 0}});
}

// Moves from 0 to 10 along x, so the expected x is ten times the curve's value. Call it before
// Begin, which starts the tween at once when playAwake is set.
void SetUpMove(TweenPosition& t, float delay, float time, TweenPlayType type, AnimationCurve curve) {
    t.startDelay = delay;
    t.playTime = time;
    t.tweenPlayType = type;
    t.animationCurve = std::move(curve);
    t.startPosition = {0, 0, 0};
    t.endPosition = {10, 0, 0};
}

} // namespace

TEST(Tween, OnceWithDelayShowsTheCurveAfterTheDelayAndStopsWithOneCallback) {
    TweenScene<TweenPosition> s;
    SetUpMove(*s.tween, 0.5f, 2.0f, TweenPlayType::Once, Bent());
    s.Begin();
    EXPECT_FALSE(s.tween->Enabled()); // not played on creation
    // Moves the object off the start position, so the check after Play proves that Play itself
    // wrote the pose.
    s.tween->GetTransform().SetLocalPosition({5, 5, 5});

    std::vector<std::string> calls;
    s.tween->SetCallback([&](engine::GameObject& o) { calls.push_back(o.Name()); });
    s.tween->Play();
    EXPECT_EQ(s.Position(), Vector3(0, 0, 0)); // ratio 0 at once

    s.Frames(8); // the delay: nothing moves
    EXPECT_EQ(s.Position(), Vector3(0, 0, 0));
    s.Frames(16); // 1.5 s after Play: half way through the pass
    // The pass is at (1.5 - 0.5) / 2 = 0.5, where the bent curve gives 0.3 and x is 3; a tween
    // that ignored the curve would show 5.
    EXPECT_FLOAT_EQ(s.Position().x, 10 * Bent().Evaluate(0.5f));
    EXPECT_TRUE(s.tween->Enabled());

    s.Frames(15); // 2.4375 s: still running
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(s.tween->Enabled());
    s.Frames(1); // 2.5 s: the pass ends
    EXPECT_EQ(s.Position(), Vector3(10, 0, 0));
    EXPECT_EQ(calls, std::vector<std::string>{"Part"});
    EXPECT_FALSE(s.tween->Enabled());
    // The callback is dropped once it has been called, so a later Play needs a new SetCallback.
    EXPECT_FALSE(s.tween->callback);

    // Extra frames would reveal a second call or a pass that starts again.
    s.Frames(20);
    EXPECT_EQ(calls.size(), 1u);
}

TEST(Tween, PlayAppliesRawZeroAndTheCurveTakesOverAfterTheDelay) {
    TweenScene<TweenPosition> s;
    // A curve that starts at 0.5: Play still shows the start position, not the curve's start.
    SetUpMove(*s.tween, 0.25f, 1.0f, TweenPlayType::Once, AnimationCurve::Linear(0, 0.5f, 1, 1));
    // Has to be set before Begin, which then starts the tween without a call to Play.
    s.tween->playAwake = true;
    s.Begin();
    EXPECT_TRUE(s.tween->Enabled());
    EXPECT_EQ(s.Position(), Vector3(0, 0, 0));
    // Four frames use up the 0.25 s delay exactly. The frame that completes it still shows the raw
    // start, not the 5 that the curve's first value would give.
    s.Frames(4);
    EXPECT_EQ(s.Position(), Vector3(0, 0, 0));
    // The first frame of the pass: the curve gives 0.5 + 0.5 / 16 = 0.53125, so x is 5.3125.
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.Position().x, 10 * (0.5f + 0.5f / 16));

    // Playing again serves the delay again.
    s.tween->Play();
    s.Frames(4);
    EXPECT_EQ(s.Position(), Vector3(0, 0, 0));
}

TEST(Tween, PingPongAndLoopRunWithoutPauseAndServeTheDelayOnlyOnce) {
    struct Case {
        TweenPlayType type;
        std::vector<float> ratios; // per frame after the delay, in eighths
    };
    // A pass of 0.5 s takes 8 frames. PingPong turns at 8 and at 0 without showing either twice;
    // Loop shows the end at 8 and goes on with 1, so the start gets no frame of its own.
    const Case cases[] = {
        {TweenPlayType::PingPong, {1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3}},
        {TweenPlayType::Loop, {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TweenScene<TweenPosition> s;
        SetUpMove(*s.tween, 0.125f, 0.5f, c.type, AnimationCurve::Linear(0, 0, 1, 1));
        // Replaces the 10 from SetUpMove so that x reads directly as eighths of the pass.
        s.tween->endPosition = {8, 0, 0};
        s.Begin();
        s.tween->Play();
        // Two frames make up the 0.125 s delay; it is not served again at a turn or a restart, or
        // the later ratios would lag behind.
        s.Frames(2);
        ASSERT_EQ(s.Position().x, 0);
        for (std::size_t i = 0; i < c.ratios.size(); ++i) {
            s.Frames(1);
            EXPECT_FLOAT_EQ(s.Position().x, c.ratios[i]) << "frame " << i;
        }
        EXPECT_TRUE(s.tween->Enabled());
    }
}

TEST(Tween, PlayReverseWaitsThenRunsBackToTheStart) {
    TweenScene<TweenPosition> s;
    SetUpMove(*s.tween, 0.125f, 0.25f, TweenPlayType::Once, AnimationCurve::Linear(0, 0, 1, 1));
    s.Begin();
    // Unlike Play, PlayReverse leaves the pose alone until its delay is over; this odd position
    // makes that visible.
    s.tween->GetTransform().SetLocalPosition({3, 3, 3});
    int calls = 0;
    s.tween->SetCallback([&](engine::GameObject&) { ++calls; });
    s.tween->PlayReverse();
    EXPECT_TRUE(s.tween->reverse);
    EXPECT_EQ(s.Position(), Vector3(3, 3, 3)); // nothing applied yet
    s.Frames(2);
    EXPECT_EQ(s.Position(), Vector3(3, 3, 3));
    s.Frames(1);
    // The pass takes 4 frames, so the first one leaves 1 - 1/4 of the way: 7.5.
    EXPECT_FLOAT_EQ(s.Position().x, 7.5f);
    s.Frames(3);
    EXPECT_EQ(s.Position(), Vector3(0, 0, 0));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.tween->Enabled());
}

TEST(Tween, OvershootIsClampedForPositionButNotForRotation) {
    TweenScene<TweenPosition> move;
    SetUpMove(*move.tween, 0, 1, TweenPlayType::Once, Overshoot());
    move.Begin();

    TweenScene<TweenRotation> turn;
    // The delay and duration keep their defaults; the last checks need the pass to be over within
    // the 16 frames below.
    turn.tween->animationCurve = Overshoot();
    turn.tween->startEulerAngle = {0, 10, 0};
    turn.tween->endEulerAngle = {0, 60, 0};
    turn.Begin();

    move.tween->Play();
    turn.tween->Play();
    float farthest = 0, mostTurned = 0;
    // Sixteen frames are the move's full second, and the curve's peak at 0.75 falls exactly on
    // frame 12, so the maximum is not missed between frames.
    for (int i = 0; i < 16; ++i) {
        move.Frames(1);
        turn.Frames(1);
        farthest = std::max(farthest, move.Position().x);
        mostTurned = std::max(mostTurned, turn.tween->GetTransform().LocalEulerAngles().y);
    }
    // Without the clamp the peak of 1.2 would carry the object to x = 12.
    EXPECT_FLOAT_EQ(farthest, 10);
    EXPECT_NEAR(mostTurned, 70, 1e-3); // 20 % of the 50 degrees past the end
    EXPECT_NEAR(turn.tween->GetTransform().LocalEulerAngles().y, 60, 1e-3);
    EXPECT_FALSE(move.tween->Enabled());
    EXPECT_FALSE(turn.tween->Enabled());
}

TEST(Tween, ProcessOnADisabledTweenSnapsToTheEndWithoutPlaying) {
    TweenScene<TweenScale> s;
    s.tween->startScale = {0, 0, 0};
    s.tween->endScale = {2, 3, 4};
    s.Begin();
    ASSERT_FALSE(s.tween->Enabled());
    // Process applies a ratio directly and works while the tween is disabled; the frames that
    // follow show that it did not start a pass.
    s.tween->Process(1);
    EXPECT_EQ(s.tween->GetTransform().LocalScale(), Vector3(2, 3, 4));
    s.Frames(10);
    EXPECT_FALSE(s.tween->Enabled());
    EXPECT_EQ(s.tween->GetTransform().LocalScale(), Vector3(2, 3, 4));

    // Authoring aids copy the current scale.
    s.tween->GetTransform().SetLocalScale({5, 5, 5});
    // The scale changes between the two calls, so 5 and 6 show that each call copied the scale of
    // its own moment into its own field.
    s.tween->SyncStartScale();
    s.tween->GetTransform().SetLocalScale({6, 6, 6});
    s.tween->SyncEndScale();
    EXPECT_EQ(s.tween->startScale, Vector3(5, 5, 5));
    EXPECT_EQ(s.tween->endScale, Vector3(6, 6, 6));
}

TEST(Tween, ACallbackThatPlaysAgainKeepsTheTweenRunning) {
    TweenScene<TweenPosition> s;
    SetUpMove(*s.tween, 0, 0.25f, TweenPlayType::Once, AnimationCurve::Linear(0, 0, 1, 1));
    s.Begin();
    int passes = 0;
    Tween* tween = s.tween;
    // A named std::function lets the lambda refer to itself. It captures by reference, so it and
    // the counter must outlive the frames run below.
    std::function<void(engine::GameObject&)> again = [&](engine::GameObject&) {
        if (++passes < 3) {
            // The finished pass has dropped the callback, so it must be set again before playing,
            // or the chain would end after the second pass.
            tween->SetCallback(again);
            tween->Play();
        }
    };
    s.tween->SetCallback(again);
    s.tween->Play();
    // One pass of 0.25 s is 4 frames, so the first callback has just run.
    s.Frames(4);
    EXPECT_EQ(passes, 1);
    // The Play made inside the callback must win over the switch-off at the end of the pass.
    EXPECT_TRUE(s.tween->Enabled());
    s.Frames(20);
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(s.tween->Enabled());
}
