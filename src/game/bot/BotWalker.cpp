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
    if (length < 1e-6f) return {};
    return {worldStep.x / length, worldStep.z / length};
}

void BotWalker::Stop() {
    m_walking = false;
    m_arrived = false;
    m_stuckFor = 0;
}

engine::Vector3 BotWalker::OffCorner(std::size_t i, float offset) const {
    if (i + 1 >= m_corners.size() || offset <= 0) return m_corners[i];
    const engine::Vector3 in = (Flat(m_corners[i]) - Flat(m_corners[i - 1])).Normalized();
    const engine::Vector3 away = in - (Flat(m_corners[i + 1]) - Flat(m_corners[i])).Normalized();
    if (away.Magnitude() < 1e-3f) return m_corners[i]; // hardly a bend
    return m_corners[i] + away.Normalized() * offset;
}

engine::Vector3 BotWalker::Aim(const engine::NavMesh& mesh, engine::NavMask mask, engine::Vector3 at) const {
    // Corners lie on the floor's edge, beside the wall the path bends round, where a walk towards one
    // may grind along the wall without getting there. So it aims a little off the next corner, away
    // from the bend, and counts a corner passed once it is within reach. Each aim is felt first, as
    // the player's own step would go along the floor: the first that gets it on is taken.
    if (m_corners.size() < 2) return m_corners.empty() ? at : m_corners.back();
    std::size_t i = 1;
    while (i + 1 < m_corners.size() && (Flat(m_corners[i]) - Flat(at)).Magnitude() < m_rules.cornerReach)
        ++i;
    const auto steps = [&](engine::Vector3 aim) {
        const engine::Vector2 d = TiltFor(aim - at);
        const engine::Vector3 step{at.x + d.x * 0.15f, at.y, at.z + d.y * 0.15f};
        const engine::Vector3 moved = Flat(mesh.MoveAlongSurface(at, step, mask)) - Flat(at);
        return moved.x * d.x + moved.z * d.y >= 0.08f;
    };
    for (std::size_t k = i; k < std::min(m_corners.size(), i + 3); ++k)
        for (float offset : {m_rules.cornerOffset, m_rules.cornerOffset * 0.5f, 0.0f})
            if (const engine::Vector3 aim = OffCorner(k, offset); steps(aim)) return aim;
    return OffCorner(i, m_rules.cornerOffset);
}

bool BotWalker::Steer(const engine::NavMesh& mesh, engine::NavMask mask, std::uint64_t target,
                      engine::Vector3 at, engine::Vector3 to, float dt, engine::StickInput& stick) {
    stick = {};
    if (!m_walking || target != m_target) {
        m_walking = true;
        m_arrived = false;
        m_target = target;
        m_best = 1e30f;
        m_stuckFor = 0;
    }
    const float left = (Flat(to) - Flat(at)).Magnitude();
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
        next = Aim(mesh, mask, at);
    } else if (status != engine::NavPathStatus::NoStart) {
        return false; // nowhere to stand there, or cut off
    }                 // off the floor at the start (pushed onto an edge): straight towards the place

    // Progress is the way left along the path (the straight distance may grow round a wall).
    float way = left;
    if (status == engine::NavPathStatus::Complete && m_corners.size() > 1) {
        way = 0;
        for (std::size_t i = 1; i < m_corners.size(); ++i)
            way += (Flat(m_corners[i]) - Flat(m_corners[i - 1])).Magnitude();
    }
    if (way < m_best - 0.3f) {
        m_best = way;
        m_stuckFor = 0;
    } else {
        m_stuckFor += dt;
    }
    const engine::Vector2 tilt = TiltFor(Flat(next) - Flat(at));
    const float strength = std::clamp(way / m_rules.slowRadius, m_rules.minTilt, 1.0f);
    stick.feed = engine::StickFeed::Direct;
    stick.direction = {tilt.x * strength, tilt.y * strength};
    return true;
}
