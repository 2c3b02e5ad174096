#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
float Yaw(const Quaternion& q) {
    Vector3 f = q * Vector3::Forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}
} // namespace

TEST(QuaternionBlend, SlerpAndLerpGoTheShortWayAndClamp) {
    Quaternion a = Quaternion::Euler(0, 10, 0);
    Quaternion b = Quaternion::Euler(0, 350, 0); // 20 degrees away, across 0
    EXPECT_NEAR(Yaw(Quaternion::Slerp(a, b, 0.5f)), 0, 1e-3f);
    EXPECT_NEAR(Yaw(Quaternion::Lerp(a, b, 0.5f)), 0, 1e-3f);
    // The same rotation written as -q blends the same way.
    Quaternion nb{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Yaw(Quaternion::Slerp(a, nb, 0.5f)), 0, 1e-3f);
    EXPECT_NEAR(Yaw(Quaternion::Lerp(a, nb, 0.5f)), 0, 1e-3f);
    // Constant speed: a quarter of a 90-degree turn is 22.5 degrees.
    Quaternion c = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Yaw(Quaternion::Slerp(Quaternion::Identity(), c, 0.25f)), 22.5f, 1e-3f);
    // Factors outside [0, 1] are clamped; results are unit length.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, c, 2.0f), c), 0, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Lerp(a, c, -1.0f), a), 0, 1e-2f);
    Quaternion l = Quaternion::Lerp(a, c, 0.3f);
    EXPECT_NEAR(Quaternion::Dot(l, l), 1, 1e-5f);
}

TEST(QuaternionBlend, RotateTowardsStepsByAtMostTheGivenAngle) {
    Quaternion from = Quaternion::Identity();
    Quaternion to = Quaternion::Euler(0, 90, 0);
    Quaternion q = Quaternion::RotateTowards(from, to, 10);
    EXPECT_NEAR(Quaternion::Angle(from, q), 10, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(q, to), 80, 1e-2f);
    // The last step lands exactly on the target and stays there.
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::Euler(0, 85, 0), to, 10), to);
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 10), to);
    // The short way: from 350 to 10 degrees turns through 0.
    EXPECT_NEAR(Yaw(Quaternion::RotateTowards(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 10)),
                0, 1e-2f);
    // Ten steps of 10 degrees cover 90 degrees.
    for (int i = 0; i < 10; ++i)
        from = Quaternion::RotateTowards(from, to, 10);
    EXPECT_EQ(from, to);
}

TEST(VectorSlerp, TurnsAlongTheArcAndBlendsTheLength) {
    ExpectNear(Vector3::Slerp({1, 0, 0}, {0, 0, 1}, 0.5f), Vector3{0.70711f, 0, 0.70711f});
    ExpectNear(Vector3::Slerp({2, 0, 0}, {0, 4, 0}, 0.5f), Vector3{2.12132f, 2.12132f, 0});
    ExpectNear(Vector3::Slerp({1, 0, 0}, {0, 0, 1}, 3.0f), Vector3{0, 0, 1});
    ExpectNear(Vector3::Slerp({1, 0, 0}, {0, 0, 1}, -1.0f), Vector3{1, 0, 0});
    // Opposite directions still turn: the halfway point is square to both, of unit length.
    Vector3 h = Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
    EXPECT_NEAR(h.Magnitude(), 1, 1e-4f);
    EXPECT_NEAR(h.x, 0, 1e-4f);
    // A zero vector blends straight.
    ExpectNear(Vector3::Slerp({0, 0, 0}, {0, 2, 0}, 0.5f), Vector3{0, 1, 0});
}
