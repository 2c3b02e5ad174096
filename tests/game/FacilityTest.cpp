// The stage's sums and the facility's level-up: registration, unlock gating, restore at load, the camera
// visit of each purchase and the player's level.

#include <gtest/gtest.h>

#include <set>

#include "StageTestScene.h"
#include "game/queues/CleanInteraction.h"

using S = StageTestScene;

namespace {

/// Counter 1000 (levels 1-3; its income falls at level 3), shower room 2001 (level 1 gated by the
/// counter; level 2 has no unlock row), kiln 3000 (level 1 without conditions).
void HouseTables(StageTestScene& t) {
    // Row holds facility, level, price, experience, income and customers; Gate holds a facility
    // and level, then pairs of facility and level that must be reached first. The last table gives
    // the experience each player level needs.
    t.Tables({S::Row(1000, 1, 10, 5, 10, 3), S::Row(1000, 2, 20, 12, 30, 4), S::Row(1000, 3, 30, 50, 20, 6),
              S::Row(2001, 1, 10, 10, 15, 1), S::Row(2001, 2, 10, 10, 15, 2), S::Row(3000, 1, 10, 0, 5, 2)},
             {S::Gate(1000, 1), S::Gate(1000, 2, 1000, 1), S::Gate(1000, 3, 1000, 2, 2001, 1),
              S::Gate(2001, 1, 1000, 1), S::Gate(3000, 1)},
             {{0, 0}, {1, 10}, {2, 14}, {3, 1000}});
}

/// Buys the open level of `f` by paying at its zone.
void Buy(StageTestScene& t, Facility* f) {
    // Levels are bought one at a time, so the zone to pay at is that of the level after the
    // current one.
    const int lv = f->FacilityLv() + 1;
    Pay* zone = t.ZoneOf(f, lv);
    // An inactive zone means the level's conditions do not hold yet. A failed ASSERT leaves this
    // helper but not the test that called it.
    ASSERT_TRUE(zone->GetGameObject().ActiveSelf()) << f->FacilityNo() << " level " << lv;
    t.StandIn(zone);
    // The loop ends on the frame the level rises; the limit of 200 turns a payment that never
    // completes into a failure instead of a hang.
    for (int i = 0; i < 200 && f->FacilityLv() < lv; ++i)
        t.Frame();
    ASSERT_EQ(f->FacilityLv(), lv);
}

} // namespace

TEST(StageSums, LoadingALevelCountsAsBuyingUpToItAndTheIncomeNeverFalls) {
    // The folder outlives both scenes below, so the second one loads what the first one saved.
    startup_test::TempDir save;
    auto build = [&save](S& t) {
        // The save path has to be redirected before Start, which build's callers run afterwards.
        GamePaths::Set(t.oldContent, save.Path());
        HouseTables(t);
        std::vector<Facility*> f = {t.AddFacility(1000, 3), t.AddFacility(2001, 2), t.AddFacility(3000, 1)};
        return f;
    };
    int bought = 0;
    {
        // The inner block destroys the first scene before the second is built, so nothing but the
        // saved data passes between them.
        S t;
        auto f = build(t);
        t.Start(1000);
        Buy(t, f[0]);
        EXPECT_EQ(t.stage->CurrentCustomerMaxCount(), 3);
        // The shower room has to come before the counter's third level, whose gate asks for 2001
        // at level 1.
        Buy(t, f[1]);
        Buy(t, f[0]);
        // Incomes are not added up: the counter's 30 and the shower room's 15 give 30, not 45.
        EXPECT_EQ(t.stage->CurrentIncome(), 30);
        Buy(t, f[0]);
        EXPECT_EQ(t.stage->CurrentIncome(), 30) << "the income at level 3 is lower; it does not fall";
        bought = t.stage->CurrentCustomerMaxCount();
        // Each facility is listed once however often it registers.
        EXPECT_EQ(t.stage->UnlockFacilityList(), (std::vector<Facility*>{f[0], f[1]}));
        t.data->SaveAll();
    }
    // A level replaces the one below it in the customer count: the counter gives 6 at level 3, not
    // 3 + 4 + 6, and the shower room adds its 1.
    EXPECT_EQ(bought, 6 + 1);
    S t;
    build(t);
    t.Start();
    EXPECT_EQ(t.stage->CurrentCustomerMaxCount(), bought);
    // At load only the current levels count: level 3's income.
    EXPECT_EQ(t.stage->CurrentIncome(), 20);
}

