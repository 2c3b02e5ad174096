/*
 * Takes one scene's agents through a step in two passes over the same list: first each prepares
 * its path under a shared search budget, then each settles on a velocity and walks. An agent's
 * slot in that list is also its index in the neighbour grid, so empty slots are closed up before
 * the passes begin. Systems that have woken sit in a shared list, through which Find matches a
 * scene to its system.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"

namespace engine {

namespace {

std::vector<NavSystem*>& Systems() {
    static std::vector<NavSystem*> systems;
    return systems;
}

} // namespace

NavSystem::NavSystem() : m_mesh(std::make_unique<NavMesh>()) {}

NavSystem::NavSystem(const NavSystem& o)
    : Cloneable(o), m_mesh(std::make_unique<NavMesh>()), m_searchesPerStep(o.m_searchesPerStep),
      m_avoidance(o.m_avoidance) {}

// OnDestroy leaves the agent list empty, so the loop only has work when the system goes without
// it.
NavSystem::~NavSystem() {
    std::erase(Systems(), this);
    for (NavAgent* a : m_agents) {
        if (!a) continue;
        a->m_registered = false;
        a->m_system = nullptr;
    }
}

NavSystem* NavSystem::Find(const Scene& scene) {
    for (NavSystem* s : Systems())
        if (&s->GetGameObject().GetScene() == &scene) return s;
    return nullptr;
}

void NavSystem::Awake() {
    if (std::find(Systems().begin(), Systems().end(), this) == Systems().end()) Systems().push_back(this);
    // Agents woken before this system find it now.
    const Scene& scene = GetGameObject().GetScene();
    NavAgent::Live().ForEach([&](NavAgent& a) {
        if (&a.GetGameObject().GetScene() != &scene || !a.IsActiveAndEnabled()) return;
        // Set here too, since Register returns at once for an agent that is already registered.
        a.m_system = this;
        Register(a);
    });
}

void NavSystem::OnDestroy() {
    std::erase(Systems(), this);
    for (NavAgent* a : m_agents) {
        if (!a) continue;
        a->m_registered = false;
        a->m_system = nullptr;
    }
    m_agents.clear();
    m_emptySlots = 0;
}

void NavSystem::Update() {
    Step(Time::DeltaTime());
}

bool NavSystem::Build(const NavFloor& floor) {
    if (!m_mesh->Build(floor)) return false;
    Vector3 lo = m_mesh->BoundsMin(), hi = m_mesh->BoundsMax();
    m_grid.Cover({lo.x, lo.z}, {hi.x, hi.z});
    // Paths searched before this belong to the floor just replaced.
    for (NavAgent* a : m_agents)
        if (a) a->SearchPath();
    return true;
}

void NavSystem::Reserve(std::size_t agents) {
    m_agents.reserve(agents);
    m_grid.Reserve(agents);
    m_scratch.reserve(NavNeighbourGrid::kMaxNeighbours);
}

void NavSystem::Register(NavAgent& agent) {
    if (agent.m_registered) return;
    agent.m_registered = true;
    agent.m_system = this;
    agent.m_systemSlot = m_agents.size();
    m_agents.push_back(&agent);
}

void NavSystem::Unregister(NavAgent& agent) {
    if (!agent.m_registered || agent.m_system != this) return;
    agent.m_registered = false;
    if (agent.m_systemSlot >= m_agents.size() || m_agents[agent.m_systemSlot] != &agent) return;
    m_agents[agent.m_systemSlot] = nullptr;
    ++m_emptySlots;
    // With 10 slots, the sixth departure closes them up; five empty ones wait for the next step.
    if (m_emptySlots * 2 > m_agents.size()) CloseUp();
}

void NavSystem::CloseUp() {
    std::size_t kept = 0, start = 0;
    for (std::size_t i = 0; i < m_agents.size(); ++i) {
        NavAgent* a = m_agents[i];
        if (!a) continue;
        // With slots A, empty, C, D and the turn at 2 (C), only A counts here, so the turn becomes
        // 1, C's new slot.
        if (i < m_searchStart) ++start; // the turn stays with the same agent
        a->m_systemSlot = kept;
        m_agents[kept++] = a;
    }
    m_agents.resize(kept);
    m_emptySlots = 0;
    m_searchStart = start;
}

void NavSystem::BuildGrid() {
    const std::size_t n = m_agents.size();
    m_grid.Begin(n);
    for (std::size_t i = 0; i < n; ++i) {
        const NavAgent& a = *m_agents[i];
        m_grid.Place(i, a.Position2(), {a.m_velocity.x, a.m_velocity.z}, a.m_radius);
    }
    m_grid.Sort();
}

void NavSystem::Step(float dt) {
    // Both passes dereference every slot, so none may be empty.
    if (m_emptySlots) CloseUp();
    if (!m_mesh->IsBuilt() || m_agents.empty()) return;
    const std::size_t n = m_agents.size();
    if (m_searchStart >= n) m_searchStart = 0;
    int budget = m_searchesPerStep;
    std::size_t firstDenied = n;
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t i = (m_searchStart + k) % n;
        NavAgent& a = *m_agents[i];
        a.Prepare(*m_mesh, budget, dt);
        // The first agent still in need of a search once the budget is 0 opens the next step. With
        // 5 agents and the turn at 3 the order is 3, 4, 0, 1, 2; if 0 is the first left waiting,
        // the next step starts at 0.
        if (firstDenied == n && budget == 0 && a.m_needsSearch && a.m_on) firstDenied = i;
    }
    m_searchStart = firstDenied == n ? 0 : firstDenied;

    if (m_avoidance) BuildGrid();
    for (std::size_t i = 0; i < n; ++i) {
        NavAgent& a = *m_agents[i];
        Vector2 v = a.m_desired;
        if (m_avoidance && a.m_wantsToMove && !a.m_keepsCourse) {
            m_grid.Gather(i, m_scratch);
            v = NavAvoidance::Choose(a.Position2(), a.m_radius, a.m_desired, m_scratch);
        }
        a.Walk(*m_mesh, v, dt);
        // Those after it see where it went, as they would looking at the agent itself.
        if (m_avoidance) m_grid.Move(i, a.Position2(), {a.m_velocity.x, a.m_velocity.z});
    }
}

} // namespace engine
