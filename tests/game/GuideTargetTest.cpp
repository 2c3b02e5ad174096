// The guide arrow's target: the cheapest payment zone on offer that the money pays for, the nearer one
// of two at the same price, none when nothing is affordable or the player already stands in it.

#include <gtest/gtest.h>

#include <vector>

#include "StageTestScene.h"
#include "game/presentation/GuideTarget.h"

using Zone = GuideTarget::Zone;

TEST(GuideTarget, TheCheapestAffordableZoneAndOnATieTheNearerThenTheLowerNumber) {
    // The player stands at the origin; positions are on the floor.
    struct Case {
        const char* name;
        std::vector<Zone> zones;
        int money;
        int expected; // index into zones, -1 for none
    };
    const Case cases[] = {
        {"two affordable: the cheaper", {{nullptr, {10, 0, 0}, 80, 1}, {nullptr, {30, 0, 0}, 40, 2}}, 100, 1},
        {"the cheaper one is not affordable",
         {{nullptr, {10, 0, 0}, 80, 1}, {nullptr, {3, 0, 0}, 120, 2}},
         100,
         0},
        {"just enough money", {{nullptr, {10, 0, 0}, 100, 1}}, 100, 0},
        {"one short", {{nullptr, {10, 0, 0}, 101, 1}}, 100, -1},
        {"nothing affordable", {{nullptr, {10, 0, 0}, 500, 1}, {nullptr, {5, 0, 5}, 200, 2}}, 100, -1},
        {"no zone on offer", {}, 100, -1},
        {"same price: the nearer", {{nullptr, {0, 0, 20}, 50, 1}, {nullptr, {-8, 0, 6}, 50, 2}}, 60, 1},
        {"same price and distance: the lower number",
         {{nullptr, {0, 0, 10}, 50, 7}, {nullptr, {10, 0, 0}, 50, 3}, {nullptr, {-10, 0, 0}, 50, 5}},
         60,
         1},
        {"height does not count", {{nullptr, {0, 9, 5}, 50, 1}, {nullptr, {6, 0, 0}, 50, 2}}, 60, 0},
        {"nothing owed is no target", {{nullptr, {1, 0, 0}, 0, 1}, {nullptr, {9, 0, 0}, 5, 2}}, 60, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Zone* got = GuideTarget::Choose(c.zones, c.money, {0, 0, 0});
        if (c.expected < 0)
            EXPECT_EQ(got, nullptr);
        else
            EXPECT_EQ(got, &c.zones[static_cast<std::size_t>(c.expected)]);
    }
}

TEST(GuideTarget, ANeededFacilitysZoneWinsWhateverItCostsWhileItIsOnOffer) {
    struct Case {
        const char* name;
        std::vector<Zone> zones;
        int money;
        int expected; // index into zones, -1 for none
    };
    constexpr int kNeeded = 1001;
    const Case cases[] = {
        {"over a cheaper affordable one",
         {{nullptr, {3, 0, 0}, 10, 2000}, {nullptr, {30, 0, 0}, 80, kNeeded}},
         20,
         1},
        {"with no money at all", {{nullptr, {30, 0, 0}, 80, kNeeded}}, 0, 0},
        {"two of its zones: the nearer",
         {{nullptr, {30, 0, 0}, 80, kNeeded}, {nullptr, {0, 0, 9}, 300, kNeeded}},
         0,
         1},
        {"nothing owed on it: the usual choice",
         {{nullptr, {30, 0, 0}, 0, kNeeded}, {nullptr, {3, 0, 0}, 10, 2000}},
         20,
         1},
        {"not on offer: the usual choice", {{nullptr, {3, 0, 0}, 10, 2000}}, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Zone* got = GuideTarget::Choose(c.zones, c.money, {0, 0, 0}, kNeeded);
        if (c.expected < 0)
            EXPECT_EQ(got, nullptr);
        else
            EXPECT_EQ(got, &c.zones[static_cast<std::size_t>(c.expected)]);
    }
}

TEST(GuideTarget, InTheStageOnlyZonesOnOfferCountAndStandingInTheTargetHidesTheArrow) {
    StageTestScene t;
    // 1000: 100 then 10 for its second level; 1001: 60; 1002: 30 but only once 1000 is at level 1.
    t.Tables({StageTestScene::Row(1000, 1, 100), StageTestScene::Row(1000, 2, 10),
              StageTestScene::Row(1001, 1, 60), StageTestScene::Row(1002, 1, 30)},
             {StageTestScene::Gate(1000, 1), StageTestScene::Gate(1000, 2), StageTestScene::Gate(1001, 1),
              StageTestScene::Gate(1002, 1, 1000, 1)});
    Facility* big = t.AddFacility(1000, 2);
    Facility* mid = t.AddFacility(1001, 1);
    Facility* gated = t.AddFacility(1002, 1);
    t.Start(80);
    ASSERT_FALSE(t.ZoneOf(big, 2)->GetGameObject().ActiveSelf());
    ASSERT_FALSE(t.ZoneOf(gated, 1)->GetGameObject().ActiveSelf());
    GuideTarget guide;

    // The 30 and the 10 are not on offer yet; 80 pays the 60 but not the 100.
    const Zone* z = guide.Update(t.scene);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->pay, t.ZoneOf(mid, 1));
    EXPECT_EQ(z->price, 60);
    EXPECT_EQ(z->facilityNo, 1001);
    EXPECT_FLOAT_EQ(z->position.x, t.ZoneOf(mid, 1)->GetTransform().Position().x);

    t.data->SetMoney(59);
    EXPECT_EQ(guide.Update(t.scene), nullptr) << "nothing affordable";
    t.data->SetMoney(1000);
    z = guide.Update(t.scene);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->pay, t.ZoneOf(mid, 1)) << "the cheaper of two affordable zones";

    t.StandIn(t.ZoneOf(mid, 1));
    EXPECT_EQ(guide.Update(t.scene), nullptr) << "standing in it, paying";
    // Once bought, the arrow goes on to the next: 1000's first level (the 30 still waits for it).
    for (int i = 0; i < 600 && mid->FacilityLv() == 0; ++i)
        t.Frame();
    ASSERT_EQ(mid->FacilityLv(), 1);
    z = guide.Update(t.scene);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->pay, t.ZoneOf(big, 1));
}
