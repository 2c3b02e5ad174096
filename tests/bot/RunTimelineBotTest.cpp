// The timeline of a real game: what its samples say against what the game did, the report's copy, a
// restart that keeps them and goes on, and the staff's time in a house with every post bought.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "../game/OpenAllCrowd.h"
#include "../game/SessionTestRun.h"
#include "../game/StartUpTestSupport.h"
#include "game/bot/Autoplay.h"
#include "game/core/RunReport.h"
#include "game/core/RunTimeline.h"
#include "game/data/StatisticsData.h"
#include "game/money/MoneyLedger.h"
#include "game/people/CustomerStats.h"
#include "game/stage/Facility_AI.h"
#include "game/stage/Stage.h"

using nlohmann::json;

namespace {

/// What the samples add up to.
struct Sums {
    std::int64_t money = 0;
    int served = 0;
    double staffS = 0, longestWaitS = 0;
    std::map<int, std::int64_t> income;
    std::map<int, int> uses;
};

Sums Add(const std::vector<TimelineSample>& samples) {
    Sums s;
    for (const TimelineSample& t : samples) {
        s.money += t.money;
        s.served += t.served;
        s.staffS += t.staffBusyS + t.staffIdleS;
        for (const FacilitySample& f : t.facilities) {
            s.income[f.facility] += f.income;
            s.uses[f.facility] += f.uses;
            s.longestWaitS = std::max(s.longestWaitS, f.longestWaitS);
        }
    }
    return s;
}

/// The samples are the minutes of the game one after another, from `fromS`.
void ExpectMinutes(const std::vector<TimelineSample>& samples, double fromS = 0) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(samples[i].startS, fromS + 60.0 * static_cast<double>(i));
        EXPECT_EQ(samples[i].endS, samples[i].startS + 60);
    }
}

} // namespace

TEST(RunTimelineBot, TheSamplesAddUpToWhatTheGameDidAndARestartKeepsThemAndGoesOn) {
    startup_test::TempDir save;
    std::vector<TimelineSample> kept;
    {
        session_test::Launch game(save.Path());
        Autoplay bot(game.scene());
        game.session->SetInputSource(&bot);
        const RunTimeline* timeline = RunTimeline::Current();
        ASSERT_NE(timeline, nullptr);
        // Two moments: right after minutes 4 and 8 of game time closed.
        for (std::size_t minutes : {4u, 8u}) {
            SCOPED_TRACE(minutes);
            ASSERT_TRUE(game.FramesUntil(60 * 60 * 5, [&] { return timeline->Samples().size() == minutes; }));
            const std::vector<TimelineSample>& samples = timeline->Samples();
            ExpectMinutes(samples);
            Sums sums = Add(samples);
            const MoneyLedger& ledger = *MoneyLedger::Current();
            const CustomerStats& stats = *CustomerStats::Current();
            EXPECT_EQ(sums.money, ledger.PaidByCustomers());
            EXPECT_EQ(sums.served, stats.Served());
            for (const Facility* f : game.stage()->m_facilities)
                EXPECT_EQ(sums.income[f->FacilityNo()], ledger.PaidAt(f->FacilityNo())) << f->FacilityNo();
            // Every customer served went through the locker room twice (in and out), and was let in
            // at the counter first.
            EXPECT_GE(sums.uses[1001], 2 * sums.served);
            EXPECT_GE(sums.uses[1000], sums.served);
            EXPECT_LE(sums.longestWaitS, stats.LongestWait(engine::Time::GameTime()) + 0.0005); // to the ms
            EXPECT_EQ(RunReport::Collect(0)["timeline"], StatisticsData::TimelineJson(samples));
        }
        Sums sums = Add(timeline->Samples());
        EXPECT_GT(sums.money, 0);
        EXPECT_GT(sums.served, 0);
        EXPECT_GT(sums.uses[1000], 0);
        EXPECT_GT(sums.longestWaitS, 0);
        kept = timeline->Samples();
        game.session->SetInputSource(nullptr);
    } // quits: the game saves

    session_test::Launch again(save.Path());
    const RunTimeline* timeline = RunTimeline::Current();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(StatisticsData::TimelineJson(timeline->Samples()), StatisticsData::TimelineJson(kept));
    ASSERT_TRUE(again.FramesUntil(60 * 70, [&] { return timeline->Samples().size() == kept.size() + 1; }));
    const std::vector<TimelineSample>& samples = timeline->Samples();
    ExpectMinutes(samples);
    EXPECT_EQ(samples.back().startS, kept.back().endS) << "the first minute after the restart follows on";
    EXPECT_EQ(samples.back().money, MoneyLedger::Current()->PaidByCustomers());
}

TEST(RunTimelineBot, EveryHiredWorkersMinuteIsCountedBusyOrIdle) {
    open_all::OpenAllCrowd crowd(session_test::ContentDir(), 3, 0, 0, false);
    ASSERT_EQ(crowd.Error(), "");
    crowd.Fill(4 * 60 * 60);
    ASSERT_EQ(crowd.Error(), "");
    const RunTimeline* timeline = RunTimeline::Current();
    ASSERT_NE(timeline, nullptr);
    ASSERT_GE(timeline->Samples().size(), 3u);
    std::vector<const Facility_AI*> posts;
    crowd.Scene().FindObjectsOfType(posts);
    int workers = 0;
    for (const Facility_AI* post : posts)
        workers += post->Worker() != nullptr;
    ASSERT_EQ(workers, 5) << "every post bought";
    double busy = 0, idle = 0;
    for (std::size_t i = 1; i < timeline->Samples().size(); ++i) { // the first minute began at the start
        const TimelineSample& s = timeline->Samples()[i];
        SCOPED_TRACE(i);
        EXPECT_NEAR(s.staffBusyS + s.staffIdleS, 60.0 * workers, workers / 60.0 + 1e-6);
        busy += s.staffBusyS;
        idle += s.staffIdleS;
    }
    EXPECT_GT(busy, 0);
    EXPECT_GT(idle, 0);
}
