#pragma once

#include <array>
#include <cstdint>

#include "engine/core/RandomStream.h"

namespace engine {

/// The simulation's random stream: everything that decides what happens in the game (which customer
/// comes, where someone walks) draws from here, and only that. Looks that change nothing else (emoji
/// choice, particles, the bobbing of decorations, anything only the window does) draw from
/// PresentationRng instead, so that a cosmetic change never changes what customers do.
///
/// Seeding it also seeds the presentation stream from two draws of this one, so the same seed gives
/// the same two streams in a window and in a headless run.
class Random {
  public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed() { return s_seed; }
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
    /// Where the stream stands (part of the game's state hash).
    static const std::array<std::uint32_t, 4>& State() { return s_stream.State(); }

  private:
    static inline std::uint64_t s_seed = 0;
    static inline RandomStream s_stream;
};

} // namespace engine
