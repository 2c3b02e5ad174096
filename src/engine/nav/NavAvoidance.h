#pragma once

#include <span>

#include "engine/math/Vector.h"

namespace engine {

/// Local steering of one walker among others on the ground plane: picks, among a fan of directions
/// round the one it wants, the velocity that keeps clear of its neighbours longest for the least turn.
/// Nobody is ever pushed: a walker only changes its own velocity.
class NavAvoidance {
  public:
    struct Neighbour {
        Vector2 position;
        Vector2 velocity;
        float radius = 0;
    };

    /// Seconds ahead that count.
    static constexpr float kHorizon = 1.0f;

    /// `desired` is the velocity along the path. Neighbours already overlapping the walker only count
    /// while it moves further into them.
    static Vector2 Choose(Vector2 position, float radius, Vector2 desired,
                          std::span<const Neighbour> neighbours);
    /// Seconds until two circles moving at the relative velocity `v` (of the first) touch; `d` is the
    /// second's centre seen from the first, `r` the sum of radii. Infinity if they never do, 0 if they
    /// overlap and approach.
    static float TimeToCollision(Vector2 d, Vector2 v, float r);
};

} // namespace engine
