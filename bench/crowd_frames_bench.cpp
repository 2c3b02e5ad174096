// 300 steady frames of the open-all house full of customers (as openall_bench fills it), at 400, 800
// and 1,000, for counting instructions: under callgrind only these frames are counted, so that the
// difference between two sizes over the same frames gives the cost of one customer-frame.
//
//   valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no
//       build/release/crowd_frames_bench --benchmark_filter='BM_CrowdFrames/800/'  (one line)
//   callgrind_annotate --inclusive=yes callgrind.out.<pid>
//
// Outside callgrind it is an ordinary benchmark (300 frames a size). Reported: the customers in use,
// on average over the frames.

#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/game/OpenAllCrowd.h"
#include "engine/core/Log.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#endif

#ifndef BATHHOUSE_CONTENT_DIR
#define BATHHOUSE_CONTENT_DIR "content"
#endif

namespace {

using open_all::OpenAllCrowd;

void BM_CrowdFrames(benchmark::State& state) {
    engine::Log::SetConsole(false);
    auto crowd = std::make_unique<OpenAllCrowd>(BATHHOUSE_CONTENT_DIR, 1, static_cast<int>(state.range(0)),
                                                0.01f, false);
    crowd->Fill(60 * 60);
    if (!crowd->Error().empty()) {
        state.SkipWithError(crowd->Error().c_str());
        return;
    }
    double inUse = 0;
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    for (auto _ : state) {
        crowd->Frame();
        inUse += static_cast<double>(crowd->InUse());
    }
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;
    state.counters["customers"] = inUse / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CrowdFrames)->Arg(400)->Arg(800)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
