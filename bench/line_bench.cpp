// Cost of a waiting line's moves: one round of a full five-slot line, in which the head's customer is
// served and goes, the line is pulled forward, every walker arrives and the served customer joins the
// back again, with the heap allocations such a round makes (counted by the program's allocation
// counter; the goal is none). The customers have no path agent, so only the line and the customers'
// own bookkeeping are measured.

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

void BM_LineRound(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Scene scene;
    scene.CreateObject("VariableManager")->AddComponent<VariableManager>();
    engine::GameObject* root = scene.CreateObject("Line");
    auto* controller = root->AddComponent<WaitingLineConroller>();
    for (int i = 0; i < 2; ++i)
        controller->m_lines.push_back(&scene.CreateObject("P", &root->GetTransform())->GetTransform());
    controller->m_lines[1]->SetPosition({10, 0, 0});
    auto* facility = scene.CreateObject("Facility")->AddComponent<Facility>();
    WaitingLineAtFirst* head = facility->GenerateLine(controller, 0, [](CustomerController&) {});
    const std::vector<WaitingLine*>& slots = controller->WaitingLineList();

    engine::FifoPool<CustomerController> pool;
    std::vector<CustomerController*> customers;
    for (int i = 0; i < 5; ++i) {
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
        c->CurrentWaitLine()->ArriveHuman(*c);
    }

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

} // namespace

BENCHMARK_MAIN();
