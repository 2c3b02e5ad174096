// Cost of the runtime's frame: an empty frame, a frame of many behaviours that only use the per-frame
// hook (all in one phase, then spread over every phase), a frame of behaviours with repeating routines, and
// the heap allocations a steady frame makes (counted with the program's allocation counter; the goal is
// none).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

#include "app/AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Overrides only the per-frame hook.
class Ticker : public engine::Cloneable<Ticker, engine::Behaviour> {
  public:
    void Update() override { ++m_ticks; }
    std::uint64_t m_ticks = 0;
};

/// Keeps one routine going that comes back every frame.
class Repeater : public engine::Cloneable<Repeater, engine::Behaviour> {
  public:
    void Start() override {
        StartRoutine(0, [this]() -> std::optional<float> {
            ++m_resumes;
            return 0.0f;
        });
    }
    std::uint64_t m_resumes = 0;
};

/// Runs frames untimed until the scene is steady, then times one frame per iteration and reports the
/// allocations per frame and, when there are behaviours, the time per behaviour.
void RunSteadyFrames(benchmark::State& state, engine::Scene& scene, std::size_t behaviours) {
    engine::Loop loop(scene);
    double now = 0;
    for (int i = 0; i < 10; ++i)
        loop.RunFrame(kFrame, now += kFrame);

    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        loop.RunFrame(kFrame, now += kFrame);
        benchmark::ClobberMemory();
    }
    const std::uint64_t allocations = AllocationCounter::Count() - before;

    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (behaviours > 0) {
        // An inverted rate: seconds per behaviour per frame, printed with its unit (ns).
        state.counters["per_behaviour"] =
            benchmark::Counter(static_cast<double>(behaviours),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    engine::Scene scene;
    scene.Begin();
    RunSteadyFrames(state, scene, 0);
}
BENCHMARK(BM_EmptyFrame);

void BM_UpdateOnlyBehaviours(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    engine::Scene scene;
    scene.Reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        scene.CreateObject("ticker " + std::to_string(i))->AddComponent<Ticker>();
    scene.Begin();
    RunSteadyFrames(state, scene, n);
}
BENCHMARK(BM_UpdateOnlyBehaviours)->Arg(10000);

/// Overrides only the per-frame hook, in a phase given when it is made.
class PhasedTicker : public engine::Cloneable<PhasedTicker, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return m_phase; }
    void Update() override { ++m_ticks; }
    engine::UpdatePhase m_phase = engine::UpdatePhase::Default;
    std::uint64_t m_ticks = 0;
};

/// The same frame with the behaviours spread over every phase, made in an order unlike the phases'.
void BM_PhasedBehaviours(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    engine::Scene scene;
    scene.Reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        auto* t = scene.CreateObject("ticker " + std::to_string(i))->AddComponent<PhasedTicker>();
        t->m_phase = static_cast<engine::UpdatePhase>((i * 7) % engine::UpdatePhaseCount);
    }
    scene.Begin();
    RunSteadyFrames(state, scene, n);
}
BENCHMARK(BM_PhasedBehaviours)->Arg(10000);

void BM_RepeatingRoutines(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    engine::Scene scene;
    scene.Reserve(n);
    scene.Routines().Reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        scene.CreateObject("repeater " + std::to_string(i))->AddComponent<Repeater>();
    scene.Begin();
    RunSteadyFrames(state, scene, n);
}
BENCHMARK(BM_RepeatingRoutines)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
