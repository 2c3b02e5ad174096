/*
 * Builds, combines, compares and blends rotations held as unit quaternions, with degrees on the
 * outside and radians within. Euler and EulerAngles are a pair and must keep the same axis order,
 * while LookRotation goes through a rotation matrix. The blends first bring both ends to the same
 * side and normalise what they return. RotateTowards measures with Angle and then uses the Slerp
 * that does not clamp, so that a negative step can turn away.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

// fmod keeps the sign, so -90 stays -90 and is then lifted to 270. A tiny negative such as -1e-6
// rounds to exactly 360 when lifted, which the last test turns into 0.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
} // namespace

// The sine and cosine are of half the angle: 90 degrees about y gives roughly (0, 0.707, 0,
// 0.707).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    // Rotate about z first, then x, then y: q = qy * qx * qz.
    Quaternion qx = AngleAxis(d.x, {1, 0, 0});
    Quaternion qy = AngleAxis(d.y, {0, 1, 0});
    Quaternion qz = AngleAxis(d.z, {0, 0, 1});
    return qy * qx * qz;
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion this short has no usable direction, and dividing by its length could give
    // infinities or NaN.
    if (m < 1e-9f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

// The right-hand rotation acts first: (a * b) * v equals a * (b * v). Swapping the factors gives
// another rotation in general.
Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Two cross products replace the full product q * v * inverse(q), which holds only for a unit
// quaternion. For 90 degrees about y and v = (0, 0, 1), t is (1.414, 0, 0) and the result (1, 0,
// 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    Quaternion q = Normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine just past 1, where asin would give NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Beyond about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis and cannot
    // be told apart. Roll is set to 0 and yaw takes the whole turn.
    if (std::fabs(sinX) > 0.9999f) {
        ex = std::asin(sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // With up parallel to forward the cross product vanishes, so world z stands in for up: forward
    // (0, 1, 0) gives r = (-1, 0, 0). If forward lies along z as well, the x axis is used.
    if (r.SqrMagnitude() == 0) r = Vector3::Cross(Vector3{0, 0, 1}, f).Normalized();
    if (r.SqrMagnitude() == 0) r = Vector3{1, 0, 0};
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // In each branch s is four times the component it picks, chosen so that it is not near zero
    // and the divisions stay accurate. For the identity matrix the trace is 3, s is 4 and w is 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q count as one rotation, so the result lies between 0 and
    // 180. The cap at 1 keeps rounding from making acos return NaN.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation: blend towards the one on a's side.
    float s = Dot(a, b) < 0 ? -1.0f : 1.0f;
    Quaternion q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                 a.w + (s * b.w - a.w) * t};
    return q.Normalized();
}

namespace {
/// Slerp without clamping `t`.
Quaternion SlerpUnclamped(const Quaternion& a, Quaternion b, float t) {
    float d = Quaternion::Dot(a, b);
    if (d < 0) {
        d = -d;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    // The limit is a rotation of about 3.6 degrees; closer still, sinTheta would near zero and
    // spoil the weights.
    if (d > 0.9995f) { // nearly the same: the straight blend is exact enough and stays finite
        Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return q.Normalized();
    }
    float theta = std::acos(std::min(d, 1.0f));
    float sinTheta = std::sin(theta);
    // At t = 0 the weights are 1 and 0. With theta at 60 degrees and t = 0.5, both are 0.577.
    float wa = std::sin((1 - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    return q.Normalized();
}
} // namespace

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // The second test keeps the division below from a near-zero angle. For rotations 90 degrees
    // apart, a step of 30 gives t = 1/3 and a step of -30 gives -1/3.
    if (angle <= maxDegrees || angle < 1e-3f) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

} // namespace engine
