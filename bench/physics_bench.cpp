/*
 * Times a physics step with moving trigger contacts, and downward floor rays over two different
 * floors. The first two benchmarks each build a Stage, whose walkers are moved by hand and whose
 * trigger hooks all run up one shared count; the third casts from fixed points over colliders
 * built from the stage's floor plan. The random seed is fixed, so the layout is the same on each
 * run. Layer names are global: "Floor" must be named before a mask is asked for, and the names are
 * reset once the work is done.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "app/AllocationCounter.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavFloor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/content/FloorColliders.h"

using namespace engine;

namespace {

/// Counts hits so the trigger hooks are not optimised away.
class Counter : public Cloneable<Counter, Behaviour> {
  public:
    // Not owned, and the hooks don't check it: it must be set before the first physics step.
    long* count = nullptr;
    void OnTriggerEnter(Collider&) override { ++*count; }
    void OnTriggerExit(Collider&) override { ++*count; }
};

/// A floor of the bath house's size, 50 trigger zones and 200 walkers wandering through them.
struct Stage {
    Scene scene;
    std::vector<Transform*> walkers;
    // Goes with walkers by index; Move turns a component round at the floor's edge.
    std::vector<Vector3> velocity;
    // Each counter holds this member's address, so a Stage must stay where it was built.
    long events = 0;

    Stage() {
        Random::Seed(7);
        Layers::SetName(8, "Floor");
        // The scene gets 1 floor, 50 zones and 200 walkers, 251 objects in all, well within this
        // room.
        scene.Reserve(400);
        scene.Physics().Reserve(300, 400);
        scene.Begin();
        GameObject* floor = scene.CreateObject("floor");
        floor->SetLayer(8);
        // Centre -0.5 and height 1 put the top face at y = 0; the floor spans x -24 to 24 and z
        // -12 to 44.
        floor->GetTransform().SetPosition({0, -0.5f, 16});
        floor->AddComponent<BoxCollider>()->SetSize({48, 1, 56});
        for (int i = 0; i < 50; ++i) {
            GameObject* z = scene.CreateObject("zone");
            z->GetTransform().SetPosition({Random::Range(-22.0f, 22.0f), 0.5f, Random::Range(-10.0f, 42.0f)});
            z->GetTransform().SetEulerAngles({0, Random::Range(0.0f, 90.0f), 0});
            auto* c = z->AddComponent<BoxCollider>();
            c->SetTrigger(true);
            c->SetSize({2, 1, 2});
            z->AddComponent<Counter>()->count = &events;
        }
        for (int i = 0; i < 200; ++i) {
            GameObject* w = scene.CreateObject("walker");
            // A 1.8 high capsule centred at y = 1 spans 0.1 to 1.9: clear of the floor, but inside
            // the zones' 0 to 1.
            w->GetTransform().SetPosition({Random::Range(-22.0f, 22.0f), 1, Random::Range(-10.0f, 42.0f)});
            auto* c = w->AddComponent<CapsuleCollider>();
            c->SetRadius(0.3f);
            c->SetHeight(1.8f);
            w->AddComponent<Counter>()->count = &events;
            walkers.push_back(&w->GetTransform());
            velocity.push_back({Random::Range(-1.5f, 1.5f), 0, Random::Range(-1.5f, 1.5f)});
        }
    }
    ~Stage() { Layers::Reset(); }

    void Move(float dt) {
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            Vector3 p = walkers[i]->Position() + velocity[i] * dt;
            // The bounds lie 1 inside the floor's edges. A walker may overshoot by one step, and
            // with the same dt the reversed velocity brings it back in, so it does not flip again
            // at once.
            if (p.x < -23 || p.x > 23) velocity[i].x = -velocity[i].x;
            if (p.z < -11 || p.z > 43) velocity[i].z = -velocity[i].z;
            walkers[i]->SetPosition(p);
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Stage stage;
    for (int i = 0; i < 100; ++i) { // warm up: lists reach their steady size
        stage.Move(0.02f);
        stage.scene.Physics().Step();
    }
    // Read after the warm-up, so building the stage and growing the lists are not counted.
    std::uint64_t before = AllocationCounter::Count();
    long steps = 0;
    for (auto _ : state) {
        stage.Move(0.02f);
        stage.scene.Physics().Step();
        ++steps;
    }
    state.counters["allocs_per_step"] = double(AllocationCounter::Count() - before) / double(steps);
    // The contacts after the last step, not an average.
    state.counters["contacts"] = double(stage.scene.Physics().ContactCount());
    benchmark::DoNotOptimize(stage.events);
}
BENCHMARK(BM_PhysicsStep);

/// Every walker follows the floor: a ray from 1 above it, 5 down, against "Floor".
void BM_FloorRays(benchmark::State& state) {
    Stage stage;
    // Needs the Stage above, which names the layer. The mask keeps the walkers' own capsules and
    // the zones out of the rays.
    const int mask = Layers::GetMask({"Floor"});
    int hits = 0;
    for (auto _ : state) {
        for (Transform* w : stage.walkers) {
            RaycastHit hit;
            // From y = 2 down to -3, past the top face at 0.
            hits += stage.scene.Physics().Raycast(w->Position() + Vector3{0, 1, 0}, {0, -1, 0}, 5, mask, hit);
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_FloorRays);

/// The floor rays of 1,000 walkers over the bath house's own floor: one box per area of the stage's
/// floor plan under one root, as the game builds them, and the rays cast from walkable spots, 1 above
/// the floor, 5 down. Reported: the rays cast per second (items) and the share that hit.
void BM_StageFloorRays(benchmark::State& state) {
    engine::NavFloor plan;
    if (!NavFloor::LoadFile(BATHHOUSE_CONTENT_DIR "/stage.json", plan)) {
        state.SkipWithError("the stage's floor plan did not load");
        return;
    }
    Layers::SetName(8, "Floor");
    {
        Scene scene;
        BuildFloorColliders(scene, plan);
        Random::Seed(7);
        std::vector<Vector3> from;
        for (int i = 0; i < 1000; ++i) {
            const NavFloor::Area& a =
                plan.areas[static_cast<std::size_t>(Random::Range(0, static_cast<int>(plan.areas.size())))];
            // Finds the box around the outline; the outline's y is the world's z. Points are drawn
            // from that box, so one may fall outside an outline that is not a rectangle.
            Vector2 lo = a.outline.front(), hi = lo;
            for (Vector2 p : a.outline) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            from.push_back({Random::Range(lo.x, hi.x), a.y + 1, Random::Range(lo.y, hi.y)});
        }
        const int mask = Layers::GetMask({"Floor"});
        long hits = 0, rays = 0;
        for (auto _ : state) {
            for (Vector3 o : from) {
                RaycastHit hit;
                hits += scene.Physics().Raycast(o, {0, -1, 0}, 5, mask, hit);
            }
            rays += static_cast<long>(from.size());
        }
        state.SetItemsProcessed(rays);
        state.counters["hit_share"] = rays ? double(hits) / double(rays) : 0;
        state.counters["colliders"] = double(scene.Physics().ColliderCount());
    }
    // The inner block has already destroyed the scene, so no collider is left when the layer names
    // go.
    Layers::Reset();
}
BENCHMARK(BM_StageFloorRays);

} // namespace

BENCHMARK_MAIN();
