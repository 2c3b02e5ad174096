// Cost of taking an object from a pool and giving it back, at 100, 1,000 and 10,000 pooled objects:
// the bare first-in-first-out pool, the money bundles of ObjectManager (activation and transform reset
// included) and the effects of EffectManager, with half of the pool out in use (so the list of effects
// in use is as long as the idle line). The goal is a constant time per take and per return, whatever
// the pool's size, and no heap allocation (both reported per operation). The holder re-parents what it
// takes, as the game does, so the manager figures include the move back under the manager.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/AllocationCounter.h"
#include "engine/core/FifoPool.h"
#include "engine/core/Scene.h"
#include "game/presentation/Effect.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/ObjectManager.h"

namespace {

/// Times `iteration` (one take and one return) and reports per operation: time and allocations.
/// `warmUp` turns run first, uncounted, so that child lists have reached their longest length (a
/// manager's list holds up to twice its children, counting the slots of those that left, before it
/// closes up: within one round of the pool).
template <class F> void Measure(benchmark::State& state, std::size_t warmUp, F iteration) {
    for (std::size_t i = 0; i < warmUp; ++i)
        iteration();
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        iteration();
        benchmark::ClobberMemory();
    }
    const double ops = 2.0 * static_cast<double>(state.iterations());
    state.counters["allocs_per_op"] =
        static_cast<double>(AllocationCounter::Count() - before) / (ops > 0 ? ops : 1);
    // An inverted rate: seconds per take or return, printed with its unit (ns).
    state.counters["per_op"] =
        benchmark::Counter(2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct Item {
    std::uint64_t payload[4] = {};
};

void BM_FifoPoolTakeReturn(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::deque<Item> items(n);
    engine::FifoPool<Item> pool;
    pool.Reserve(n);
    for (Item& i : items)
        pool.Adopt(i);
    for (Item& i : items)
        pool.Return(i);
    // Each turn takes the oldest idle object and returns it to the back: the whole pool goes round.
    Measure(state, 1, [&pool] {
        Item* i = pool.Take();
        benchmark::DoNotOptimize(i);
        pool.Return(*i);
    });
}
BENCHMARK(BM_FifoPoolTakeReturn)->Arg(100)->Arg(1000)->Arg(10000);

void BM_MoneyBundleTakeReturn(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    engine::Scene scene;
    scene.Reserve(n + 4);
    auto* manager = scene.CreateObject("ObjectManager")->AddComponent<ObjectManager>();
    manager->m_objects.push_back(scene.CreateTemplate("Object_Money"));
    engine::GameObject* pile = scene.CreateObject("Pile");
    scene.Begin();
    std::vector<engine::GameObject*> made;
    for (std::size_t i = 0; i < n; ++i)
        made.push_back(manager->GenerateObject(ObjectType::Money));
    for (std::size_t i = 0; i < n; i += 2)
        manager->ReturnObject(ObjectType::Money, made[i]);
    Measure(state, 2 * n, [manager, pile] {
        engine::GameObject* m = manager->GenerateObject(ObjectType::Money);
        m->GetTransform().SetParent(&pile->GetTransform());
        manager->ReturnObject(ObjectType::Money, m);
    });
}
BENCHMARK(BM_MoneyBundleTakeReturn)->Arg(100)->Arg(1000)->Arg(10000);

void BM_EffectTakeReturn(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    engine::Scene scene;
    scene.Reserve(n + 4);
    auto* manager = scene.CreateObject("EffectManager")->AddComponent<EffectManager>();
    engine::GameObject* customer = scene.CreateObject("Customer");
    engine::GameObject* effect = scene.CreateTemplate("Effect_ChangeCloth");
    effect->AddComponent<Effect>();
    manager->effectObjects.push_back(effect);
    scene.Begin();
    std::vector<Effect*> made;
    for (std::size_t i = 0; i < n; ++i)
        made.push_back(manager->GenerateEffect(EffectType::ChangeCloth));
    for (std::size_t i = 0; i < n; i += 2)
        manager->ReturnEffect(made[i], true);
    Measure(state, 2 * n, [manager, customer] {
        Effect* e = manager->GenerateEffect(EffectType::ChangeCloth);
        e->GetTransform().SetParent(&customer->GetTransform());
        manager->ReturnEffect(e, true);
    });
}
BENCHMARK(BM_EffectTakeReturn)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
