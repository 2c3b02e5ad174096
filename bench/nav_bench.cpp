// Navigation costs on the shipped bath house: building its navmesh, one path search across the whole
// house, and one frame of 200 walking characters (with the heap allocations such a frame makes, counted
// by the program's allocation counter; the goal is none; and the share of agent-steps that searched
// their corners the whole way).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/AllocationCounter.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"
#include "engine/nav/NavSystem.h"

using namespace engine;

namespace {

const NavFloor& Floor() {
    static NavFloor floor = [] {
        NavFloor f;
        if (!NavFloor::LoadFile(std::string(BATHHOUSE_CONTENT_DIR) + "/stage.json", f)) std::abort();
        return f;
    }();
    return floor;
}

NavMask OpenAll(NavMesh& mesh) {
    NavMask mask = 1;
    for (int r = 0; r < mesh.RegionCount(); ++r) {
        mesh.ApplyRegion(r);
        mask |= NavTagBit(mesh.RegionTag(r));
    }
    return mask;
}

void BM_NavBuildStage(benchmark::State& state) {
    for (auto _ : state) {
        NavMesh mesh;
        benchmark::DoNotOptimize(mesh.Build(Floor()));
    }
}
BENCHMARK(BM_NavBuildStage)->Unit(benchmark::kMillisecond);

// From the street to the far corner of the scrub bath: through the entrance, the halls and the
// corridors, the longest way in the house.
void BM_NavPathAcrossHouse(benchmark::State& state) {
    NavMesh mesh;
    mesh.Build(Floor());
    NavMask mask = OpenAll(mesh);
    std::vector<Vector3> corners;
    corners.reserve(256);
    const Vector3 from{-20, 0, -7}, to{22, 0, 40};
    if (mesh.FindPath(from, to, mask, &corners) != NavPathStatus::Complete) state.SkipWithError("no path");
    for (auto _ : state)
        benchmark::DoNotOptimize(mesh.FindPath(from, to, mask, &corners));
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_NavPathAcrossHouse)->Unit(benchmark::kMicrosecond);

// 200 characters walking to random places and resting a moment there; one iteration is one frame
// (path searches for the new goals included).
void BM_NavFrame200Agents(benchmark::State& state) {
    Random::Seed(7);
    Scene scene;
    NavSystem* system = scene.CreateObject("Navigation")->AddComponent<NavSystem>();
    system->Build(Floor());
    NavMask mask = OpenAll(system->Mesh());
    const int count = 200;
    system->Reserve(count);
    std::vector<Vector3> goals;
    for (int i = 0; i < 4096; ++i)
        goals.push_back(*system->Mesh().RandomPoint(mask));
    std::vector<NavAgent*> agents;
    std::vector<int> rest(count, 0);
    for (int i = 0; i < count; ++i) {
        GameObject* o = scene.CreateObject("Walker");
        o->GetTransform().SetPosition(goals[static_cast<std::size_t>(i)]);
        agents.push_back(o->AddComponent<NavAgent>());
        agents.back()->SetMaxSpeed(Random::Range(2.5f, 3.5f));
        o->AddComponent<NavSeeker>()->SetTraversableTags(mask);
    }
    scene.Begin();
    std::size_t next = count;
    auto frame = [&] {
        for (int i = 0; i < count; ++i) {
            NavAgent* a = agents[static_cast<std::size_t>(i)];
            if (!a->HasDestination() || a->IsUnreachable() ||
                (a->ReachedDestination() && --rest[static_cast<std::size_t>(i)] < 0)) {
                a->SetDestination(goals[next++ % goals.size()]);
                rest[static_cast<std::size_t>(i)] = Random::Range(0, 120);
            }
        }
        system->Step(1.0f / 60.0f);
    };
    for (int i = 0; i < 600; ++i)
        frame(); // spread out and settled
    auto cornerSearches = [&] {
        std::uint64_t n = 0;
        for (const NavAgent* a : agents)
            n += a->CornerSearches();
        return n;
    };
    const std::uint64_t searchesBefore = cornerSearches();
    std::uint64_t before = AllocationCounter::Count();
    std::int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(frames ? frames : 1);
    // The share of agent-steps that searched their corners the whole way (the rest kept them).
    state.counters["corner_searches"] = static_cast<double>(cornerSearches() - searchesBefore) /
                                        static_cast<double>((frames ? frames : 1) * count);
}
BENCHMARK(BM_NavFrame200Agents)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
