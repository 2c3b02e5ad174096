// The timeline's bound: ten hours of one-minute samples, then the oldest spans merge (2, 4, ...
// minutes) so that the list never grows past 600, keeping every sum and the longest waits.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/core/RunTimelineSpans.h"

namespace {

/// Minute `i` of a synthetic game: money i + 1, one served every other minute, a minute of one
/// worker's time split 40/20, and facility 1000 (every minute) and 2001 (every third) with a wait of
/// i seconds, one use and income i.
TimelineSample Minute(int i) {
    TimelineSample s;
    s.startS = 60.0 * i;
    s.endS = s.startS + 60;
    s.money = i + 1;
    s.served = i % 2;
    s.staffBusyS = 40;
    s.staffIdleS = 20;
    s.facilities.push_back({1000, static_cast<double>(i), 1, i});
    if (i % 3 == 0) s.facilities.push_back({2001, static_cast<double>(i) / 2, 1, 2 * std::int64_t{i}});
    return s;
}

std::vector<TimelineSample> Game(int minutes, std::vector<std::vector<FacilitySample>>* spare = nullptr) {
    std::vector<TimelineSample> samples;
    for (int i = 0; i < minutes; ++i)
        RunTimelineSpans::Append(samples, Minute(i), RunTimelineSpans::kMaxSamples, spare);
    return samples;
}

double Span(const TimelineSample& s) {
    return s.endS - s.startS;
}

} // namespace

TEST(RunTimelineSpans, TenHoursAreKeptMinuteByMinuteAndLongerGamesMergeTheOldestIntoDoublingSpans) {
    struct Case {
        int minutes;
        std::size_t samples;      // list length
        double oldestSpanMinutes; // span of the first sample
        double newestSpanMinutes; // span of the last sample
    };
    const std::vector<Case> cases = {
        {1, 1, 1, 1},          {600, 600, 1, 1}, // ten hours: no merge
        {601, 600, 2, 1},                        // the oldest two minutes pair up first
        {700, 600, 2, 1},                        // a hundred pairs later
        {1200, 600, 4, 1},     // twenty hours: spans of 2 minutes, the first of 4, the newest alone
        {2400, 600, 8, 1},     // long games stay at 600, the oldest spans the longest
        {10000, 600, 32, 1},   // about a week of play
        {100000, 600, 256, 1}, // about 70 days
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        const std::vector<TimelineSample> samples = Game(c.minutes);
        ASSERT_EQ(samples.size(), c.samples);
        EXPECT_EQ(Span(samples.front()), 60 * c.oldestSpanMinutes);
        EXPECT_EQ(Span(samples.back()), 60 * c.newestSpanMinutes);
        // The whole game, without gaps; spans of whole powers of two minutes, never longer than the
        // one before, and the sums and longest waits of what they cover.
        EXPECT_EQ(samples.front().startS, 0);
        EXPECT_EQ(samples.back().endS, 60.0 * c.minutes);
        std::int64_t money = 0, income1000 = 0, income2001 = 0;
        int served = 0, uses = 0;
        double busy = 0, idle = 0, longest1000 = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const TimelineSample& s = samples[i];
            const double minutes = Span(s) / 60;
            EXPECT_EQ(std::exp2(std::round(std::log2(minutes))), minutes) << i;
            if (i > 0) {
                EXPECT_EQ(s.startS, samples[i - 1].endS) << i;
                EXPECT_LE(Span(s), Span(samples[i - 1])) << i;
            }
            money += s.money;
            served += s.served;
            busy += s.staffBusyS;
            idle += s.staffIdleS;
            ASSERT_FALSE(s.facilities.empty());
            for (std::size_t f = 1; f < s.facilities.size(); ++f)
                EXPECT_LT(s.facilities[f - 1].facility, s.facilities[f].facility);
            for (const FacilitySample& f : s.facilities) {
                uses += f.uses;
                (f.facility == 1000 ? income1000 : income2001) += f.income;
                if (f.facility == 1000) {
                    // The longest wait of a span is that of its last minute (minute i waits i s).
                    EXPECT_EQ(f.longestWaitS, s.endS / 60 - 1) << i;
                    longest1000 = std::max(longest1000, f.longestWaitS);
                }
            }
        }
        const std::int64_t n = c.minutes, thirds = (n + 2) / 3;
        EXPECT_EQ(money, n * (n + 1) / 2);
        EXPECT_EQ(served, c.minutes / 2);
        EXPECT_EQ(busy, 40.0 * c.minutes);
        EXPECT_EQ(idle, 20.0 * c.minutes);
        EXPECT_EQ(uses, n + thirds);
        EXPECT_EQ(income1000, n * (n - 1) / 2);
        EXPECT_EQ(income2001, 2 * 3 * (thirds * (thirds - 1) / 2));
        EXPECT_EQ(longest1000, c.minutes - 1);
    }
}

TEST(RunTimelineSpans, AMergeJoinsTheFacilityListsInOrderAndKeepsTheLongerWait) {
    TimelineSample a{0, 60, 5, 1, 10, 50, {{1000, 4, 2, 30}, {2011, 9, 1, 0}}};
    const TimelineSample b{60, 120, 7, 2, 30, 30, {{1001, 3, 4, 0}, {2011, 2, 3, 15}, {3000, 1, 1, 8}}};
    RunTimelineSpans::Merge(a, b);
    EXPECT_EQ(a.startS, 0);
    EXPECT_EQ(a.endS, 120);
    EXPECT_EQ(a.money, 12);
    EXPECT_EQ(a.served, 3);
    EXPECT_EQ(a.staffBusyS, 40);
    EXPECT_EQ(a.staffIdleS, 80);
    const std::vector<FacilitySample> want = {
        {1000, 4, 2, 30}, {1001, 3, 4, 0}, {2011, 9, 4, 15}, {3000, 1, 1, 8}};
    ASSERT_EQ(a.facilities.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.facilities[i].facility, want[i].facility);
        EXPECT_EQ(a.facilities[i].longestWaitS, want[i].longestWaitS);
        EXPECT_EQ(a.facilities[i].uses, want[i].uses);
        EXPECT_EQ(a.facilities[i].income, want[i].income);
    }
}

TEST(RunTimelineSpans, ListsFromElsewhereAreBoundedTooAndMergedListsAreKeptForReuse) {
    // Spans of 3, 1, 2 and 5 minutes: no two neighbours alike, so the shortest pair (1 + 2) merges.
    std::vector<TimelineSample> odd = {{0, 180, 1, 0, 0, 0, {}},
                                       {180, 240, 2, 0, 0, 0, {}},
                                       {240, 360, 4, 0, 0, 0, {}},
                                       {360, 660, 8, 0, 0, 0, {}}};
    RunTimelineSpans::Bound(odd, 3);
    ASSERT_EQ(odd.size(), 3u);
    EXPECT_EQ(odd[1].startS, 180);
    EXPECT_EQ(odd[1].endS, 360);
    EXPECT_EQ(odd[1].money, 6);
    RunTimelineSpans::Bound(odd, 0); // a bound below one keeps one sample
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0].money, 15);
    EXPECT_EQ(odd[0].endS, 660);

    std::vector<std::vector<FacilitySample>> spare;
    const std::vector<TimelineSample> samples = Game(610, &spare);
    EXPECT_EQ(samples.size(), 600u);
    ASSERT_EQ(spare.size(), 10u); // one list for each merge, emptied, its room kept
    for (const std::vector<FacilitySample>& list : spare) {
        EXPECT_TRUE(list.empty());
        EXPECT_GE(list.capacity(), 1u);
    }
}
