// One frame of the whole bath house (every facility at its top level and every staff post bought, as
// --open-all starts it) full of customers: at the stage's own limit, at 400 and at 1,000. Customers
// come every 0.01 s until the limit holds them back, then a minute of play lets every pool and list
// grow to its size. The player serves at the counter, the lockers' spots are cleaned at once and every
// 10 s the player walks through the counter's pile, so that the counter never stops. Reported per
// frame: CPU time, heap allocations, the customers in and the cost per customer. Goals: under 1 ms at
// the stage's limit, under 5 ms at 1,000, the cost per customer about the same at 400 and 1,000, and
// no allocation in a steady frame.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/GameSession.h"
#include "game/core/OpenAllSave.h"
#include "game/money/MoneyStack.h"
#include "game/money/MoneyStack_Part.h"
#include "game/people/NPCManager.h"
#include "game/people/PlayerController.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Facility_Locker.h"
#include "game/stage/Locker.h"
#include "game/stage/Stage.h"

#ifndef BATHHOUSE_CONTENT_DIR
#define BATHHOUSE_CONTENT_DIR "content"
#endif

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The opened bath house with `limit` customers (0: the stage's own limit), made once per size.
class OpenCrowd {
  public:
    explicit OpenCrowd(int limit) {
        m_save = std::filesystem::temp_directory_path() /
                 ("bathhouse-openall-bench-" + std::to_string(getpid()) + "-" + std::to_string(limit));
        std::filesystem::remove_all(m_save);
        std::filesystem::create_directories(m_save);
        engine::Log::SetConsole(false);
        std::string error;
        if (!OpenAllSave::Write(BATHHOUSE_CONTENT_DIR, m_save.string(), error)) {
            m_error = error;
            return;
        }
        GameSession::Settings settings;
        settings.contentDir = BATHHOUSE_CONTENT_DIR;
        settings.saveDir = m_save.string();
        settings.customerLimit = limit;
        settings.spawnInterval = 0.01f;
        m_session = std::make_unique<GameSession>(settings);
        if (!m_session->Load(error)) {
            m_error = error;
            return;
        }
        m_session->Begin();
        engine::Scene& scene = m_session->GetScene();
        Stage* stage = scene.FindObjectOfType<Stage>();
        m_npc = scene.FindObjectOfType<NPCManager>();
        if (!stage || !m_npc) {
            m_error = "no stage";
            return;
        }
        m_counter = dynamic_cast<Facility_Counter*>(stage->GetFacility(FacilityType::Counter));
        m_room = dynamic_cast<Facility_Locker*>(stage->GetFacility(FacilityType::Locker));
        std::vector<WorkerSeat*> seats;
        scene.FindObjectsOfType(seats, true);
        for (WorkerSeat* seat : seats)
            if (m_counter && seat->m_target == m_counter) seat->SeatWorker(stage->PlayerController());
        m_player = stage->PlayerController()->GetGameObject().GetComponent<engine::Collider>();
        // The stage sums its facilities' limits as it opens them, in its first frame.
        Frame(kFrame);
        m_limit = stage->CurrentCustomerMaxCount();
        // One customer a frame at most, one due every 0.01 s: up to 60 a second come in, more than
        // leave even at 1,000.
        for (int i = 0; i < 20000 && InUse() < static_cast<std::size_t>(m_limit); ++i)
            Frame(kFrame);
        for (int i = 0; i < 60 * 60; ++i)
            Frame(kFrame);
        if (InUse() + static_cast<std::size_t>(m_limit) / 10 < static_cast<std::size_t>(m_limit))
            m_error =
                "only " + std::to_string(InUse()) + " of " + std::to_string(m_limit) + " customers came";
    }
    ~OpenCrowd() {
        m_session.reset();
        std::filesystem::remove_all(m_save);
    }

    /// One frame, after the lockers' cleaning spots have been cleaned (a cleaner's work, done at once);
    /// every 10 s the player walks through the counter's pile for a frame.
    void Frame(float dt) {
        if (m_counter && m_counter->m_moneyStack && m_player && ++m_frames % 600 < 2)
            for (MoneyStack_Part* column : m_counter->m_moneyStack->m_moneyStack_Parts) {
                if (m_frames % 600 == 0)
                    column->OnTriggerEnter(*m_player);
                else
                    column->OnTriggerExit(*m_player);
            }
        if (m_room)
            for (const FacilityUpgradeEffect& level : m_room->UpgradeEffects())
                for (const engine::GameObject* o : level.FacilityObjects)
                    if (Locker* locker = o ? o->GetComponent<Locker>() : nullptr)
                        if (CleanInteraction* spot = locker->CleanInteraction(); spot && spot->Active())
                            spot->SetActiveDirty(false, false);
        m_time += dt;
        m_session->RunFrame(dt, m_time);
    }
    std::size_t InUse() const { return m_npc ? m_npc->InUse(NPCType::Customer).size() : 0; }
    int Limit() const { return m_limit; }
    const std::string& Error() const { return m_error; }

  private:
    std::filesystem::path m_save;
    std::unique_ptr<GameSession> m_session;
    Facility_Counter* m_counter = nullptr;
    Facility_Locker* m_room = nullptr;
    NPCManager* m_npc = nullptr;
    engine::Collider* m_player = nullptr;
    std::uint64_t m_frames = 0;
    double m_time = 0;
    int m_limit = 0;
    std::string m_error;
};

void BM_OpenAllFrame(benchmark::State& state) {
    // One game at a time (the game's managers are one per process); a new size replaces the last.
    static std::unique_ptr<OpenCrowd> crowd;
    static int crowdLimit = -1;
    const int limit = static_cast<int>(state.range(0));
    if (!crowd || crowdLimit != limit) {
        crowd.reset();
        crowd = std::make_unique<OpenCrowd>(limit);
        crowdLimit = limit;
    }
    if (!crowd->Error().empty()) {
        state.SkipWithError(crowd->Error().c_str());
        return;
    }
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state)
        crowd->Frame(kFrame);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCounter::Count() - before) / (frames > 0 ? frames : 1);
    state.counters["customers"] = static_cast<double>(crowd->InUse());
    state.counters["limit"] = crowd->Limit();
    // An inverted rate: seconds per customer per frame, printed with its unit.
    state.counters["per_customer"] =
        benchmark::Counter(static_cast<double>(crowd->InUse()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// 0: the stage's own limit with every facility open.
BENCHMARK(BM_OpenAllFrame)->Arg(0)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