TEST(FacilityUnlock, ZonesOpenWhenTheirConditionsHoldAndNeverWithoutAnUnlockRow) {
    S t;
    HouseTables(t);
    Facility* counter = t.AddFacility(1000, 3);
    Facility* shower = t.AddFacility(2001, 2);
    Facility* kiln = t.AddFacility(3000, 1);
    t.Start(1000);
    // At load: the counter's first level and the kiln (no conditions); the shower room waits.
    EXPECT_TRUE(t.ZoneOf(counter, 1)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(t.ZoneOf(kiln, 1)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(t.ZoneOf(shower, 1)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(t.ZoneOf(counter, 2)->GetGameObject().ActiveSelf());

    Buy(t, counter);
    // Its own next level (gated by itself) and the shower room open at once.
    EXPECT_TRUE(t.ZoneOf(counter, 2)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(t.ZoneOf(shower, 1)->GetGameObject().ActiveSelf());
    Buy(t, counter);
    // The counter is at level 2 now, which meets one of the two conditions; the shower room is
    // still at 0.
    EXPECT_FALSE(t.ZoneOf(counter, 3)->GetGameObject().ActiveSelf()) << "needs the shower room too";
    Buy(t, shower);
    EXPECT_TRUE(t.ZoneOf(counter, 3)->GetGameObject().ActiveSelf());
    // The shower room's level 2 has no unlock row: never opened.
    EXPECT_FALSE(t.ZoneOf(shower, 2)->GetGameObject().ActiveSelf());
    // A level left out of the unlock table is a normal case and logs no error, unlike a missing
    // price row, which the next test covers.
    EXPECT_EQ(t.log.CountContaining("FacilityNo", engine::LogLevel::Error), 0);
}

TEST(FacilityUnlock, OpeningALevelWithoutAPriceRowLogsTheFacilityAndLevel) {
    S t;
    // Level 2 has an unlock row without conditions but no price row, so it is due to open and has
    // nothing to charge.
    t.Tables({S::Row(1000, 1, 10)}, {S::Gate(1000, 1), S::Gate(1000, 2)});
    Facility* counter = t.AddFacility(1000, 2);
    t.data->Load({});
    // The level is written after the load, which would otherwise replace it, and before
    // Initialize, which restores the facility from it.
    t.data->SetFacilityLv(1000, 1);
    t.stage->Initialize();
    EXPECT_EQ(t.log.Count("FacilityNo 1000 / FacilityLv 2"), 1);
    // The zone stays shut, so the player cannot stand in a zone that has no price.
    EXPECT_FALSE(t.ZoneOf(counter, 2)->GetGameObject().ActiveSelf());
}

TEST(FacilityRestore, ASavedLevelShowsItsObjectsWithTheirMotionsAtTheEndAndNoCelebration) {
    S t;
    HouseTables(t);
    Facility* counter = t.AddFacility(1000, 3);
    t.AddFacility(2001, 2);
    t.data->Load({});
    t.data->SetFacilityLv(1000, 2);
    t.stage->Initialize();
    EXPECT_EQ(counter->FacilityLv(), 2);
    // Restoring level 2 shows the objects of level 1 as well, since upgrades add to what is
    // already there.
    for (int lv : {1, 2}) {
        engine::GameObject* open = t.OpenObjectOf(counter, lv);
        EXPECT_TRUE(open->ActiveSelf()) << lv;
        EXPECT_FLOAT_EQ(open->GetTransform().LocalScale().x, 1.0f) << "the motion stands at its end";
        // Levels count from 1 and the effects list from 0, hence lv - 1.
        EXPECT_FALSE(counter->m_facilityUpgradeEffects[lv - 1].Effects[0]->ActiveSelf());
    }
    EXPECT_FALSE(t.OpenObjectOf(counter, 3)->ActiveSelf());
    // Level 3 needs the shower room as well.
    EXPECT_FALSE(t.ZoneOf(counter, 3)->GetGameObject().ActiveSelf());
    // Level 2's own 4 customers, not 3 + 4.
    EXPECT_EQ(t.stage->CurrentCustomerMaxCount(), 4);
    // Camera visits belong to purchases, so a load must queue none.
    EXPECT_EQ(t.camera()->QueuedCount(), 0u);
}

TEST(FacilityLevelUp, EachPurchaseVisitsTheLevelItBought) {
    S t;
    // Three free levels in a row: bought in one go, three visits queued.
    t.Tables({S::Row(1000, 1, 0), S::Row(1000, 2, 0), S::Row(1000, 3, 0)},
             {S::Gate(1000, 1), S::Gate(1000, 2, 1000, 1), S::Gate(1000, 3, 1000, 2)});
    Facility* counter = t.AddFacility(1000, 3);
    t.Start(0);
    // With a price of 0 no one has to stand in a zone: each level opens the next one's gate, and
    // all three are bought by the time Start returns.
    EXPECT_EQ(counter->FacilityLv(), 3);
    CameraFollow* camera = t.camera();
    ASSERT_EQ(camera->QueuedCount(), 3u);
    for (int lv = 1; lv <= 3; ++lv)
        EXPECT_FALSE(t.OpenObjectOf(counter, lv)->ActiveSelf()) << "hidden until the camera arrives";
    std::vector<engine::Transform*> visited;
    // At most 1200 frames, 20 seconds of game time, for the three visits.
    for (int i = 0; i < 60 * 20 && visited.size() < 3; ++i) {
        // The state is read before and after the frame, because the change from Move to Lock marks
        // an arrival; Lock alone would count the same visit on every frame it lasts.
        const bool before = camera->State() == CameraFollow::CameraState::Move;
        t.Frame();
        if (before && camera->State() == CameraFollow::CameraState::Lock) {
            visited.push_back(camera->Target());
            // Visits come in the order of purchase, so the number of arrivals so far is also the
            // level being shown.
            const int lv = static_cast<int>(visited.size());
            EXPECT_TRUE(t.OpenObjectOf(counter, lv)->ActiveSelf()) << lv;
            EXPECT_TRUE(counter->m_facilityUpgradeEffects[lv - 1].Effects[0]->ActiveSelf()) << lv;
            // There is no fourth level to look at after the last visit.
            if (lv < 3) {
                EXPECT_FALSE(t.OpenObjectOf(counter, lv + 1)->ActiveSelf()) << lv;
            }
        }
    }
    // Must stop the test on failure, as the loop below indexes three entries.
    ASSERT_EQ(visited.size(), 3u);
    for (int lv = 1; lv <= 3; ++lv)
        EXPECT_EQ(visited[lv - 1], &t.OpenObjectOf(counter, lv)->GetTransform());
    // The motion started from its beginning on arrival and runs to its end.
    t.Frames(120);
    EXPECT_FLOAT_EQ(t.OpenObjectOf(counter, 3)->GetTransform().LocalScale().x, 1.0f);
}

TEST(FacilityLevelUp, ExperienceRaisesThePlayerLevelOncePerLevelAndTheLevelIsSavedWithTheMoney) {
    S t;
    HouseTables(t);
    Facility* counter = t.AddFacility(1000, 3);
    Facility* shower = t.AddFacility(2001, 2);
    t.Start(1000);
    Buy(t, counter); // 5 experience: no new level
    EXPECT_EQ(t.data->PlayerLv(), 0);
    Buy(t, counter); // 17: past 10 and 14
    EXPECT_EQ(t.data->PlayerExperience(), 17);
    EXPECT_EQ(t.data->PlayerLv(), 2);
    // One purchase took the player from level 0 to 2, and the level passed on the way is logged
    // too.
    EXPECT_EQ(t.log.Count("Player Lv : 1"), 1);
    EXPECT_EQ(t.log.Count("Player Lv : 2"), 1);
    Buy(t, shower); // 27: the next row needs 1000
    EXPECT_EQ(t.data->PlayerLv(), 2);
    // Still two lines in all, so the third purchase logged no level.
    EXPECT_EQ(t.log.CountContaining("Player Lv : ", engine::LogLevel::Log), 2);
    EXPECT_EQ(t.stage->Purchases().size(), 3u);
    // Index 1 is the second purchase, the counter's level 2.
    EXPECT_EQ(t.stage->Purchases()[1].facility, 1000);
    EXPECT_EQ(t.stage->Purchases()[1].lv, 2);

    // On the disk the level and the money are there together.
    engine::SaveStore store;
    // The test never calls SaveAll: what is read here was written by the game while the purchases
    // were made.
    ASSERT_TRUE(store.Open(t.dir.File("save.db")));
    nlohmann::json user, stage;
    int version = 0;
    // Money and player level sit in two separate records, so both must be read to see that they
    // agree.
    ASSERT_EQ(store.Load("userdata", user, version), engine::SaveStore::LoadStatus::Ok);
    ASSERT_EQ(store.Load("stagedata", stage, version), engine::SaveStore::LoadStatus::Ok);
    EXPECT_EQ(user["Money"], 1000 - 10 - 20 - 10);
    // JSON object keys are strings, so the facility number is looked up as text.
    EXPECT_EQ(stage["OpenFacilityDictionary"]["2001"], 1);
    EXPECT_EQ(stage["PlayerLv"], 2);
}

TEST(FacilityClean, TheLastSpotCleanedMakesTheFacilityClean) {
    S t;
    HouseTables(t);
    Facility* counter = t.AddFacility(1000, 1);
    auto* a = t.scene.CreateObject("SpotA")->AddComponent<CleanInteraction>();
    auto* b = t.scene.CreateObject("SpotB")->AddComponent<CleanInteraction>();
    counter->m_cleanInteractions = {a, b};
    counter->SetDirty(true);
    // A spot that is switched off counts as cleaned. CompleteClean looks at all the spots, and
    // SpotB is still active, so the facility stays dirty.
    a->GetGameObject().SetActive(false);
    counter->CompleteClean();
    EXPECT_TRUE(counter->Dirty());
    b->GetGameObject().SetActive(false);
    counter->CompleteClean();
    EXPECT_FALSE(counter->Dirty());
}

TEST(StageChoice, ARandomVisitGoesWhereTheCustomerHasNotBeen) {
    S t;
    HouseTables(t);
    t.Start(0);
    std::vector<Facility*> f;
    for (int no : {2001, 2011, 3000, 3002}) {
        auto* x = t.scene.CreateObject("F")->AddComponent<Facility>();
        x->m_facilityNo = no;
        // Registered twice on purpose; the list checked below holds each one once.
        t.stage->AddUnlockFacilityObject(x);
        t.stage->AddUnlockFacilityObject(x);
        f.push_back(x);
    }
    EXPECT_EQ(t.stage->AvailableFacilityList(), (std::vector<Facility*>{f[0], f[1], f[2]}))
        << "massage: never";
    // With 2001 and 2011 already visited, 3000 is the one choice left, so every draw must return
    // it.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(t.stage->GetAvailableFaciltyExceptUse({2001, 2011}), f[2]);
    std::set<Facility*> seen;
    // When every available facility has been visited, the exclusion is dropped and the draw covers
    // all three again, still without 3002.
    for (int i = 0; i < 200; ++i)
        seen.insert(t.stage->GetAvailableFaciltyExceptUse({2001, 2011, 3000}));
    EXPECT_EQ(seen.size(), 3u);
}
