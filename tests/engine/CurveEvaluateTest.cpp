#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/AnimationCurve.h"

using namespace engine;

namespace {
struct Case {
    float t;
    float want;
};
void ExpectValues(const AnimationCurve& c, std::initializer_list<Case> cases) {
    for (const Case& k : cases)
        EXPECT_NEAR(c.Evaluate(k.t), k.want, 1e-5f) << "at t = " << k.t;
}
} // namespace

TEST(CurveEvaluate, LinearIsAStraightLineClampedOutsideItsKeys) {
    ExpectValues(AnimationCurve::Linear(0, 0, 2, 4),
                 {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 2}, {1.5f, 3}, {2, 4}, {3, 4}});
    // Falling line with a start away from 0.
    ExpectValues(AnimationCurve::Linear(1, 10, 3, 6), {{0, 10}, {2, 8}, {2.5f, 7}, {9, 6}});
}

TEST(CurveEvaluate, EaseInOutIsSmoothstep) {
    // 3s^2 - 2s^3 between the keys.
    ExpectValues(AnimationCurve::EaseInOut(0, 0, 1, 1), {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}});
    ExpectValues(AnimationCurve::EaseInOut(2, 10, 4, 20), {{3, 15}, {2.5f, 11.5625f}});
}

TEST(CurveEvaluate, UsesLeftOutTangentAndRightInTangentScaledBySegmentLength) {
    // Leaving the first key with slope 2, arriving at the second with slope -1, over 2 seconds.
    AnimationCurve c({{0, 0, 0, 2}, {2, 1, -1, 0}});
    // s = 0.5: 0.125*2*2 + 0.5*1 + (-0.125)*2*(-1) = 1.25; s = 0.25: 0.5625 + 0.15625 + 0.09375.
    ExpectValues(c, {{1, 1.25f}, {0.5f, 0.8125f}, {2, 1}});
}

TEST(CurveEvaluate, PicksTheSegmentAroundTheTime) {
    // Keys given out of order are sorted.
    AnimationCurve c({{2, 0, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}});
    ExpectValues(c, {{0.5f, 5}, {1, 10}, {1.5f, 5}, {1.75f, 1.5625f}});
    c.AddKey({3, 4, 0, 0});
    c.AddKey({-1, 2, 0, 0});
    ASSERT_EQ(c.Length(), 5u);
    EXPECT_EQ(c.Keys().front().time, -1);
    ExpectValues(c, {{-5, 2}, {2.5f, 2}, {7, 4}});
}

TEST(CurveEvaluate, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0);
    AnimationCurve one({{5, 7, 1, 1}});
    ExpectValues(one, {{-3, 7}, {5, 7}, {100, 7}});
    ExpectValues(AnimationCurve::Constant(0, 1, 3), {{-1, 3}, {0.4f, 3}, {2, 3}});
    EXPECT_EQ(AnimationCurve::Linear(0, 1, 1, 2).Evaluate(std::numeric_limits<float>::quiet_NaN()), 1);
    // Two keys at the same time: a jump, never a division by zero.
    AnimationCurve jump({{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}});
    EXPECT_TRUE(std::isfinite(jump.Evaluate(1)));
    ExpectValues(jump, {{0.5f, 0.5f}, {1.5f, 5}});
}
