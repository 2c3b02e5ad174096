#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

/// One stream of pseudo-random numbers (xoshiro128**): the same seed gives the same draws. The game
/// keeps two of them, the simulation's (Random) and the presentation's (PresentationRng).
class RandomStream {
  public:
    void Seed(std::uint64_t seed);
    /// Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    /// Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    /// Uniform float in [0, 1], both ends included.
    float Value();
    /// Uniform point inside the unit sphere.
    Vector3 InsideUnitSphere();
    /// A rotation from three uniform angles in [0, 360).
    Quaternion Rotation();
    /// Raw 32 bits.
    std::uint32_t Next();
    /// Where the stream stands: two streams with the same state draw the same from now on.
    const std::array<std::uint32_t, 4>& State() const { return m_state; }

  private:
    std::array<std::uint32_t, 4> m_state{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
};

} // namespace engine
