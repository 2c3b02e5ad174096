/*
 * Checks which job the chooser picks from a hand-built situation of money, player position and job
 * list. The first test asks a new chooser once per table row, which covers the order of needs and
 * the tie-breaks. The other two keep one chooser over several calls, because its answer also
 * depends on the job it chose before. They expect a goal to hold against rivals of its own kind,
 * and to give way once it is gone, staffed or outranked by a higher need.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/bot/BotGoalChooser.h"

namespace {

// Jobs lie on the x axis, so distances can be read straight from the numbers. The amount is the
// money on a pile or, through Zone, the price.
BotJob Job(BotJobKind kind, std::uint64_t key, float x, int amount = 0, bool staffed = false) {
    BotJob j;
    j.kind = kind;
    j.key = key;
    j.position = {x, 0, 0};
    j.amount = amount;
    j.staffed = staffed;
    return j;
}
// Every zone lies at x = 9, so distance can't decide between two of them; only price and facility
// number differ.
BotJob Zone(std::uint64_t key, int price, int facility) {
    BotJob j = Job(BotJobKind::Buy, key, 9, price);
    j.facility = facility;
    return j;
}
BotJob Unreachable(BotJob j) {
    j.reachable = false;
    return j;
}

constexpr auto Treat = BotJobKind::Treat, Clean = BotJobKind::Clean, Pile = BotJobKind::Pile,
               Serve = BotJobKind::Serve;

// Since 0 means no goal, no job in the table may have key 0.
struct ChoiceCase {
    const char* name;
    int money;
    std::vector<BotJob> jobs;
    std::uint64_t want; // the key chosen; 0 for standing still
};

} // namespace

TEST(BotGoalChooser, ChoosesByTheOrderOfNeeds) {
    // Rivals are often placed nearer than the expected job, to show that need outranks distance.
    // For the piles, 96 in hand plus 2 and 2 lying about just reaches the price of 100, while 10
    // plus 2 does not. With no zone to pay for, a pile of 4 still waits and one of 5 counts as
    // full.
    const ChoiceCase cases[] = {
        {"nothing to do: stand still", 0, {}, 0},
        {"a customer waits and no cashier: the counter", 0, {Job(Serve, 1, 3)}, 1},
        {"the cashier is hired: not the counter", 0, {Job(Serve, 1, 3, 0, true)}, 0},
        {"a dirty spot: clean it", 0, {Job(Clean, 2, 3)}, 2},
        {"a dirty spot a cleaner looks after: leave it", 0, {Job(Clean, 2, 3, 0, true)}, 0},
        {"a customer lies and no masseur: the bed", 0, {Job(Treat, 3, 3)}, 3},
        {"a customer lies and the masseur is hired: not the bed", 0, {Job(Treat, 3, 3, 0, true)}, 0},
        {"money enough: the cheapest zone",
         200,
         {Zone(4, 150, 2001), Zone(5, 100, 3001), Zone(6, 900, 1000)},
         5},
        {"equal prices: the lower facility number", 500, {Zone(4, 100, 3001), Zone(5, 100, 2001)}, 5},
        {"money short: no zone, the counter", 99, {Zone(4, 100, 2001), Job(Serve, 1, 3)}, 1},
        {"a zone of no price is no purchase", 50, {Zone(4, 0, 2001)}, 0},
        {"nothing else: any pile", 0, {Job(Pile, 7, 3, 1)}, 7},
        {"an empty pile is no job", 0, {Job(Pile, 7, 3, 0)}, 0},
        {"a small pile waits while a customer does", 0, {Job(Pile, 7, 3, 4), Job(Serve, 1, 5)}, 1},
        {"a full pile beats serving", 0, {Job(Serve, 1, 1), Job(Pile, 7, 8, 5)}, 7},
        {"piles that pay for a zone beat serving",
         96,
         {Zone(4, 100, 2001), Job(Serve, 1, 1), Job(Pile, 7, 8, 2), Job(Pile, 8, 9, 2)},
         7},
        {"serving beats a small pile when piles do not pay for a zone",
         10,
         {Zone(4, 100, 2001), Job(Serve, 1, 1), Job(Pile, 7, 8, 2)},
         1},
        // Beds that are never empty must not keep it from the money that buys the masseur.
        {"piles that pay for a zone beat a bed and dirt",
         96,
         {Zone(4, 100, 2001), Job(Treat, 3, 1), Job(Clean, 2, 1), Job(Pile, 7, 8, 4)},
         7},
        {"a bed beats a full pile that pays for nothing", 0, {Job(Pile, 7, 1, 9), Job(Treat, 3, 8)}, 3},
        {"cleaning beats a full pile and serving",
         0,
         {Job(Serve, 1, 1), Job(Pile, 7, 1, 9), Job(Clean, 2, 8)},
         2},
        {"a bed beats cleaning", 0, {Job(Clean, 2, 1), Job(Treat, 3, 8)}, 3},
        {"buying beats a bed", 100, {Job(Treat, 3, 1), Zone(4, 100, 2001)}, 4},
        {"the nearest dirty spot", 0, {Job(Clean, 2, 6), Job(Clean, 9, -4), Job(Clean, 3, 5)}, 9},
        {"equal distances: the lower key", 0, {Job(Clean, 9, 4), Job(Clean, 2, -4)}, 2},
        {"an unreachable spot is left out", 0, {Unreachable(Job(Clean, 2, 1)), Job(Serve, 1, 8)}, 1},
        {"an unreachable zone is left out", 500, {Unreachable(Zone(4, 100, 2001)), Zone(5, 300, 2002)}, 5},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        BotSituation s;
        s.money = c.money;
        s.jobs = c.jobs;
        // A new chooser for each row, so that no goal carries over from the row before.
        BotGoalChooser chooser;
        const std::optional<BotJob> goal = chooser.Choose(s);
        EXPECT_EQ(goal ? goal->key : 0, c.want);
    }
}

TEST(BotGoalChooser, KeepsItsPlaceUntilTheJobIsDone) {
    BotGoalChooser chooser;
    BotSituation s;
    s.jobs = {Job(Clean, 1, 2), Job(Clean, 2, 4)};
    ASSERT_EQ(chooser.Choose(s)->key, 1u);
    // From x = 5 the second spot is 1 away and the first 3, so a fresh choice would go to the
    // second.
    s.player = {5, 0, 0}; // walking past the other spot: still the first
    EXPECT_EQ(chooser.Choose(s)->key, 1u);
    s.jobs = {Job(Clean, 2, 4)}; // clean: on to the next
    EXPECT_EQ(chooser.Choose(s)->key, 2u);

    // A pile chosen because nothing else was to do is emptied first, even when another comes nearer.
    s = {};
    s.jobs = {Job(Pile, 5, 3, 2), Job(Pile, 6, 6, 2)};
    ASSERT_EQ(chooser.Choose(s)->key, 5u);
    // The player now stands right on pile 6, with pile 5 still 3 away.
    s.player = {6, 0, 0};
    EXPECT_EQ(chooser.Choose(s)->key, 5u);

    // Bought down to the last payment: it stays on the zone though the rest now costs less than others.
    s = {};
    s.money = 100;
    s.jobs = {Zone(4, 100, 2001), Zone(8, 120, 1000)};
    ASSERT_EQ(chooser.Choose(s)->key, 4u);
    // 60 of the 100 is paid. Zone 8 at 30 is now both affordable and cheaper, so only the earlier
    // choice keeps the goal on zone 4.
    s.money = 40;
    s.jobs = {Zone(4, 40, 2001), Zone(8, 30, 1000)};
    EXPECT_EQ(chooser.Choose(s)->key, 4u);
}

TEST(BotGoalChooser, AHigherNeedTakesItAwayAndAHiredWorkerTakesOver) {
    BotGoalChooser chooser;
    BotSituation s;
    s.jobs = {Job(Serve, 1, 2)};
    ASSERT_EQ(chooser.Choose(s)->key, 1u);
    s.jobs.push_back(Job(Pile, 3, 6, 1)); // a small pile: it goes on serving
    EXPECT_EQ(chooser.Choose(s)->key, 1u);
    s.jobs.push_back(Job(Clean, 2, 8)); // dirt: it leaves the counter
    EXPECT_EQ(chooser.Choose(s)->key, 2u);
    // The dirty spot is still listed; the staffed flag alone sends the bot back to the counter.
    s.jobs = {Job(Serve, 1, 2), Job(Clean, 2, 8, 0, true)}; // a cleaner took the spot over
    EXPECT_EQ(chooser.Choose(s)->key, 1u);
    s.jobs = {Job(Serve, 1, 2, 0, true)}; // a cashier is hired
    // The only job left is staffed, so the held goal is dropped and the result is empty.
    EXPECT_FALSE(chooser.Choose(s));
}
