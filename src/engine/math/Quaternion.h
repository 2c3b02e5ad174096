#pragma once

#include "engine/math/Vector.h"

namespace engine {

/// A rotation. Euler angles are in degrees and applied in the order z, x, y (roll, pitch, yaw),
/// so that a yaw turns about the world's up axis last.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler({x, y, z}); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// The rotation whose forward (+z) looks along `forward` with `up` as near to up as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

    Vector3 EulerAngles() const; ///< Degrees, each in [0, 360).
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;

    static float Angle(const Quaternion& a, const Quaternion& b); ///< Degrees between two rotations.
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Normalised blend from `a` to `b` by `t` clamped to [0, 1], the short way round.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    /// Blend at constant angular speed from `a` to `b` by `t` clamped to [0, 1], the short way round.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    /// `from` turned towards `to` by at most `maxDegrees` (the short way); `to` once it is that close.
    /// A negative step turns away, up to the opposite rotation.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
};

} // namespace engine
