/*
 * Turns a place to reach into a stick tilt for one frame. Steer measures the flat distance left,
 * lets go on arrival, and otherwise tilts towards the next corner of a fresh navmesh path. It also
 * keeps the progress that Stuck() reads, which a new target or Stop() starts afresh.
 */
#include "game/bot/BotWalker.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMesh.h"

namespace {

engine::Vector3 Flat(engine::Vector3 v) {
    return {v.x, 0, v.z};
}

} // namespace

engine::Vector2 BotWalker::TiltFor(engine::Vector3 worldStep) {
    const float length = std::sqrt(worldStep.x * worldStep.x + worldStep.z * worldStep.z);
    // A step of almost no length has no direction, and dividing by it could give NaN.
    if (length < 1e-6f) return {};
    return {worldStep.x / length, worldStep.z / length};
}

void BotWalker::Stop() {
    m_walking = false;
    m_arrived = false;
    m_stuckFor = 0;
}

bool BotWalker::Steer(const engine::NavMesh& mesh, engine::NavMask mask, std::uint64_t target,
                      engine::Vector3 at, engine::Vector3 to, float dt, engine::StickInput& stick) {
    stick = {};
    if (!m_walking || target != m_target) {
        m_walking = true;
        m_arrived = false;
        m_target = target;
        // Far above a real distance, so the first walking frame counts as progress and sets the
        // true value.
        m_best = 1e30f;
        m_stuckFor = 0;
    }
    const float left = (Flat(to) - Flat(at)).Magnitude();
    // With radii 0.2 and 0.6, a player pushed to 0.4 after arriving stays put, while one at 0.4 on
    // the way in walks on.
    if (left < m_rules.arriveRadius || (m_arrived && left < m_rules.leaveRadius)) {
        m_arrived = true;
        m_stuckFor = 0;
        return true;
    }
    m_arrived = false;

    m_corners.clear();
    engine::Vector3 next = to;
    const engine::NavPathStatus status = mesh.FindPath(at, to, mask, &m_corners);
    if (status == engine::NavPathStatus::Complete) {
        // The first corner that is not where the player already stands.
        for (std::size_t i = 1; i < m_corners.size(); ++i) {
            next = m_corners[i];
            if ((Flat(next) - Flat(at)).Magnitude() > 0.05f) break;
        }
    } else if (status != engine::NavPathStatus::NoStart) {
        return false; // nowhere to stand there, or cut off
    }                 // off the floor at the start (pushed onto an edge): straight towards the place

    // Small gains do not reset the clock, so pacing to and fro still adds up to being stuck.
    if (left < m_best - 0.3f) {
        m_best = left;
        m_stuckFor = 0;
    } else {
        m_stuckFor += dt;
    }
    const engine::Vector2 tilt = TiltFor(Flat(next) - Flat(at));
    // At 0.4 left and slowRadius 0.8 the strength is 0.5; at 0.24 the ratio 0.3 is raised to
    // minTilt, 0.35.
    const float strength = std::clamp(left / m_rules.slowRadius, m_rules.minTilt, 1.0f);
    stick.feed = engine::StickFeed::Direct;
    stick.direction = {tilt.x * strength, tilt.y * strength};
    return true;
}
