#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/InputRecord.h"
#include "engine/math/Vector.h"
#include "engine/nav/NavTypes.h"

namespace engine {
class NavMesh;
}

/// Walks the player to a place with the stick, as a person would: along the navmesh path's corners at
/// full tilt, slower in the last stretch, and lets go on arrival so that the player stands still there.
/// Once arrived it stays let go until the player is pushed farther than `leaveRadius` away.
///
/// The stick's direction is the world direction on the floor: the game walks the player along (x, 0, y)
/// for a stick tilted (x, y), whatever the camera does, so a world step (dx, dz) is the tilt (dx, dz).
class BotWalker {
  public:
    struct Rules {
        float arriveRadius = 0.2f; ///< closer than this it lets go
        float leaveRadius = 0.6f;  ///< arrived, it walks again only beyond this
        float slowRadius = 0.8f;   ///< inside this the tilt falls with the distance
        float minTilt = 0.35f;     ///< the least tilt it walks with
        float stuckSeconds = 3.0f; ///< walking this long without getting 0.3 nearer is being stuck
    };

    BotWalker() = default;
    explicit BotWalker(Rules rules) : m_rules(rules) {}

    /// The stick for a frame of `dt` seconds on the way from `at` to `to` (the place named `target`; a
    /// new name starts a new walk), crossing the tags in `mask`. False, with the stick let go, when no
    /// path leads there.
    bool Steer(const engine::NavMesh& mesh, engine::NavMask mask, std::uint64_t target, engine::Vector3 at,
               engine::Vector3 to, float dt, engine::StickInput& stick);
    /// Lets go and forgets the walk.
    void Stop();

    /// The player stands at the place.
    bool Arrived() const { return m_arrived; }
    /// It has been walking for `stuckSeconds` without coming nearer.
    bool Stuck() const { return m_stuckFor >= m_rules.stuckSeconds; }
    /// The stick tilted (x, y) for a walk along the world direction (dx, dz).
    static engine::Vector2 TiltFor(engine::Vector3 worldStep);

  private:
    Rules m_rules;
    std::uint64_t m_target = 0;
    bool m_walking = false;
    bool m_arrived = false;
    float m_best = 0;     // the least distance left seen in this walk
    float m_stuckFor = 0; // seconds since it last came 0.3 nearer
    std::vector<engine::Vector3> m_corners;
};
