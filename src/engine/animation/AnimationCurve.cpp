/*
 * Evaluates a curve through time-sorted keys by cubic Hermite interpolation, holding the end
 * values outside the key range. The constructor and AddKey keep the order that the binary search
 * in Evaluate depends on.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>

namespace engine {

namespace {
bool EarlierKey(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}
} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(), EarlierKey);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at one time have no slope; 0 avoids dividing by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
    // A key whose time is already taken goes after the existing ones, as the stable sort would
    // place it.
    auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key, EarlierKey);
    m_keys.insert(at, key);
}

float AnimationCurve::Evaluate(float t) const {
    if (m_keys.empty()) return 0.0f;
    const Keyframe& first = m_keys.front();
    const Keyframe& last = m_keys.back();
    if (!(t > first.time)) return first.value; // also a NaN time
    if (t >= last.time) return last.value;

    // The first key later than t is the right end of the segment; t > first.time so it is not the first.
    auto right = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                                  [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    float dt = k1.time - k0.time; // > 0: k0.time <= t < k1.time
    // Position within the segment, from 0 up to but not including 1.
    float s = (t - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are value per unit of time, so dt scales them to the segment. EaseInOut(0, 0, 1, 1)
    // at 0.25 has zero tangents and gives h01 = 0.15625; Linear(0, 0, 2, 4) at 0.5 gives exactly
    // 1.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

} // namespace engine
