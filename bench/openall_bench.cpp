// One frame of the whole bath house (every facility at its top level and every staff post bought, as
// --open-all starts it) full of customers: at the stage's own limit, at 400, 1,000, 3,000 and 10,000
// (the house holds about 1,200 of the last two: the rest walk home, and count as in use). Customers
// come every 0.01 s until the limit holds them back, then a minute of play lets every pool and list
// grow to its size. The hired staff serve and clean, the lockers' spots are cleaned at once and every
// 10 s the player walks through every money pile, so that the customers keep going round the whole
// house. Reported per frame: CPU time, heap allocations (all, and in the frames that write no save),
// the customers in and the cost per customer; and the process's peak resident memory so far.
// Goals: under 1 ms at the stage's limit, under 5 ms at 1,000, the cost per customer about the same at
// 400 and 1,000, no allocation in a steady frame at any size, and under 60 MB at 3,000. The same frames
// again with the invariants checked.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <memory>

#include "../tests/game/OpenAllCrowd.h"
#include "app/AllocationCounter.h"
#include "engine/core/Log.h"
#include "game/data/UserDataManager.h"

#ifndef BATHHOUSE_CONTENT_DIR
#define BATHHOUSE_CONTENT_DIR "content"
#endif

namespace {

using open_all::OpenAllCrowd;

/// The game of `limit` customers, filled: one game at a time (the game's managers are one per process),
/// so a new size or a new checking replaces the last.
std::unique_ptr<OpenAllCrowd>& FilledCrowd(int limit, bool checkInvariants) {
    static std::unique_ptr<OpenAllCrowd> crowd;
    static int crowdLimit = -1;
    static bool crowdChecks = false;
    if (!crowd || crowdLimit != limit || crowdChecks != checkInvariants) {
        crowd.reset();
        engine::Log::SetConsole(false);
        crowd = std::make_unique<OpenAllCrowd>(BATHHOUSE_CONTENT_DIR, 1, limit, 0.01f, checkInvariants);
        // One customer a frame at most, one due every 0.01 s: up to 60 a second come in, more than
        // leave even at 1,000; then a minute of play.
        crowd->Fill(60 * 60, limit < 3000);
        crowdLimit = limit;
        crowdChecks = checkInvariants;
    }
    return crowd;
}

void BM_OpenAllFrame(benchmark::State& state) {
    const int limit = static_cast<int>(state.range(0));
    std::unique_ptr<OpenAllCrowd>& crowd = FilledCrowd(limit, false);
    if (!crowd->Error().empty()) {
        state.SkipWithError(crowd->Error().c_str());
        return;
    }
    const engine::SaveStore& store = crowd->Scene().FindObjectOfType<UserDataManager>()->Store();
    std::uint64_t steady = 0, steadyFrames = 0, saves = 0;
    const std::uint64_t first = AllocationCounter::Count();
    for (auto _ : state) {
        const std::uint64_t before = AllocationCounter::Count(), writes = store.WriteCount();
        crowd->Frame();
        if (store.WriteCount() != writes) {
            ++saves;
        } else {
            steady += AllocationCounter::Count() - before;
            ++steadyFrames;
        }
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCounter::Count() - first) / (frames > 0 ? frames : 1);
    state.counters["steady_allocs_per_frame"] =
        static_cast<double>(steady) / static_cast<double>(steadyFrames > 0 ? steadyFrames : 1);
    state.counters["autosaves"] = static_cast<double>(saves);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["customers"] = static_cast<double>(crowd->InUse());
    state.counters["limit"] = crowd->Limit();
    // An inverted rate: seconds per customer per frame, printed with its unit.
    state.counters["per_customer"] =
        benchmark::Counter(static_cast<double>(crowd->InUse()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// 0: the stage's own limit with every facility open.
BENCHMARK(BM_OpenAllFrame)->Arg(0)->Arg(400)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frame with every invariant checked after it (--check-invariants), as a game of its own
// (filled with the checker on). Goal: within 1.5x of the frame without it.
void BM_OpenAllFrameCheckingInvariants(benchmark::State& state) {
    std::unique_ptr<OpenAllCrowd>& crowd = FilledCrowd(static_cast<int>(state.range(0)), true);
    if (!crowd->Error().empty()) {
        state.SkipWithError(crowd->Error().c_str());
        return;
    }
    for (auto _ : state)
        crowd->Frame();
    if (crowd->Session().InvariantFailed()) state.SkipWithError("an invariant broke");
    state.counters["customers"] = static_cast<double>(crowd->InUse());
    state.counters["per_customer"] =
        benchmark::Counter(static_cast<double>(crowd->InUse()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenAllFrameCheckingInvariants)->Arg(0)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
