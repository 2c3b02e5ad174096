#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavAvoidance.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavNeighbourGrid.h"

namespace engine {

class NavAgent;
class Scene;

/// The navigation of one scene: its navmesh and the agents walking on it. Every frame, in the
/// Navigation phase (after the characters have chosen where to go), it searches the agents' paths (a
/// few per frame, in turn) and moves them, each steering round the others.
class NavSystem : public Cloneable<NavSystem, Behaviour> {
  public:
    UpdatePhase Phase() const override { return UpdatePhase::Navigation; }
    NavSystem();
    /// A copy has the settings but no navmesh and no agents.
    NavSystem(const NavSystem& other);
    ~NavSystem() override;

    /// The live NavSystem of `scene`, or nullptr.
    static NavSystem* Find(const Scene& scene);

    /// Builds the navmesh from a floor description (see NavMesh::Build).
    bool Build(const NavFloor& floor);
    NavMesh& Mesh() { return *m_mesh; }
    const NavMesh& Mesh() const { return *m_mesh; }

    /// Moves every agent by `dt` seconds (the frame's Update calls it with the frame time).
    void Step(float dt);
    /// Room for this many agents, so that a steady game does not grow the lists.
    void Reserve(std::size_t agents);
    /// Path searches allowed per step; the others wait their turn.
    void SetSearchesPerStep(int n) { m_searchesPerStep = n > 0 ? n : 1; }
    /// Steering round other agents (on by default).
    void SetAvoidance(bool on) { m_avoidance = on; }
    std::size_t AgentCount() const { return m_agents.size() - m_emptySlots; }

    /// Agents move and take their turns to search in the order they registered; one that leaves and
    /// comes back goes last. Both are constant time (amortised): leaving empties the agent's slot,
    /// and the slots close up, in order, at the next step or when empty ones outnumber the agents.
    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    /// Drops the empty slots of agents that left, keeping the order and whose turn it is.
    void CloseUp();
    void BuildGrid();

    std::unique_ptr<NavMesh> m_mesh;
    std::vector<NavAgent*> m_agents; // nullptr: the slot of an agent that left
    std::size_t m_emptySlots = 0;
    int m_searchesPerStep = 24;
    std::size_t m_searchStart = 0; // whose turn it is to search first
    bool m_avoidance = true;

    NavNeighbourGrid m_grid; // the agents as they stand, counted into cells each step
    std::vector<NavAvoidance::Neighbour> m_scratch;
};

} // namespace engine
