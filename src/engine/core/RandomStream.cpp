/*
 * Spreads a 64-bit seed over four 32-bit words and derives every kind of draw from Next(). The
 * number of raw draws is part of the result: a float takes one, a rotation three, a sphere point
 * three per try, and an empty integer range none. Changing any of these shifts everything drawn
 * later from the same stream.
 */
#include "engine/core/RandomStream.h"

namespace engine {

namespace {
// Advances `x` in place, so that two calls in a row give different words.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
} // namespace

void RandomStream::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix(x), b = SplitMix(x);
    m_state[0] = static_cast<std::uint32_t>(a);
    m_state[1] = static_cast<std::uint32_t>(a >> 32);
    m_state[2] = static_cast<std::uint32_t>(b);
    m_state[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would stay zero forever, because Next() only shifts, rotates and xors it.
    if ((m_state[0] | m_state[1] | m_state[2] | m_state[3]) == 0) m_state[0] = 1;
}

std::uint32_t RandomStream::Next() {
    std::array<std::uint32_t, 4>& s = m_state;
    std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    // Taken before s[1] changes below; the order of these updates defines the sequence.
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int RandomStream::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Lemire's multiply-shift with rejection: unbiased.
    std::uint64_t m = static_cast<std::uint64_t>(Next()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span. For a span of 6 it is 4, so products whose low word is 0 to 3 are
        // drawn again, which leaves each result equally many raw values.
        std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Next()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return min + static_cast<int>(m >> 32);
}

float RandomStream::Value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float RandomStream::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vector3 RandomStream::InsideUnitSphere() {
    for (;;) {
        // Points in the corners of the cube are thrown away rather than scaled inwards, which
        // would crowd the surface. About half of the tries succeed.
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Quaternion RandomStream::Rotation() {
    float x = Range(0.0f, 360.0f), y = Range(0.0f, 360.0f), z = Range(0.0f, 360.0f);
    return Quaternion::Euler(x, y, z);
}

} // namespace engine
