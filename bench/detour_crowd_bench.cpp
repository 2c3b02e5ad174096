// The game's customers beside a plain Detour crowd on the same navmesh, in one run.
//
//   detour_crowd_bench [--content DIR] [--customers N] [--seed S] [--frames F] [--fill-seconds T]
//
// An --open-all game (tests/game/OpenAllCrowd.h) fills with up to N customers; then F frames of the game
// are measured. A dtCrowd is made on the game's own navmesh (every region open, as the game has it) with
// as many agents as the game had customers in use, of the customers' radius, height and top speed, with
// the crowd's default avoidance, separation and path optimisation; each agent walks to a random floor
// point and is given a new one on arrival. After a warm-up the same F frames are measured for the crowd.
// Prints one JSON object: the CPU time (this thread's) per customer-frame and per agent-frame, and their
// ratio. The game's figure is everything a customer costs in a frame (its choices, lines, seats, poses,
// effects, as well as walking), the crowd's only walking.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../tests/game/OpenAllCrowd.h"
#include "engine/core/Log.h"
#include "engine/nav/NavSystem.h"

#ifndef BATHHOUSE_CONTENT_DIR
#define BATHHOUSE_CONTENT_DIR "content"
#endif

namespace {

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Args {
    std::string content = BATHHOUSE_CONTENT_DIR;
    int customers = 400;
    std::uint64_t seed = 1;
    int frames = 600;
    double fillSeconds = 600;
};

bool ParseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help") return false;
        if (i + 1 >= argc) {
            std::fprintf(stderr, "detour_crowd_bench: %s needs a value\n", flag.c_str());
            return false;
        }
        const char* value = argv[++i];
        char* end = nullptr;
        if (flag == "--content") {
            a.content = value;
            continue;
        }
        const double number = std::strtod(value, &end);
        if (end == value || *end != '\0' || number < 0) {
            std::fprintf(stderr, "detour_crowd_bench: %s wants a number, not \"%s\"\n", flag.c_str(), value);
            return false;
        }
        if (flag == "--customers")
            a.customers = static_cast<int>(number);
        else if (flag == "--seed")
            a.seed = static_cast<std::uint64_t>(number);
        else if (flag == "--frames")
            a.frames = number < 1 ? 1 : static_cast<int>(number);
        else if (flag == "--fill-seconds")
            a.fillSeconds = number;
        else {
            std::fprintf(stderr, "detour_crowd_bench: unknown flag %s\n", flag.c_str());
            return false;
        }
    }
    return true;
}

// Detour draws its random points from a plain function, so the bench's generator is the program's own.
std::mt19937 g_points;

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

} // namespace

int main(int argc, char** argv) {
    Args args;
    if (!ParseArgs(argc, argv, args)) {
        std::fprintf(stderr,
                     "usage: detour_crowd_bench [--content DIR] [--customers N] [--seed S] [--frames F] "
                     "[--fill-seconds T]\n");
        return 2;
    }
    engine::Log::SetConsole(false);
    open_all::OpenAllCrowd game(args.content, args.seed, args.customers, 0.01f, false);
    if (!game.Error().empty()) {
        std::fprintf(stderr, "detour_crowd_bench: %s\n", game.Error().c_str());
        return 1;
    }
    // Fill: customers every 0.01 s until the limit holds them back (or the time is up), then a minute.
    game.StartChores();
    const int fillFrames = static_cast<int>(args.fillSeconds * 60.0);
    for (int i = 0;
         i < fillFrames && (game.Limit() <= 0 || game.InUse() < static_cast<std::size_t>(game.Limit())); ++i)
        game.Frame();
    for (int i = 0; i < 3600; ++i)
        game.Frame();

    double inUse = 0;
    const double gameStart = ThreadCpuSeconds();
    for (int i = 0; i < args.frames; ++i) {
        game.Frame();
        inUse += static_cast<double>(game.InUse());
    }
    const double gameSeconds = ThreadCpuSeconds() - gameStart;
    const double customers = inUse / args.frames;

    engine::NavSystem* nav = engine::NavSystem::Find(game.Scene());
    if (!nav || !nav->Mesh().Detour()) {
        std::fprintf(stderr, "detour_crowd_bench: the game has no navmesh\n");
        return 1;
    }
    DetourCrowdRun crowd(*nav->Mesh().Detour(), static_cast<int>(std::lround(customers)),
                         nav->Mesh().AgentRadius(), nav->Mesh().AgentHeight(), 3.0f,
                         static_cast<std::uint32_t>(args.seed));
    if (!crowd.Ok()) {
        std::fprintf(stderr, "detour_crowd_bench: the crowd could not be made\n");
        return 1;
    }
    const float dt = open_all::OpenAllCrowd::kFrame;
    for (int i = 0; i < 300; ++i)
        crowd.Frame(dt);
    const double crowdStart = ThreadCpuSeconds();
    for (int i = 0; i < args.frames; ++i)
        crowd.Frame(dt);
    const double crowdSeconds = ThreadCpuSeconds() - crowdStart;

    const double gamePer = gameSeconds * 1e6 / (customers * args.frames);
    const double crowdPer = crowdSeconds * 1e6 / (static_cast<double>(crowd.Agents()) * args.frames);
    std::printf(
        "{\"content\": \"%s\", \"customers_target\": %d, \"customers_in_use\": %.1f, \"frames\": %d, "
        "\"game_us_per_customer_frame\": %.4f, \"dtcrowd_agents\": %d, \"dtcrowd_us_per_agent_frame\": %.4f, "
        "\"ratio\": %.4f}\n",
        args.content.c_str(), args.customers, customers, args.frames, gamePer, crowd.Agents(), crowdPer,
        gamePer / crowdPer);
    return 0;
}
