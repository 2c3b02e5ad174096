// The report's timeline: the player levels reached with their game time, the money customers paid per
// minute, beside the purchases, from a staged bath house whose levels are bought at the zones.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StageTestScene.h"
#include "engine/core/Time.h"
#include "game/core/GamePaths.h"
#include "game/core/RunReport.h"
#include "game/core/RunTimeline.h"
#include "game/data/StatisticsData.h"
#include "game/data/UserDataManager.h"
#include "game/money/MoneyLedger.h"

using nlohmann::json;

namespace {

/// Counter 1000 with two levels (5 and 20 experience); player levels at 5, 10 and 25 experience, so
/// the first level bought gives level 1 and the second gives levels 2 and 3 at once. A money ledger
/// and the timeline watch the run; the save starts at player level 0, and the stage starts at once
/// unless the test starts it.
struct TimelineScene : StageTestScene {
    Facility* counter = nullptr;
    RunTimeline* timeline = nullptr;

    explicit TimelineScene(bool start = true) {
        Tables({Row(1000, 1, 10, 5, 10, 3), Row(1000, 2, 20, 20, 20, 4)},
               {Gate(1000, 1), Gate(1000, 2, 1000, 1)}, {{0, 0}, {1, 5}, {2, 10}, {3, 25}, {4, 1000000}});
        counter = AddFacility(1000, 2);
        scene.CreateObject("MoneyLedger")->AddComponent<MoneyLedger>();
        timeline = scene.CreateObject("RunWatch")->AddComponent<RunTimeline>();
        if (!start) return;
        Start(100);
        Frame();
    }
    double Now() const { return engine::Time::GameTime(); }
    /// Frames of a quarter second until game time `t`.
    void RunTo(double t) {
        while (Now() < t)
            loop.RunFrame(0.25f, 0);
    }
    /// Pays at the zone of the counter's next level until it is bought; its game time.
    double Buy() {
        const int lv = counter->FacilityLv() + 1;
        StandIn(ZoneOf(counter, lv));
        for (int i = 0; i < 400 && counter->FacilityLv() < lv; ++i)
            Frame();
        EXPECT_EQ(counter->FacilityLv(), lv);
        return stage->Purchases().empty() ? -1 : stage->Purchases().back().t;
    }
};

} // namespace

TEST(RunTimeline, LevelsReachedArriveWithTheirPurchaseAndPaymentsFallInTheirMinute) {
    TimelineScene s;
    s.RunTo(10);
    MoneyLedger::Paid(10);
    s.RunTo(30);
    const double first = s.Buy();
    s.RunTo(70);
    MoneyLedger::Paid(30);
    s.Frame();
    MoneyLedger::Paid(2);
    s.RunTo(130);
    const double second = s.Buy();
    ASSERT_GT(second, 120.0);
    MoneyLedger::Paid(5); // after the last frame: the report still counts it

    const json report = RunReport::Collect(0);
    ASSERT_EQ(report["purchases"].size(), 2u);
    EXPECT_EQ(report["purchases"][0]["t"].get<double>(), first);
    EXPECT_EQ(report["purchases"][1]["lv"], 2);
    const json want =
        json::array({{{"t", first}, {"lv", 1}}, {{"t", second}, {"lv", 2}}, {{"t", second}, {"lv", 3}}});
    EXPECT_EQ(report["player_levels"], want);
    EXPECT_EQ(report["money_per_minute"], json::array({10, 32, 5}));
    EXPECT_EQ(MoneyLedger::Current()->PaidByCustomers(), 47);
}

TEST(RunTimeline, TheLevelsOfTheLoadedSaveAreNoLevelsReached) {
    TimelineScene s(false);
    s.Frames(3);
    s.data->Load({}); // the save is loaded some frames before the stage starts
    s.data->SetMoney(100);
    s.data->SetPlayerLv(2);
    s.data->SetPlayerExperience(20);
    s.Frames(3);
    s.stage->Initialize();
    s.Frames(3);
    EXPECT_TRUE(s.timeline->PlayerLevels().empty());
    const double bought = s.Buy(); // 25 experience: level 3
    const std::vector<RunTimeline::Level>& reached = s.timeline->PlayerLevels();
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_EQ(reached[0].lv, 3);
    EXPECT_EQ(reached[0].t, bought);
}

TEST(RunTimeline, EachFinishedMinuteIsASampleOfWhatWasPaidInItFollowingTheSavedOnes) {
    TimelineScene s(false);
    {
        // The last launch kept two minutes; this run's minutes follow them.
        engine::SaveStore store;
        ASSERT_TRUE(store.Open(GamePaths::Save(UserDataManager::kSaveFile)));
        const StatisticsData kept{{{0, 60, 3, 0, 0, 0, {{1000, 0, 0, 3}}}, {60, 120, 0, 0, 0, 0, {}}}};
        ASSERT_TRUE(store.Save(UserDataManager::STATISTICS, kept.ToJson(), StatisticsData::kFormatVersion));
    }
    s.Start(100);
    s.Frame();
    ASSERT_EQ(s.timeline->Samples().size(), 2u);
    s.RunTo(10);
    MoneyLedger::Paid(10, 1000);
    MoneyLedger::Paid(4); // paid at no facility: in the money, in no facility's income
    s.RunTo(59.5);
    EXPECT_EQ(s.timeline->Samples().size(), 2u) << "the first minute is not over";
    s.RunTo(60);
    MoneyLedger::Paid(7, 1000);
    s.RunTo(180);

    const std::vector<TimelineSample>& samples = s.timeline->Samples();
    ASSERT_EQ(samples.size(), 5u);
    struct Want {
        double start;
        std::int64_t money, income;
    };
    const Want want[] = {{120, 14, 10}, {180, 7, 7}, {240, 0, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TimelineSample& got = samples[i + 2];
        EXPECT_EQ(got.startS, want[i].start);
        EXPECT_EQ(got.endS, want[i].start + 60);
        EXPECT_EQ(got.money, want[i].money);
        EXPECT_EQ(got.served, 0);
        if (want[i].income == 0) {
            EXPECT_TRUE(got.facilities.empty()) << "a facility with nothing in the span is left out";
            continue;
        }
        ASSERT_EQ(got.facilities.size(), 1u);
        EXPECT_EQ(got.facilities[0].facility, 1000);
        EXPECT_EQ(got.facilities[0].income, want[i].income);
    }
    EXPECT_TRUE(s.data->StatisticsChanged()) << "written with the next save";

    const json report = RunReport::Collect(0);
    EXPECT_EQ(report["timeline"], StatisticsData::TimelineJson(samples));
    EXPECT_EQ(report["timeline"][2]["start_s"], 120.0);
    EXPECT_EQ(report["timeline"][2]["facilities"][0]["income"], 10);
    EXPECT_EQ(report["timeline"][2]["facilities"][0]["facility"], 1000);
    EXPECT_EQ(report["money_per_minute"], json::array({14, 7, 0, 0})) << "as before";
}
