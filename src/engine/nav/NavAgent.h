#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavMesh;
class NavSeeker;
class NavSystem;

enum class NavAgentState : std::uint8_t {
    Idle,       ///< no destination
    Searching,  ///< a path is to be searched (the agent is off, or waits for its turn)
    Moving,     ///< walking its path
    Arrived,    ///< within EndReachedDistance of its destination
    Unreachable ///< no path to the destination with its seeker's mask; it stands still
};

/// The path mover of a computer-driven character. It walks its object's Transform along the navmesh to
/// its destination at MaxSpeed, turning to face where it goes, steering round other agents where it can.
/// The scene's NavSystem moves every agent once per frame and searches their paths (with the mask of
/// the NavSeeker on the same object; ground only without one).
///
/// `IsOn` is the search switch: while off, no new path is searched. `CanMove` is the may-move flag:
/// while false the agent stands where it is. The agent reads its object's position every frame, so
/// code may place the character freely while the agent stands.
class NavAgent : public Cloneable<NavAgent, Behaviour> {
  public:
    NavAgent();
    NavAgent(const NavAgent& other);
    ~NavAgent() override;

    // --- settings of the character template ---
    float MaxSpeed() const { return m_maxSpeed; }
    void SetMaxSpeed(float metresPerSecond) { m_maxSpeed = metresPerSecond > 0 ? metresPerSecond : 0; }
    /// The room it keeps from other agents (walls are kept off by the navmesh's own agent radius).
    float Radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    /// How near the destination counts as arrived.
    float EndReachedDistance() const { return m_endReachedDistance; }
    void SetEndReachedDistance(float d) { m_endReachedDistance = d; }
    /// Turning speed in degrees per second while walking; 0 leaves the rotation alone.
    float RotationSpeed() const { return m_rotationSpeed; }
    void SetRotationSpeed(float degreesPerSecond) { m_rotationSpeed = degreesPerSecond; }

    // --- what the characters use ---
    void SetDestination(Vector3 destination);
    Vector3 Destination() const { return m_destination; }
    bool HasDestination() const { return m_hasDestination; }
    void SetOn(bool on);
    bool IsOn() const { return m_on; }
    void SetCanMove(bool canMove) { m_canMove = canMove; }
    bool CanMove() const { return m_canMove; }
    /// Arrived at the current destination (false while a path is still to be searched).
    bool ReachedDestination() const { return m_state == NavAgentState::Arrived; }
    /// The last search found no way to the destination.
    bool IsUnreachable() const { return m_state == NavAgentState::Unreachable; }
    NavAgentState State() const { return m_state; }
    /// Turns the character at once (an arrived character facing its place).
    void SetRotation(Quaternion rotation);
    Quaternion Rotation() const;
    /// Puts the character at `position` and drops its path; with a destination and the agent on, it
    /// searches afresh from there.
    void Teleport(Vector3 position);
    /// Searches the path again at the next step.
    void SearchPath();
    /// Velocity of the last step.
    Vector3 Velocity() const { return m_velocity; }
    /// How often the corners of its path were searched the whole way (they are kept while they stay
    /// the same; for the navigation's tests and benchmarks).
    unsigned CornerSearches() const;

    /// State, switches, destination and velocity (the position is the object's own).
    void HashState(StateHasher& hasher) const override;
    void OnEnable() override;
    void OnDisable() override;

    /// Every live agent (enabled, on an active object) of every scene, in the order they went live.
    static Registry<NavAgent>& Live() { return RegistryOf<NavAgent>(); }

  private:
    friend class NavSystem;
    struct Core;

    /// The NavSystem's step, first half: follow external moves, search if due, and work out where the
    /// agent wants to go. `budget` counts the searches left this frame.
    void Prepare(NavMesh& mesh, int& budget, float dt);
    /// Second half: walk with the velocity chosen by avoidance, then turn and watch for being stuck.
    void Walk(NavMesh& mesh, Vector2 velocity, float dt);
    bool Search(NavMesh& mesh);
    void EnsureRegistered();
    NavMask Mask() const;
    Core& GetCore();
    Vector2 Position2() const { return {m_position.x, m_position.z}; }

    // Settings.
    float m_maxSpeed = 3.0f;
    float m_radius = 0.35f;
    float m_endReachedDistance = 0.2f;
    float m_rotationSpeed = 720.0f;
    bool m_on = true;
    bool m_canMove = true;

    // State.
    NavAgentState m_state = NavAgentState::Idle;
    bool m_hasDestination = false;
    bool m_needsSearch = false;
    bool m_destinationMoved = false;
    bool m_wantsToMove = false; // set by Prepare for this step
    bool m_keepsCourse = false; // near its end or unsticking: no steering round others
    Vector3 m_destination;
    Vector3 m_searchedDestination;
    Vector3 m_position;
    Vector3 m_velocity;
    Vector2 m_desired;
    float m_repathTimer = -1;
    float m_windowTime = 0;
    Vector3 m_windowStart;
    float m_unstickTime = 0;
    unsigned m_searchedMaskChanges = 0;
    unsigned m_searchedVersion = 0;
    NavSystem* m_system = nullptr;
    bool m_registered = false;    // in m_system's list
    std::size_t m_systemSlot = 0; // index in m_system's list
    Registry<NavAgent>::Slot m_liveSlot;
    NavSeeker* m_seeker = nullptr;
    std::unique_ptr<Core> m_core;
};

} // namespace engine
