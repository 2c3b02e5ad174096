// One frame of the shipped bath house with 200 customers in it: walking in from the street, queueing
// at the counter, paying, changing at the lockers and walking out (the customer limit raised to 200,
// customers coming every 0.02 to 0.05 s so that the limit is reached, the counter and the locker room
// bought). The player serves at the counter and the lockers are kept
// clean through the game's own calls, so that the counter never stops. Reported per frame: CPU time,
// heap allocations, and the cost per customer. The goal is under 1 ms and no allocation.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "../tests/game/ClosedLoopPlayer.h"
#include "../tests/game/CrowdChores.h"
#include "app/AllocationCounter.h"
#include "engine/core/FifoPool.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/GameSession.h"
#include "game/core/VariableManager.h"
#include "game/people/NPCManager.h"

#ifndef BATHHOUSE_CONTENT_DIR
#define BATHHOUSE_CONTENT_DIR "content"
#endif

namespace {

constexpr int kCustomers = 200;
constexpr float kFrame = 1.0f / 60.0f;

/// The bath house with its 200 customers, made once for every run of the benchmark.
class Crowd {
  public:
    Crowd() {
        m_save = std::filesystem::temp_directory_path() /
                 ("bathhouse-customers-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_save);
        std::filesystem::create_directories(m_save);
        engine::Log::SetConsole(false);
        GameSession::Settings settings;
        settings.contentDir = BATHHOUSE_CONTENT_DIR;
        settings.saveDir = m_save.string();
        settings.customerLimit = kCustomers;
        m_session = std::make_unique<GameSession>(settings);
        std::string error;
        if (!m_session->Load(error)) {
            m_error = error;
            return;
        }
        m_session->Begin();
        engine::Scene& scene = m_session->GetScene();
        // The player buys the counter and the locker room as a person would.
        long_run::ClosedLoopPlayer buyer(scene);
        m_session->SetInputSource(&buyer);
        Stage* stage = scene.FindObjectOfType<Stage>();
        for (int i = 0; i < 60 * 60 && !Open(stage); ++i)
            Frame(kFrame);
        m_session->SetInputSource(nullptr);
        if (!Open(stage)) {
            m_error = "the counter and the locker room were not bought";
            return;
        }
        m_counter = dynamic_cast<Facility_Counter*>(stage->GetFacility(FacilityType::Counter));
        m_room = dynamic_cast<Facility_Locker*>(stage->GetFacility(FacilityType::Locker));
        std::vector<WorkerSeat*> seats;
        scene.FindObjectsOfType(seats, true);
        for (WorkerSeat* seat : seats)
            if (seat->m_target == m_counter) seat->SeatWorker(stage->PlayerController());
        m_player = stage->PlayerController()->GetGameObject().GetComponent<engine::Collider>();
        // Customers come every 2 to 4 s and most stay a minute or two, so that about 30 are in at once;
        // for 200 they come every 0.02 to 0.05 s here (a tuning value), until the limit holds them back.
        if (VariableManager* vars = scene.FindObjectOfType<VariableManager>())
            vars->CustomerGenerateTime = {0.02f, 0.05f};
        m_npc = scene.FindObjectOfType<NPCManager>();
        for (int i = 0; i < 20000 && InUse() < kCustomers; ++i)
            Frame(0.1f);
        // Then a minute at the normal frame time, so that every pool and list has grown to its size.
        for (int i = 0; i < 60 * 60; ++i)
            Frame(kFrame);
        if (InUse() + 10 < kCustomers) m_error = "only " + std::to_string(InUse()) + " customers came";
    }
    ~Crowd() {
        m_session.reset();
        std::filesystem::remove_all(m_save);
    }

    /// One frame, after the lockers' cleaning spots have been cleaned (a cleaner's work, done at once);
    /// every 10 s the player walks through the counter's pile (it enters its columns for a frame), so
    /// that the bundles go round their pool instead of piling up.
    void Frame(float dt) {
        if (m_counter && m_counter->m_moneyStack && m_player)
            crowd_chores::VisitPile(*m_counter->m_moneyStack, *m_player, ++m_frames);
        if (m_room) crowd_chores::CleanLockers(*m_room);
        m_time += dt;
        m_session->RunFrame(dt, m_time);
    }
    std::size_t InUse() const { return m_npc ? m_npc->InUse(NPCType::Customer).size() : 0; }
    const std::string& Error() const { return m_error; }

  private:
    static bool Open(const Stage* stage) {
        const Facility* counter = stage ? stage->GetFacility(FacilityType::Counter) : nullptr;
        const Facility* room = stage ? stage->GetFacility(FacilityType::Locker) : nullptr;
        return counter && room && counter->Open() && room->Open();
    }

    std::filesystem::path m_save;
    std::unique_ptr<GameSession> m_session;
    Facility_Counter* m_counter = nullptr;
    Facility_Locker* m_room = nullptr;
    NPCManager* m_npc = nullptr;
    engine::Collider* m_player = nullptr;
    std::uint64_t m_frames = 0;
    double m_time = 0;
    std::string m_error;
};

void BM_CustomersFrame(benchmark::State& state) {
    static Crowd crowd;
    if (!crowd.Error().empty()) {
        state.SkipWithError(crowd.Error().c_str());
        return;
    }
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state)
        crowd.Frame(kFrame);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCounter::Count() - before) / (frames > 0 ? frames : 1);
    state.counters["customers"] = static_cast<double>(crowd.InUse());
    // An inverted rate: seconds per customer per frame, printed with its unit.
    state.counters["per_customer"] =
        benchmark::Counter(static_cast<double>(kCustomers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CustomersFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
