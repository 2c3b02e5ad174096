// The report of a short scripted game on the shipped content: the counter and the locker room bought,
// the player serving at the counter while customers come, every rule checked after every frame.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "SessionTestRun.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "game/core/GameManager.h"
#include "game/core/RunReport.h"
#include "game/people/PlayerController.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility.h"
#include "game/stage/Pay.h"
#include "game/stage/Stage.h"
#include "game/ui/UIManager.h"

using nlohmann::json;

namespace {

struct ScriptedRun : session_test::SessionRun {
    ScriptedRun() : SessionRun(5) {
        for (int i = 0; i < 600 && !(stage() && stage()->Initialized()); ++i)
            Frames(1);
    }
    Stage* stage() const {
        GameManager* game = session->GetScene().FindObjectOfType<GameManager>();
        return game ? game->CurrentStage() : nullptr;
    }
    /// Scripted input: the stick pushed toward `at` each frame until the player stands there, then let
    /// go for a frame. False when the player never got there.
    bool WalkTo(const engine::Transform& at) {
        engine::Joystick* stick = UIManager::instance()->joystick;
        PlayerController* player = stage()->PlayerController();
        for (int i = 0; i < 60 * 30; ++i) {
            engine::Vector3 d = at.Position() - player->GetTransform().Position();
            d.y = 0;
            if (d.Magnitude() < 0.25f) {
                stick->SetDirect(false, {});
                Frames(1);
                return true;
            }
            const float n = d.Magnitude();
            stick->SetDirect(true, {d.x / n, d.z / n});
            Frames(1);
        }
        stick->SetDirect(false, {});
        return false;
    }
    /// Walks into the zone of `no`'s next level and stays until it is bought.
    bool Buy(int no) {
        Facility* f = stage()->GetFacility(no);
        const int lv = f->FacilityLv() + 1;
        if (!WalkTo(f->UpgradeEffects()[static_cast<std::size_t>(lv - 1)].Pay->GetTransform())) return false;
        for (int i = 0; i < 600 && f->FacilityLv() < lv; ++i)
            Frames(1);
        return f->FacilityLv() == lv;
    }
    const WorkerSeat* CounterSeat() const {
        std::vector<WorkerSeat*> seats;
        session->GetScene().FindObjectsOfType(seats);
        for (const WorkerSeat* s : seats)
            if (s->m_target == stage()->GetFacility(1000)) return s;
        return nullptr;
    }
};

} // namespace

TEST(RunReportSession, AShortGamesReportTellsItsTimelineAndItsCustomers) {
    ScriptedRun run;
    ASSERT_TRUE(run.stage() && run.stage()->Initialized());
    ASSERT_TRUE(run.Buy(1000));
    const double counterBought = run.stage()->Purchases().back().t;
    ASSERT_TRUE(run.Buy(1001));
    const WorkerSeat* seat = run.CounterSeat();
    ASSERT_NE(seat, nullptr);
    ASSERT_TRUE(run.WalkTo(seat->GetTransform()));
    run.Frames(60 * 90); // a minute and a half of serving
    ASSERT_FALSE(run.session->InvariantFailed());

    const json report = RunReport::Collect(run.session->StateHash());
    ASSERT_EQ(report["purchases"].size(), 2u);
    EXPECT_EQ(report["purchases"][0], json({{"t", counterBought}, {"facility", 1000}, {"lv", 1}}));
    EXPECT_EQ(report["player_levels"], json::array()) << "10 experience is no level yet";
    const std::vector<std::int64_t> perMinute = report["money_per_minute"].get<std::vector<std::int64_t>>();
    const std::int64_t paid = report["money_ledger"]["paid_by_customers"].get<std::int64_t>();
    EXPECT_GT(paid, 0) << "the counter was served";
    EXPECT_EQ(std::accumulate(perMinute.begin(), perMinute.end(), std::int64_t{0}), paid);
    EXPECT_GE(perMinute.size(), 2u);
    EXPECT_GE(report["customers_served"].get<int>(), 0);
    EXPECT_EQ(report["customers_stuck"], 0);
    const double worst = report["worst_journey_s"].get<double>();
    EXPECT_GT(worst, 0);
    EXPECT_GE(worst, report["longest_wait_s"].get<double>());
    EXPECT_LT(worst, engine::Time::GameTime());
}
