/*
 * Moves a character along the navmesh through a Detour path corridor, in two halves a step.
 * Prepare takes in outside changes, searches if a search is due and leaves a desired velocity;
 * Walk then moves the corridor and the Transform with the velocity it is given. SetDestination and
 * SearchPath only mark what is due, so the search itself waits for a Prepare that finds the agent
 * on and budget left. m_position mirrors the Transform, and a difference between them in Prepare
 * means other code placed the object. Walk relies on m_wantsToMove, so Prepare must run first.
 */
#include "engine/nav/NavAgent.h"

#include <cmath>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSeeker.h"
#include "engine/nav/NavSystem.h"

namespace engine {

namespace {

// Sizes both the corridor and the array Search fills, so a found path fits when copied. A way of
// more polygons than this cannot end in the goal's polygon and counts as unreachable.
constexpr int kMaxPath = 512;
constexpr int kMaxCorners = 4;
constexpr float kSnapAcross = 1.0f;       // how far off the floor a destination may lie
constexpr float kRetargetDistance = 1.0f; // a destination moved farther is searched afresh
constexpr float kRepathDelay = 0.5f;      // after small moves of the destination
constexpr float kKeepCourseDistance = 1.2f;
constexpr float kUnstickWindow = 1.0f;
constexpr float kUnstickTime = 2.0f;

float Flat(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void ToArray(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

Vector3 FromArray(const float* v) {
    return {v[0], v[1], v[2]};
}

} // namespace

struct NavAgent::Core {
    dtPathCorridor corridor; // holds the path found (the search's own list is on its stack)
    float corners[kMaxCorners * 3];
    unsigned char cornerFlags[kMaxCorners];
    dtPolyRef cornerPolys[kMaxCorners];
    int cornerCount = 0;
    bool hasPath = false;
    Core() { corridor.init(kMaxPath); }
};

NavAgent::NavAgent() = default;

// Copies the settings only. Destination, path and registration start at their defaults, so a copy
// is Idle and registers for itself.
NavAgent::NavAgent(const NavAgent& o)
    : Cloneable(o), m_maxSpeed(o.m_maxSpeed), m_radius(o.m_radius),
      m_endReachedDistance(o.m_endReachedDistance), m_rotationSpeed(o.m_rotationSpeed), m_on(o.m_on),
      m_canMove(o.m_canMove) {}

NavAgent::~NavAgent() {
    if (m_registered && m_system) m_system->Unregister(*this);
}

NavAgent::Core& NavAgent::GetCore() {
    if (!m_core) m_core = std::make_unique<Core>();
    return *m_core;
}

// The seeker is looked up here and kept, so one added later is not noticed until the next enable.
// Without a NavSystem yet, SetDestination tries to register again.
void NavAgent::OnEnable() {
    Live().Join(*this, m_liveSlot);
    m_seeker = GetGameObject().GetComponent<NavSeeker>();
    m_position = GetTransform().Position();
    m_system = NavSystem::Find(GetGameObject().GetScene());
    if (m_system) m_system->Register(*this);
}

void NavAgent::OnDisable() {
    Live().Leave(m_liveSlot);
    if (m_registered && m_system) m_system->Unregister(*this);
    m_velocity = {};
}

void NavAgent::EnsureRegistered() {
    if (m_registered || !IsActiveAndEnabled()) return;
    if (!m_system) m_system = NavSystem::Find(GetGameObject().GetScene());
    if (m_system) m_system->Register(*this);
}

void NavAgent::SetDestination(Vector3 destination) {
    EnsureRegistered();
    // Setting the same destination each frame costs nothing, but it does not retry an unreachable
    // one either; SearchPath does.
    if (m_hasDestination && destination == m_destination) return;
    bool wasMoving =
        m_hasDestination && (m_state == NavAgentState::Moving || m_state == NavAgentState::Arrived);
    m_destination = destination;
    m_hasDestination = true;
    // Measured from the destination last searched, not the previous one, so small moves add up:
    // steps of 0.3 in one direction pass at 0.9, and the fourth, at 1.2, forces a new search.
    if (wasMoving && m_core && m_core->hasPath && !m_needsSearch &&
        Flat(destination, m_searchedDestination) < kRetargetDistance) {
        m_destinationMoved = true; // follows along the floor; searched again shortly
    } else {
        m_needsSearch = true;
        m_state = NavAgentState::Searching;
    }
    // Makes ReachedDestination false at once for the new destination; Prepare sets Arrived again
    // if the agent is near enough.
    if (m_state == NavAgentState::Arrived) m_state = NavAgentState::Moving;
}

// Only searches stop: an agent switched off still walks a path it already has.
void NavAgent::SetOn(bool on) {
    m_on = on;
}

void NavAgent::SetRotation(Quaternion rotation) {
    GetTransform().SetRotation(rotation);
}

Quaternion NavAgent::Rotation() const {
    return GetTransform().Rotation();
}

void NavAgent::Teleport(Vector3 position) {
    GetTransform().SetPosition(position);
    // Set together with the Transform, or Prepare would take the jump for a move by other code.
    m_position = position;
    m_velocity = {};
    m_destinationMoved = false;
    if (m_core) {
        m_core->hasPath = false;
        float p[3];
        ToArray(position, p);
        m_core->corridor.reset(0, p);
    }
    m_needsSearch = m_hasDestination;
    m_state = m_hasDestination ? NavAgentState::Searching : NavAgentState::Idle;
    m_windowTime = 0;
    m_unstickTime = 0;
}

void NavAgent::SearchPath() {
    if (!m_hasDestination) return;
    m_needsSearch = true;
    // A Moving agent keeps its state while it waits, but Arrived and Unreachable give way to
    // Searching.
    if (m_state != NavAgentState::Moving) m_state = NavAgentState::Searching;
}

NavMask NavAgent::Mask() const {
    return m_seeker ? m_seeker->TraversableTags() : 1u;
}

bool NavAgent::Search(NavMesh& mesh) {
    Core& c = GetCore();
    dtNavMeshQuery* q = mesh.Query();
    m_needsSearch = false;
    m_destinationMoved = false;
    m_repathTimer = -1;
    // Notes what this search was based on before it can fail, so that a failed search is not
    // repeated every step, only once one of these changes or a search is asked for.
    m_searchedDestination = m_destination;
    m_searchedMaskChanges = m_seeker ? m_seeker->Changes() : 0;
    m_searchedVersion = mesh.Version();
    c.hasPath = false;

    dtQueryFilter any, filter;
    NavMesh::SetupFilter(kNavAllTags, any);
    NavMesh::SetupFilter(Mask(), filter);
    const float ext[3] = {kSnapAcross, 2.0f, kSnapAcross};
    float pos[3], start[3], end[3], dest[3];
    ToArray(m_position, pos);
    ToArray(m_destination, dest);
    dtPolyRef startRef = 0, endRef = 0;
    // The start may lie on floor the mask leaves out (a customer stepping out of the water).
    q->findNearestPoly(pos, ext, &any, &startRef, start);
    if (startRef) q->findNearestPoly(dest, ext, &filter, &endRef, end);
    dtPolyRef path[kMaxPath]; // copied into the corridor: no agent keeps a list of its own
    int n = 0;
    dtStatus st = DT_FAILURE;
    // The search box is square and can yield a point too far off: one 0.8 away on both x and z is
    // about 1.13 away and is refused.
    if (startRef && endRef && Flat(FromArray(end), m_destination) <= kSnapAcross)
        st = q->findPath(startRef, endRef, start, end, &filter, path, &n, kMaxPath);
    // Detour also reports success for a partial path that ends as near as it could get, so the
    // last polygon must be the goal's.
    if (dtStatusFailed(st) || n == 0 || path[n - 1] != endRef) {
        m_state = NavAgentState::Unreachable;
        m_velocity = {};
        if (startRef) c.corridor.reset(startRef, start);
        return false;
    }
    // The reset places the corridor's position at the start; setCorridor only adds the target and
    // polygons, so it comes second.
    c.corridor.reset(startRef, start);
    c.corridor.setCorridor(end, path, n);
    c.hasPath = true;
    m_state = Flat(FromArray(end), m_position) <= m_endReachedDistance ? NavAgentState::Arrived
                                                                       : NavAgentState::Moving;
    return true;
}

void NavAgent::Prepare(NavMesh& mesh, int& budget, float dt) {
    // Cleared first, so that every early return below leaves the agent standing.
    m_wantsToMove = false;
    m_keepsCourse = false;
    m_desired = {};
    Core& c = GetCore();
    dtNavMeshQuery* q = mesh.Query();
    dtQueryFilter filter;
    NavMesh::SetupFilter(Mask(), filter);

    // Someone placed the character: follow it.
    Vector3 now = GetTransform().Position();
    if (Flat(now, m_position) > 1e-3f || std::fabs(now.y - m_position.y) > 0.5f) {
        m_position = now;
        if (c.hasPath) {
            // A short shift slides the corridor along and keeps the path; a longer one drops it.
            if (Flat(now, FromArray(c.corridor.getPos())) < kRetargetDistance) {
                float p[3];
                ToArray(now, p);
                c.corridor.movePosition(p, q, &filter);
            } else {
                c.hasPath = false;
                m_needsSearch = m_hasDestination;
            }
        }
    }

    if (!m_hasDestination) return;
    // A new mask, or newly opened floor for an agent that found no way, calls for a new search.
    if (m_seeker && m_seeker->Changes() != m_searchedMaskChanges) m_needsSearch = true;
    if (m_state == NavAgentState::Unreachable && mesh.Version() != m_searchedVersion) m_needsSearch = true;

    if (m_destinationMoved && c.hasPath) {
        m_destinationMoved = false;
        float d[3];
        ToArray(m_destination, d);
        c.corridor.moveTargetPosition(d, q, &filter);
        // The target slides along the floor and can be stopped by a wall. If it falls short, a
        // search is due now; otherwise after the delay, which further moves do not restart, so a
        // steadily moving destination is still searched.
        if (Flat(FromArray(c.corridor.getTarget()), m_destination) > 0.05f)
            m_needsSearch = true;
        else if (m_repathTimer < 0)
            m_repathTimer = kRepathDelay;
    }
    // A negative timer is not running. Once it runs out, m_needsSearch keeps the request until a
    // search is made.
    if (m_repathTimer >= 0 && (m_repathTimer -= dt) < 0) m_needsSearch = true;

    if (m_needsSearch && m_on && budget > 0) {
        --budget;
        Search(mesh);
    }
    // A search still to come (off, or waiting its turn): stand until the new path is there.
    if (m_needsSearch || !c.hasPath || !m_canMove) return;

    c.cornerCount = c.corridor.findCorners(c.corners, c.cornerFlags, c.cornerPolys, kMaxCorners, q, &filter);
    Vector3 target = c.cornerCount > 0 ? FromArray(c.corners) : FromArray(c.corridor.getTarget());
    bool lastCorner = c.cornerCount == 0 || (c.cornerFlags[0] & DT_STRAIGHTPATH_END);
    float toEnd = Flat(FromArray(c.corridor.getTarget()), m_position);
    float toCorner = Flat(target, m_position);
    if (lastCorner) {
        if (toEnd <= m_endReachedDistance)
            m_state = NavAgentState::Arrived;
        else if (m_state == NavAgentState::Arrived)
            m_state = NavAgentState::Moving;
        if (toEnd < 1e-3f) return; // standing on the spot
    }
    // Walk on to the exact spot even when it counts as reached already.
    float distLeft = toCorner;
    for (int i = 1; i < c.cornerCount && distLeft < kKeepCourseDistance; ++i)
        distLeft += Flat(FromArray(c.corners + i * 3), FromArray(c.corners + (i - 1) * 3));
    Vector2 dir{target.x - m_position.x, target.z - m_position.z};
    float len = dir.Magnitude();
    if (len < 1e-5f) return;
    float speed = m_maxSpeed;
    // With 0.03 left and a step of 0.02 s, the speed drops from 3 to 1.5.
    if (lastCorner && dt > 0) speed = std::fmin(speed, toCorner / dt); // do not overshoot the end
    m_desired = dir * (speed / len);
    m_wantsToMove = true;
    m_keepsCourse = (lastCorner && distLeft < kKeepCourseDistance) || m_unstickTime > 0 ||
                    m_state == NavAgentState::Arrived;
}

void NavAgent::Walk(NavMesh& mesh, Vector2 velocity, float dt) {
    if (!m_wantsToMove) {
        m_velocity = {};
        // Standing restarts the window, so waiting is not mistaken for being stuck.
        m_windowTime = 0;
        m_windowStart = m_position;
        return;
    }
    Core& c = GetCore();
    dtNavMeshQuery* q = mesh.Query();
    dtQueryFilter filter;
    NavMesh::SetupFilter(Mask(), filter);
    const float* from = c.corridor.getPos();
    float next[3] = {from[0] + velocity.x * dt, from[1], from[2] + velocity.y * dt};
    // The corridor keeps the move on floor the filter allows, so the velocity below comes from the
    // distance really covered.
    c.corridor.movePosition(next, q, &filter);
    Vector3 moved = FromArray(c.corridor.getPos());
    m_velocity = dt > 0 ? (moved - m_position) / dt : Vector3{};
    m_position = moved;
    GetTransform().SetPosition(moved);

    if (m_rotationSpeed > 0 && velocity.SqrMagnitude() > 1e-4f) {
        float yaw = GetTransform().Rotation().EulerAngles().y; // whoever turned it last
        // Yaw 0 faces +z and 90 faces +x; the y of the flat velocity holds z.
        float want = std::atan2(velocity.x, velocity.y) * 57.2957795f;
        // Takes the short way round: from yaw 170 to -170 the difference is 20, not -340. At 720
        // degrees per second and a 0.02 s step, each step turns at most 14.4, so this takes two.
        float diff = std::remainder(want - yaw, 360.0f);
        float stepDeg = m_rotationSpeed * dt;
        yaw += std::fabs(diff) <= stepDeg ? diff : std::copysign(stepDeg, diff);
        GetTransform().SetRotation(Quaternion::Euler(0, yaw, 0));
    }

    // Walking but getting nowhere (hemmed in by others): keep course for a while, through them.
    if (m_unstickTime > 0) m_unstickTime -= dt;
    m_windowTime += dt;
    if (m_windowTime >= kUnstickWindow) {
        // Compares the straight distance from the window's start, so circling counts as stuck too.
        // At speed 3 over one second, less than 0.75 starts the unstick time.
        if (Flat(m_position, m_windowStart) < 0.25f * m_maxSpeed * m_windowTime) m_unstickTime = kUnstickTime;
        m_windowTime = 0;
        m_windowStart = m_position;
    }
}

// The path, its timers and the stuck watch are left out of the hash.
void NavAgent::HashState(StateHasher& h) const {
    h.Enum(m_state);
    h.Bool(m_on);
    h.Bool(m_canMove);
    h.Bool(m_hasDestination);
    h.Bool(m_needsSearch);
    h.Point(m_destination);
    h.Point(m_velocity);
    h.Float(m_maxSpeed, StateHasher::kLength);
}

} // namespace engine
