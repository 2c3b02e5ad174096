/*
 * Gives plain value types for vectors in two and three dimensions and for a colour, with
 * arithmetic done part by part. The compound operators go through the plain ones, so each rule is
 * written once. Normalized and Slerp guard against lengths near zero, but operator/ does not: a
 * zero divisor gives infinities or NaN.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Parts are compared exactly, so results that differ only by rounding are unequal.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    /// This vector with its length clamped to `maxLength`.
    Vector2 ClampedTo(float maxLength) const {
        // (3, 4) clamped to 1 has length 5 and is scaled by 0.2 to (0.6, 0.8). The test for m > 0
        // prevents a division by zero when maxLength is negative.
        float m = Magnitude();
        return m > maxLength && m > 0 ? *this * (maxLength / m) : *this;
    }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        // A vector of length 1e-5 or less becomes zero rather than a direction made of rounding
        // noise. Quaternion::LookRotation tests for that zero to choose its fallbacks.
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping a and b flips the sign: Up with Forward gives Right. Parallel
    // vectors give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // t is not clamped here, so values outside 0 to 1 run past the ends.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    /// Turns `a` into `b` along the arc between their directions by `t` clamped to [0, 1], the length
    /// going from |a| to |b| along the way. Opposite directions turn about an axis square to `a`.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
};

inline Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    float la = a.Magnitude(), lb = b.Magnitude();
    // A vector this short has no direction to turn from, so the two are blended straight.
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    Vector3 ua = a / la, ub = b / lb;
    float d = Dot(ua, ub);
    // Rounding can take the dot product of two unit vectors just outside the range acos accepts.
    d = d < -1 ? -1 : (d > 1 ? 1 : d);
    float theta = std::acos(d);
    float length = la + (lb - la) * t;
    // Directions this close give too short a cross product for an axis. A straight blend, brought
    // back to unit length, is near enough.
    if (theta < 1e-4f) return Lerp(ua, ub, t).Normalized() * length;
    // The axis of the turn; for opposite directions any axis square to `a` will do.
    Vector3 axis = Cross(ua, ub);
    // Nearly equal directions have returned above, so a vanishing product here means opposite
    // ones. If ua itself lies along x, the first choice vanishes too and y is taken.
    if (axis.SqrMagnitude() < 1e-12f) {
        axis = Cross(ua, Vector3{1, 0, 0});
        if (axis.SqrMagnitude() < 1e-6f) axis = Cross(ua, Vector3{0, 1, 0});
    }
    axis = axis.Normalized();
    // Rodrigues: ua turned about `axis` by t * theta.
    float angle = theta * t, c = std::cos(angle), s = std::sin(angle);
    // From (2, 0, 0) to (0, 0, 4) at t = 0.5, the angle is 45 degrees and the length 3, giving
    // about (2.12, 0, 2.12).
    Vector3 turned = ua * c + Cross(axis, ua) * s + axis * (Dot(axis, ua) * (1 - c));
    return turned * length;
}

inline constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// Parts start at 1, unlike those of the vectors, which start at 0.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

} // namespace engine
