// The stations of a room over its level records: which are set up, in service and free, what a
// level-up brings, and handing one out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartUpTestSupport.h"
#include "engine/core/Scene.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/stage/StationSet.h"

namespace {

using Stations = StationSet<WaitingLineAtFirst>;

/// Three level records: two stations at level 1, one at level 2 beside an object that is no station,
/// one at level 3.
struct Rooms {
    // Declared first, so it is already listening when a test sets its stations up.
    startup_test::LogCapture log;
    engine::Scene scene;
    // Three default records, not one record made from 3; the record of level lv sits at index lv -
    // 1.
    std::vector<FacilityUpgradeEffect> effects{3};
    std::vector<WaitingLineAtFirst*> st;

    Rooms() {
        for (int lv = 1; lv <= 3; ++lv)
            effects[static_cast<std::size_t>(lv - 1)].Lv = lv;
        // The tests refer to stations by index: st[0] and st[1] belong to level 1, st[2] to level
        // 2 and st[3] to level 3.
        Add(1);
        Add(1);
        effects[1].FacilityObjects.push_back(scene.CreateObject("Bench"));
        Add(2);
        Add(3);
    }
    void Add(int lv) {
        engine::GameObject* o = scene.CreateObject("Station" + std::to_string(st.size()));
        st.push_back(o->AddComponent<WaitingLineAtFirst>());
        // The record holds the object and not the component, so the set has to find the station on
        // it, which is why the bench can be listed too.
        effects[static_cast<std::size_t>(lv - 1)].FacilityObjects.push_back(o);
    }
};

TEST(StationSet, SetUpHandsOutEveryStationAndServesThoseOfTheLevelsBought) {
    Rooms r;
    Stations set;
    std::vector<WaitingLineAtFirst*> setUp;
    // The room is at level 2, so three of the four stations are in service, yet the callback must
    // still see all four.
    set.SetUp(r.effects, 2, "Room R", "Station", [&](WaitingLineAtFirst& s) { setUp.push_back(&s); });

    EXPECT_EQ(setUp, r.st) << "every level's stations are set up, in record order";
    EXPECT_EQ(set.FreeList(), (std::vector<WaitingLineAtFirst*>{r.st[0], r.st[1], r.st[2]}));
    EXPECT_EQ(set.Uses().size(), 3u);
    EXPECT_FALSE(set.InService(r.st[3])) << "a level above the room's is not in service";
    EXPECT_EQ(r.log.Count("Room R: m_facilityUpgradeEffects/1/FacilityObjects: Bench is not a Station"), 1)
        << ::testing::PrintToString(r.log.Texts());

    // The new time reaches only the stations in service; st[3] keeps the 0 it started with.
    set.SetFreeTime(2.5f);
    for (int i : {0, 1, 2})
        EXPECT_FLOAT_EQ(r.st[static_cast<std::size_t>(i)]->m_maxTime, 2.5f) << i;
    EXPECT_FLOAT_EQ(r.st[3]->m_maxTime, 0) << "a station out of service keeps its time";
}

TEST(StationSet, ALevelUpTimesTheLevelsBoughtAndServesOnlyTheNewLevel) {
    Rooms r;
    Stations set;
    set.SetUp(r.effects, 1, "Room R", "Station", [](WaitingLineAtFirst&) {});
    *set.UsesOf(r.st[0]) = 1;
    // The free list follows record order, so its first entry is st[0], the station whose uses were
    // just set to 1.
    WaitingLineAtFirst* taken = set.FreeList()[0];
    set.Withdraw(*taken); // in use while the level is bought

    set.LevelUp(r.effects, 2, 4.0f);
    EXPECT_EQ(set.FreeList(), (std::vector<WaitingLineAtFirst*>{r.st[1], r.st[2]}))
        << "the station in use stays out; level 2's comes in free";
    EXPECT_EQ(*set.UsesOf(r.st[0]), 1) << "a station in service keeps its uses";
    EXPECT_EQ(*set.UsesOf(r.st[2]), 0);
    // A station above the bought level has no use count at all, as opposed to a count of 0.
    EXPECT_EQ(set.UsesOf(r.st[3]), nullptr);
    for (int i : {0, 1, 2})
        EXPECT_FLOAT_EQ(r.st[static_cast<std::size_t>(i)]->m_maxTime, 4.0f) << i;
    EXPECT_FLOAT_EQ(r.st[3]->m_maxTime, 0);

    // With no time given, st[3] still enters service but stays at 0 and does not pick up the
    // earlier 4.0.
    set.LevelUp(r.effects, 3, std::nullopt);
    EXPECT_TRUE(set.InService(r.st[3]));
    EXPECT_FLOAT_EQ(r.st[3]->m_maxTime, 0) << "without a row every station keeps its time";
}

TEST(StationSet, AStationIsFreeOnceAndTakenAtRandomUntilNoneIsLeft) {
    Rooms r;
    Stations set;
    set.SetUp(r.effects, 1, "Room R", "Station", [](WaitingLineAtFirst&) {});
    // st[0] is already free, so the list must stay at the two stations of level 1.
    set.Free(*r.st[0]);
    EXPECT_EQ(set.FreeList().size(), 2u) << "freeing a free station adds it once";

    // The order is random, so only the outcome is checked: two different stations, then an empty
    // list, then null.
    std::vector<WaitingLineAtFirst*> taken{set.TakeRandom(), set.TakeRandom()};
    EXPECT_NE(taken[0], taken[1]);
    EXPECT_TRUE(set.FreeList().empty());
    EXPECT_EQ(set.TakeRandom(), nullptr);

    set.Free(*taken[1]);
    EXPECT_EQ(set.FreeList(), (std::vector<WaitingLineAtFirst*>{taken[1]})) << "given back, free again";
}

} // namespace
