/*
 * Reduces each value to bytes that are folded one by one into m_hash, so the order of calls
 * matters as well as the values.
 */
#include "engine/core/StateHasher.h"

#include <cmath>

namespace engine {

void StateHasher::Word(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        // Lowest byte first by shifting, so the host's byte order has no influence.
        m_hash ^= (value >> (i * 8)) & 0xFF;
        m_hash *= 1099511628211ull;
    }
}

void StateHasher::Float(double value, double quantum) {
    if (std::isnan(value)) {
        Word(0x7FF8000000000000ull);
        return;
    }
    constexpr double kLimit = 9.0e18; // within the range of a 64-bit whole number
    double steps = value / quantum;
    // Clamped because llround gives no defined result outside the 64-bit range.
    if (steps > kLimit) steps = kLimit;
    if (steps < -kLimit) steps = -kLimit;
    Int(std::llround(steps));
}

void StateHasher::Text(std::string_view text) {
    Word(text.size());
    for (char c : text) {
        m_hash ^= static_cast<unsigned char>(c);
        m_hash *= 1099511628211ull;
    }
}

void StateHasher::Point(Vector3 value, double quantum) {
    Float(value.x, quantum);
    Float(value.y, quantum);
    Float(value.z, quantum);
}

void StateHasher::Turn(Quaternion q) {
    // A rotation with w = -0.8 and z = 0.6 is mixed as 0.8 and -0.6.
    const float sign = q.w < 0 ? -1.0f : 1.0f;
    Float(sign * q.x, kRatio);
    Float(sign * q.y, kRatio);
    Float(sign * q.z, kRatio);
    Float(sign * q.w, kRatio);
}

} // namespace engine
