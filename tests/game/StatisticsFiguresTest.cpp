// The statistics panel's figures from the timeline's samples: one point per minute as it is, the
// facilities summed over the game (their longest wait the longest of all), and a long game merged into
// at most kMostPoints points of rates per minute.
#include <gtest/gtest.h>

#include <vector>

#include "game/ui/StatisticsFigures.h"

namespace {

TimelineSample Minute(int i, std::int64_t money, int served, std::vector<FacilitySample> facilities = {}) {
    TimelineSample s;
    s.startS = 60.0 * i;
    s.endS = s.startS + 60;
    s.money = money;
    s.served = served;
    s.staffBusyS = 10.0 * i;
    s.staffIdleS = 60.0 - 10.0 * i;
    s.facilities = std::move(facilities);
    return s;
}

} // namespace

TEST(StatisticsFigures, MinutesShowAsTheyAreAndFacilitiesAddUpOverTheGame) {
    const std::vector<TimelineSample> samples = {
        Minute(0, 40, 1, {{1000, 12.5, 3, 30}, {1001, 4, 2, 10}}),
        Minute(1, 0, 0),
        Minute(2, 95, 4, {{1000, 8, 5, 60}, {2011, 31, 1, 20}}),
    };
    StatisticsFigures f;
    f.Take(samples);
    EXPECT_EQ(f.moneyPerMinute, (std::vector<float>{40, 0, 95}));
    EXPECT_EQ(f.servedPerMinute, (std::vector<float>{1, 0, 4}));
    EXPECT_EQ(f.staffBusyPerMinute, (std::vector<float>{0, 10, 20}));
    EXPECT_EQ(f.staffIdlePerMinute, (std::vector<float>{60, 50, 40}));
    EXPECT_DOUBLE_EQ(f.startS, 0);
    EXPECT_DOUBLE_EQ(f.endS, 180);

    ASSERT_EQ(f.facilities.size(), 3u); // by number
    EXPECT_EQ(f.facilities[0].facility, 1000);
    EXPECT_EQ(f.facilities[0].name, "Counter");
    EXPECT_EQ(f.facilities[0].uses, 8);
    EXPECT_DOUBLE_EQ(f.facilities[0].longestWaitS, 12.5);
    EXPECT_EQ(f.facilities[0].income, 90);
    EXPECT_EQ(f.facilities[1].facility, 1001);
    EXPECT_EQ(f.facilities[2].name, "Hot pool");
    EXPECT_EQ(f.income, 120);
    EXPECT_DOUBLE_EQ(f.IncomeShare(f.facilities[0]), 0.75);

    // Taken again, nothing of the last figures stays.
    f.Take({});
    EXPECT_TRUE(f.moneyPerMinute.empty());
    EXPECT_TRUE(f.facilities.empty());
    EXPECT_EQ(f.income, 0);
    EXPECT_DOUBLE_EQ(f.IncomeShare({}), 0);
}

TEST(StatisticsFigures, ALongGameIsMergedIntoRatesPerMinute) {
    struct Case {
        std::size_t minutes, points, perPoint;
    };
    const Case cases[] = {
        {StatisticsFigures::kMostPoints, StatisticsFigures::kMostPoints, 1},
        {StatisticsFigures::kMostPoints + 1, 31, 2}, // 61 minutes: 30 pairs and one left over
        {600, 60, 10},
    };
    for (const Case& c : cases) {
        std::vector<TimelineSample> samples;
        for (std::size_t i = 0; i < c.minutes; ++i)
            samples.push_back(Minute(static_cast<int>(i), static_cast<std::int64_t>(i % 2 ? 30 : 10), 1));
        StatisticsFigures f;
        f.Take(samples);
        ASSERT_EQ(f.moneyPerMinute.size(), c.points) << c.minutes;
        // Each point's money per minute is the mean of its minutes.
        EXPECT_FLOAT_EQ(f.moneyPerMinute[0], c.perPoint == 1 ? 10.0f : 20.0f) << c.minutes;
        EXPECT_FLOAT_EQ(f.servedPerMinute.back(), 1) << c.minutes;
    }

    // A span merged by the timeline (beyond ten hours of game) counts per minute of its length.
    TimelineSample hour = Minute(0, 600, 120);
    hour.endS = 3600;
    StatisticsFigures f;
    f.Take(std::vector<TimelineSample>{hour});
    EXPECT_FLOAT_EQ(f.moneyPerMinute[0], 10);
    EXPECT_FLOAT_EQ(f.servedPerMinute[0], 2);
}

TEST(StatisticsFigures, FacilitiesAreNamedAsAPlayerCallsThem) {
    EXPECT_EQ(StatisticsFigures::FacilityName(2001), "Showers 1");
    EXPECT_EQ(StatisticsFigures::FacilityName(2013), "Sauna");
    EXPECT_EQ(StatisticsFigures::FacilityName(3003), "Scrub bath");
    EXPECT_EQ(StatisticsFigures::FacilityName(4242), "#4242");
}
