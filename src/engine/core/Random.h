#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

/// The one random source of the game (xoshiro128**), seeded once; the same seed gives the same game.
class Random {
  public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed() { return s_seed; }
    /// Uniform integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    /// Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniform float in [0, 1], both ends included.
    static float Value();
    /// Uniform point inside the unit sphere.
    static Vector3 InsideUnitSphere();
    /// A rotation from three uniform angles in [0, 360).
    static Quaternion Rotation();
    /// Raw 32 bits.
    static std::uint32_t Next();

  private:
    static inline std::uint64_t s_seed = 0;
    static inline std::uint32_t s_state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
};

} // namespace engine
