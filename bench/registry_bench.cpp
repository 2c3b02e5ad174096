// Cost of a registry of members (cameras, canvases, live agents): joining and leaving, one at a time
// anywhere in the list and all of them in a row, and walking every member. Each figure is per member
// and per operation at 100, 1,000 and 10,000 members (the goal: the same at every size), with the heap
// allocations the operations make once the registry has its room (the goal: none).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/AllocationCounter.h"
#include "engine/core/Registry.h"

namespace {

struct Member {
    std::uint64_t value = 1;
    engine::Registry<Member>::Slot slot;
};

struct Filled {
    explicit Filled(std::size_t n) : members(n) {
        registry.Reserve(n);
        for (Member& m : members)
            registry.Join(m, m.slot);
    }
    std::vector<Member> members;
    engine::Registry<Member> registry;
};

void Report(benchmark::State& state, std::uint64_t operations, std::uint64_t allocations) {
    state.counters["ns_per_op"] = benchmark::Counter(
        static_cast<double>(operations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_op"] = benchmark::Counter(
        operations ? static_cast<double>(allocations) / static_cast<double>(operations) : 0);
}

/// One member leaves and joins again, each time from another place in the list.
void BM_LeaveAndJoinOne(benchmark::State& state) {
    Filled f(static_cast<std::size_t>(state.range(0)));
    const std::size_t n = f.members.size();
    std::size_t k = 0;
    std::uint64_t ops = 0;
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        Member& m = f.members[k];
        f.registry.Leave(m.slot);
        f.registry.Join(m, m.slot);
        k = (k + 7919) % n; // a prime stride visits every place
        ops += 2;
    }
    Report(state, ops, AllocationCounter::Count() - before);
}

/// Every member leaves, first joined first (the worst case for a list that closes its gaps), then
/// all join again.
void BM_AllLeaveThenJoin(benchmark::State& state) {
    Filled f(static_cast<std::size_t>(state.range(0)));
    std::uint64_t ops = 0;
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        for (Member& m : f.members)
            f.registry.Leave(m.slot);
        for (Member& m : f.members)
            f.registry.Join(m, m.slot);
        ops += 2 * f.members.size();
    }
    Report(state, ops, AllocationCounter::Count() - before);
}

/// Walks every member.
void BM_Walk(benchmark::State& state) {
    Filled f(static_cast<std::size_t>(state.range(0)));
    std::uint64_t sum = 0, visits = 0;
    for (auto _ : state) {
        f.registry.ForEach([&](Member& m) { sum += m.value; });
        visits += f.members.size();
    }
    benchmark::DoNotOptimize(sum);
    Report(state, visits, 0);
}

} // namespace

BENCHMARK(BM_LeaveAndJoinOne)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_AllLeaveThenJoin)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Walk)->Arg(100)->Arg(1000)->Arg(10000);

BENCHMARK_MAIN();
