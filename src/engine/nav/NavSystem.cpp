/*
 * Moves the agents of a scene over its navmesh, one step per frame. A step first closes the slots
 * of departed agents, then lets the agents prepare under a shared search budget, sorts them into a
 * grid by position and walks them one by one, bending the wanted velocity round neighbours found
 * through that grid. Agents and system point at each other, so leaving, destruction and slot moves
 * must update both sides. Build has to succeed before a step does more than close slots, since it
 * also sizes the grid.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"

namespace engine {

namespace {

// Live systems, entered by Awake and removed by OnDestroy or the destructor. Being local to the
// function, the list exists before its first use.
std::vector<NavSystem*>& Systems() {
    static std::vector<NavSystem*> systems;
    return systems;
}

constexpr float kNeighbourRange = 3.0f;
constexpr std::size_t kMaxNeighbours = 16;

} // namespace

NavSystem::NavSystem() : m_mesh(std::make_unique<NavMesh>()) {}

NavSystem::NavSystem(const NavSystem& o)
    : Cloneable(o), m_mesh(std::make_unique<NavMesh>()), m_searchesPerStep(o.m_searchesPerStep),
      m_avoidance(o.m_avoidance) {}

// Detaches the agents as OnDestroy does, for a system destroyed without that call; otherwise the
// agents would keep pointers to a dead system. After OnDestroy the list is empty and the loop does
// nothing.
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
    // The look-up keeps a repeated Awake from entering the system twice.
    if (std::find(Systems().begin(), Systems().end(), this) == Systems().end()) Systems().push_back(this);
    // Agents woken before this system find it now.
    const Scene& scene = GetGameObject().GetScene();
    NavAgent::Live().ForEach([&](NavAgent& a) {
        if (&a.GetGameObject().GetScene() != &scene || !a.IsActiveAndEnabled()) return;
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

// On failure it returns before the grid and the agents' paths are touched.
bool NavSystem::Build(const NavFloor& floor) {
    if (!m_mesh->Build(floor)) return false;
    Vector3 lo = m_mesh->BoundsMin(), hi = m_mesh->BoundsMax();
    m_gridX0 = lo.x;
    m_gridZ0 = lo.z;
    // Rounded up so that a part cell at the edge counts: a floor 9 units wide with cells of 2 gets
    // 5 columns. At least one cell remains even for a floor without extent.
    m_gridW = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / m_cellSize)));
    m_gridH = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / m_cellSize)));
    m_cellStart.assign(static_cast<std::size_t>(m_gridW * m_gridH + 1), 0);
    for (NavAgent* a : m_agents)
        if (a) a->SearchPath();
    return true;
}

void NavSystem::Reserve(std::size_t agents) {
    m_agents.reserve(agents);
    m_cellAgents.reserve(agents);
    m_agentCell.reserve(agents);
    m_scratch.reserve(kMaxNeighbours);
}

void NavSystem::Register(NavAgent& agent) {
    if (agent.m_registered) return;
    agent.m_registered = true;
    agent.m_system = this;
    agent.m_systemSlot = m_agents.size();
    m_agents.push_back(&agent);
}

// The slot is emptied rather than erased, so the slot numbers held by the other agents stay right.
// With 5 slots, the third departure (3 * 2 > 5) triggers CloseUp.
void NavSystem::Unregister(NavAgent& agent) {
    if (!agent.m_registered || agent.m_system != this) return;
    agent.m_registered = false;
    if (agent.m_systemSlot >= m_agents.size() || m_agents[agent.m_systemSlot] != &agent) return;
    m_agents[agent.m_systemSlot] = nullptr;
    ++m_emptySlots;
    if (m_emptySlots * 2 > m_agents.size()) CloseUp();
}

// Compacts in place; `kept` never passes `i`, so no unread slot is overwritten. With slots A,
// empty, B, C and the turn at 3 (C), two agents precede it, so C lands in slot 2 and the turn
// becomes 2. If nobody remains at or after the turn, it equals the new size and Step wraps it to
// 0.
void NavSystem::CloseUp() {
    std::size_t kept = 0, start = 0;
    for (std::size_t i = 0; i < m_agents.size(); ++i) {
        NavAgent* a = m_agents[i];
        if (!a) continue;
        if (i < m_searchStart) ++start; // the turn stays with the same agent
        a->m_systemSlot = kept;
        m_agents[kept++] = a;
    }
    m_agents.resize(kept);
    m_emptySlots = 0;
    m_searchStart = start;
}

// A counting sort of agents by cell, which needs a list without empty slots. For agents in cells
// 2, 0, 2 of three, the counts 0,1,0,2 sum up to 0,1,1,3; m_cellAgents becomes 1,0,2 and the final
// starts are 0,1,1,3, so cell 2 spans entries 1 to 2.
void NavSystem::BuildGrid() {
    const std::size_t n = m_agents.size();
    m_agentCell.resize(n);
    m_cellAgents.resize(n);
    std::fill(m_cellStart.begin(), m_cellStart.end(), 0);
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 p = m_agents[i]->Position2();
        // Agents outside the mesh bounds are counted in the nearest border cell, which keeps the
        // index valid.
        int cx = std::clamp(static_cast<int>((p.x - m_gridX0) / m_cellSize), 0, m_gridW - 1);
        int cz = std::clamp(static_cast<int>((p.y - m_gridZ0) / m_cellSize), 0, m_gridH - 1);
        int cell = cz * m_gridW + cx;
        m_agentCell[i] = cell;
        ++m_cellStart[static_cast<std::size_t>(cell) + 1];
    }
    for (std::size_t c = 1; c < m_cellStart.size(); ++c)
        m_cellStart[c] += m_cellStart[c - 1];
    // m_cellStart[c + 1] is the end of cell c; filling back to front moves it to the cell's start and
    // lists each cell's agents in order.
    for (std::size_t i = n; i-- > 0;) {
        std::size_t slot =
            static_cast<std::size_t>(--m_cellStart[static_cast<std::size_t>(m_agentCell[i]) + 1]);
        m_cellAgents[slot] = static_cast<int>(i);
    }
    const std::size_t cells = m_cellStart.size() - 1;
    // The fill left the start of cell c in entry c + 1, so all entries move down one and the last
    // becomes the total.
    for (std::size_t c = 0; c < cells; ++c)
        m_cellStart[c] = m_cellStart[c + 1];
    m_cellStart[cells] = static_cast<int>(n);
}

void NavSystem::Neighbours(std::size_t self, std::vector<NavAvoidance::Neighbour>& out) const {
    out.clear();
    const NavAgent& me = *m_agents[self];
    Vector2 p = me.Position2();
    // A range of 3 with cells of 2 gives a reach of 2, so up to 5 by 5 cells are scanned.
    int reach = static_cast<int>(std::ceil(kNeighbourRange / m_cellSize));
    int cx = m_agentCell[self] % m_gridW, cz = m_agentCell[self] / m_gridW;
    for (int z = std::max(0, cz - reach); z <= std::min(m_gridH - 1, cz + reach); ++z) {
        for (int x = std::max(0, cx - reach); x <= std::min(m_gridW - 1, cx + reach); ++x) {
            std::size_t cell = static_cast<std::size_t>(z * m_gridW + x);
            for (int k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k) {
                std::size_t j = static_cast<std::size_t>(m_cellAgents[static_cast<std::size_t>(k)]);
                if (j == self) continue;
                const NavAgent& other = *m_agents[j];
                Vector2 q = other.Position2();
                // Cells only narrow the search; the exact distance is tested squared, which saves
                // a root.
                if ((q - p).SqrMagnitude() > kNeighbourRange * kNeighbourRange) continue;
                out.push_back({q, {other.m_velocity.x, other.m_velocity.z}, other.m_radius});
                // The cap bounds the cost in a crowd; neighbours are taken in grid order, row by
                // row.
                if (out.size() >= kMaxNeighbours) return;
            }
        }
    }
}

void NavSystem::Step(float dt) {
    // Must come first: the loops below and BuildGrid dereference every slot without a null test.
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
        // Remembers the first agent left waiting once the budget is spent; it starts the next
        // step's round, so later agents are not starved. If 40 agents each want one of 24 searches
        // from turn 0, agent 24 is next.
        if (firstDenied == n && budget == 0 && a.m_needsSearch && a.m_on) firstDenied = i;
    }
    m_searchStart = firstDenied == n ? 0 : firstDenied;

    if (m_avoidance) BuildGrid();
    // A separate pass, so that every agent has been prepared before the first one walks.
    for (std::size_t i = 0; i < n; ++i) {
        NavAgent& a = *m_agents[i];
        Vector2 v = a.m_desired;
        if (m_avoidance && a.m_wantsToMove && !a.m_keepsCourse) {
            Neighbours(i, m_scratch);
            v = NavAvoidance::Choose(a.Position2(), a.m_radius, a.m_desired, m_scratch);
        }
        a.Walk(*m_mesh, v, dt);
    }
}

} // namespace engine
