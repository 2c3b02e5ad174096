#pragma once

// A plain Detour crowd walking between random points of a navmesh, for crowd_bench --detour: as many
// agents as the game had customers, of the customers' radius, height and top speed, with the crowd's
// default avoidance, separation and path optimisation; each agent walks to a random floor point and is
// given a new one on arrival.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <random>
#include <vector>

namespace bench_detour {

// Detour draws its random points from a plain function, so the bench's generator is the program's own.
inline std::mt19937 g_points;

/// A plain Detour crowd walking between random points of a navmesh.
class DetourCrowdRun {
  public:
    DetourCrowdRun(dtNavMesh& mesh, int agents, float radius, float height, float speed, std::uint32_t seed) {
        g_points.seed(seed);
        m_crowd = dtAllocCrowd();
        m_query = dtAllocNavMeshQuery();
        m_ok = m_crowd && m_query && m_crowd->init(agents, radius, &mesh) &&
               dtStatusSucceed(m_query->init(&mesh, 2048));
        if (!m_ok) return;
        // Every polygon with a tag is floor (closed regions carry none).
        m_filter.setIncludeFlags(0xffff);
        m_params.radius = radius;
        m_params.height = height;
        m_params.maxAcceleration = 8.0f;
        m_params.maxSpeed = speed;
        m_params.collisionQueryRange = radius * 12.0f;
        m_params.pathOptimizationRange = radius * 30.0f;
        m_params.separationWeight = 2.0f;
        m_params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                               DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        m_params.obstacleAvoidanceType = 0;
        m_params.queryFilterType = 0;
        for (int i = 0; i < agents; ++i) {
            float p[3];
            dtPolyRef ref = 0;
            if (!RandomPoint(ref, p)) break;
            const int id = m_crowd->addAgent(p, &m_params);
            if (id < 0) break;
            m_agents.push_back(id);
            NewTarget(id);
        }
    }
    ~DetourCrowdRun() {
        dtFreeCrowd(m_crowd);
        dtFreeNavMeshQuery(m_query);
    }
    DetourCrowdRun(const DetourCrowdRun&) = delete;
    DetourCrowdRun& operator=(const DetourCrowdRun&) = delete;

    bool Ok() const { return m_ok && !m_agents.empty(); }
    int Agents() const { return static_cast<int>(m_agents.size()); }

    void Frame(float dt) {
        m_crowd->update(dt, nullptr);
        for (const int id : m_agents) {
            const dtCrowdAgent* a = m_crowd->getAgent(id);
            if (!a || !a->active) continue;
            const float dx = a->npos[0] - a->targetPos[0];
            const float dz = a->npos[2] - a->targetPos[2];
            if (a->targetState == DT_CROWDAGENT_TARGET_FAILED || dx * dx + dz * dz < 0.25f) NewTarget(id);
        }
    }

  private:
    bool RandomPoint(dtPolyRef& ref, float* p) {
        return dtStatusSucceed(m_query->findRandomPoint(&m_filter, &Draw, &ref, p)) && ref != 0;
    }
    void NewTarget(int id) {
        float p[3];
        dtPolyRef ref = 0;
        if (RandomPoint(ref, p)) m_crowd->requestMoveTarget(id, ref, p);
    }
    static float Draw() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(g_points); }

    dtCrowd* m_crowd = nullptr;
    dtNavMeshQuery* m_query = nullptr;
    dtQueryFilter m_filter;
    dtCrowdAgentParams m_params{};
    std::vector<int> m_agents;
    bool m_ok = false;
};

} // namespace bench_detour
