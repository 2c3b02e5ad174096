// Cost of a waiting line's moves. BM_LineRound: one round of a full five-slot line, in which the head's
// customer is served and goes, the line is pulled forward, every walker arrives and the served customer
// joins the back again, with the heap allocations such a round makes (counted by the program's
// allocation counter; the goal is none). BM_DenseLine/N: the same line with N customers, the five
// holding its slots and the rest walking to its last slot as a counter's crowd does; in a round the
// head is served, the line moves up, the first walker to reach the freed last slot takes it and every
// other one finds it held, turns back and queues there again (items: customers, so the time per item
// is the cost per customer and round, the same at every N when the books cost O(1) per move). The
// customers have no path agent, so only the line and the customers' own bookkeeping are measured.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AllocationCounter.h"
#include "engine/animation/Animator.h"
#include "engine/core/FifoPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/VariableManager.h"
#include "game/people/CustomerController.h"
#include "game/queues/WaitingLine.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/stage/Facility.h"

namespace {

/// Lets the customers walking to a slot arrive, head first, the first walker of a slot at a time (the
/// one a slot was handed to at once included), until nobody walks.
void SettleLine(const std::vector<WaitingLine*>& slots) {
    for (bool moved = true; moved;) {
        moved = false;
        for (WaitingLine* slot : slots)
            for (const CustomerHandle& h : slot->CommingList()) {
                CustomerController* c = h.Get();
                if (c && c->CurrentWaitLine() == slot &&
                    (slot->EnableTarget() || slot->WaitingHuman() == c)) {
                    slot->ArriveHuman(*c); // changes the list: on to the next slot
                    moved = true;
                    break;
                }
            }
    }
}

/// A five-slot line (the counter's length) and `count` customers: the first five hold the slots, the
/// others walk to the last one.
struct LineBench {
    engine::Scene scene;
    WaitingLineConroller* controller = nullptr;
    WaitingLineAtFirst* head = nullptr;
    engine::FifoPool<CustomerController> pool;
    std::vector<CustomerController*> customers;

    explicit LineBench(int count) {
        engine::Log::SetConsole(false);
        scene.CreateObject("VariableManager")->AddComponent<VariableManager>();
        engine::GameObject* root = scene.CreateObject("Line");
        controller = root->AddComponent<WaitingLineConroller>();
        for (int i = 0; i < 2; ++i)
            controller->m_lines.push_back(&scene.CreateObject("P", &root->GetTransform())->GetTransform());
        controller->m_lines[1]->SetPosition({10, 0, 0});
        auto* facility = scene.CreateObject("Facility")->AddComponent<Facility>();
        head = facility->GenerateLine(controller, 0, [](CustomerController&) {});
        for (int i = 0; i < count; ++i) {
            engine::GameObject* o = scene.CreateObject("Customer" + std::to_string(i));
            scene.CreateObject("Model", &o->GetTransform())->AddComponent<engine::Animator>();
            auto* c = o->AddComponent<CustomerController>();
            c->HumanContoller::Initialize();
            c->SetState(::CustomerState::Bed);
            c->SetHandle(pool.Adopt(*c));
            customers.push_back(c);
        }
        scene.Begin();
        for (CustomerController* c : customers) {
            c->SetDestination(controller->GetWaitingLine(), true);
            if (c->CurrentWaitLine()->EnableTarget()) c->CurrentWaitLine()->ArriveHuman(*c);
        }
    }
    const std::vector<WaitingLine*>& Slots() const { return controller->WaitingLineList(); }
};

void BM_LineRound(benchmark::State& state) {
    LineBench line(5);
    const std::vector<WaitingLine*>& slots = line.Slots();
    WaitingLineAtFirst* head = line.head;
    WaitingLineConroller* controller = line.controller;

    auto round = [&] {
        CustomerController* served = head->WaitingHuman();
        head->MoveHuman();
        SettleLine(slots);
        served->SetDestination(controller->GetWaitingLine(), true);
        served->CurrentWaitLine()->ArriveHuman(*served);
    };
    for (int i = 0; i < 10; ++i)
        round();
    if (slots.back()->WaitingHuman() == nullptr) std::abort(); // the line must stay full

    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        round();
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_round"] = benchmark::Counter(
        static_cast<double>(AllocationCounter::Count() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LineRound);

/// One round of the dense line (see the top of the file). Not inlined, so that a profiler can count
/// the rounds alone: `--toggle-collect='*DenseRound*'`.
[[gnu::noinline]] void DenseRound(LineBench& line) {
    const std::vector<WaitingLine*>& slots = line.Slots();
    WaitingLine* last = slots.back();
    CustomerController* served = line.head->WaitingHuman();
    line.head->MoveHuman();
    SettleLine(slots); // the line moves up; the first walker listed at the last slot takes it
    for (CustomerController* c : line.customers) {
        if (c == served || c->CurrentWaitLine() != last || last->WaitingHuman() == c) continue;
        last->RemoveCommingHuman(*c); // held: it stops walking there, as on reaching it
        c->SetDestination(line.controller->GetWaitingLine(), true);
    }
    served->SetDestination(line.controller->GetWaitingLine(), true);
}

void BM_DenseLine(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    LineBench line(count);
    for (int i = 0; i < 10; ++i)
        DenseRound(line);
    const std::vector<WaitingLine*>& slots = line.Slots();
    for (const WaitingLine* slot : slots)
        if (slot->WaitingHuman() == nullptr) std::abort(); // the line must stay full
    if (slots.back()->CommingList().size() != static_cast<std::size_t>(count) - slots.size()) std::abort();

    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        DenseRound(line);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["allocs_per_round"] = benchmark::Counter(
        static_cast<double>(AllocationCounter::Count() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DenseLine)->Arg(200)->Arg(400)->Arg(1000)->Arg(2000);

} // namespace

BENCHMARK_MAIN();
