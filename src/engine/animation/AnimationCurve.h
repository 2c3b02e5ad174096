#pragma once

#include <vector>

#include "engine/animation/Keyframe.h"

namespace engine {

/// A value over time made of keys with tangents, evaluated between neighbouring keys as a cubic Hermite
/// spline (the usual curve-editor curve). Outside its keys the curve holds the end values.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1), flat at both ends (smoothstep shape).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// `value` from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    /// The value at time t: 0 without keys, the key's value with one key, the end values outside the
    /// keys, and the Hermite segment between them.
    float Evaluate(float t) const;

    /// Inserts a key in time order (after keys of the same time).
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return m_keys; }
    std::size_t Length() const { return m_keys.size(); }

  private:
    std::vector<Keyframe> m_keys;
};

} // namespace engine
