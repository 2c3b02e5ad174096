#pragma once

#include <array>
#include <cstdint>

#include "engine/core/RandomStream.h"

namespace engine {

/// The presentation's random stream: emoji choice, particles, the phase of bobbing decorations and
/// anything else that only changes how the game looks. Nothing the simulation decides may depend on a
/// draw from here; in exchange, drawing more or less from it never changes the game (its position is
/// left out of the state hash). Random::Seed seeds it; the window draws only from this stream.
class PresentationRng {
  public:
    static void Seed(std::uint64_t seed) { s_stream.Seed(seed); }
    /// Uniform integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive) { return s_stream.Range(min, maxExclusive); }
    /// Uniform float in [min, max], both ends included.
    static float Range(float min, float max) { return s_stream.Range(min, max); }
    /// Uniform float in [0, 1], both ends included.
    static float Value() { return s_stream.Value(); }
    /// Uniform point inside the unit sphere.
    static Vector3 InsideUnitSphere() { return s_stream.InsideUnitSphere(); }
    /// A rotation from three uniform angles in [0, 360).
    static Quaternion Rotation() { return s_stream.Rotation(); }
    /// Raw 32 bits.
    static std::uint32_t Next() { return s_stream.Next(); }
    static const std::array<std::uint32_t, 4>& State() { return s_stream.State(); }

  private:
    static inline RandomStream s_stream;
};

} // namespace engine
