// The locker room: lockers by level, the head handing out free lockers at random, the door events and
// the change, clothes for the way in and the way out, dirt after DirtyCondition uses and cleaning, and
// the counter holding while no locker can be had.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CounterTestScene.h"
#include "game/core/InvariantChecker.h"
#include "game/money/MoneyLedger.h"

using T = CounterTestScene;

namespace {

// Being on this list means that a locker can be handed out now: one that is taken, dirty or not
// yet in service is missing from it.
bool Free(T& t, Locker* l) {
    const auto& list = t.room->EnableUseList();
    return std::find(list.begin(), list.end(), l) != list.end();
}
bool InDirtyList(T& t, Locker* l) {
    const auto& list = t.room->DirtyList();
    return std::find(list.begin(), list.end(), l) != list.end();
}
// Gives -1 for a locker without an entry, so a test can tell "not in service" from "in service and
// never used", which is 0.
int Uses(T& t, Locker* l) {
    auto it = t.room->UseCountDictionary().find(l);
    return it == t.room->UseCountDictionary().end() ? -1 : it->second;
}
bool SpotShown(Locker* l) {
    return l->CleanInteraction()->GetGameObject().ActiveSelf();
}
bool InRoomLine(T& t, CustomerController* c) {
    for (WaitingLine* slot : t.RoomLine())
        if (c->CurrentWaitLine() == slot) return true;
    return false;
}

/// A customer on its way out (its visits done) uses `l` once, straight from the street.
CustomerController* UseOnce(T& t, Locker* l, const std::string& name = "Leaving") {
    CustomerController* c = t.Customer(name);
    // This state marks the visits as done, so the change ends in outdoor clothes and the Exit
    // state instead of a return to the room's line.
    c->SetState(CustomerState::UseFacility);
    // Going to `l` directly skips the head and its random draw, so the test decides which locker
    // gets the use.
    t.Arrive(c, l);
    t.Change(c);
    return c;
}

} // namespace

TEST(LockerRoom, EachLevelBringsItsLockersIntoServiceWithTheLevelsTimes) {
    T t;
    t.Start(1, 1);
    Locker *l0 = t.lockers[0], *l1 = t.lockers[1], *l2 = t.lockers[2];
    EXPECT_EQ(t.room->EnableUseList(), (std::vector<Locker*>{l0, l1}));
    EXPECT_EQ(Uses(t, l0), 0);
    EXPECT_EQ(Uses(t, l2), -1) << "a level-2 locker is not in service at level 1";
    EXPECT_FLOAT_EQ(l0->m_maxTime, 3);
    EXPECT_EQ(t.room->DirtyCondition(), 3);
    for (Locker* l : t.lockers)
        EXPECT_FALSE(SpotShown(l));
    // The change time belongs to the lockers; the head has none of its own and does not hold a
    // customer back while a locker is free.
    EXPECT_FLOAT_EQ(t.RoomHead()->m_maxTime, 0);

    // One use before the upgrade makes the old count differ from that of a new locker, so a reset
    // would show up as 0 below.
    UseOnce(t, l0);
    EXPECT_EQ(Uses(t, l0), 1);
    t.room->Unlock(false);
    EXPECT_EQ(t.room->EnableUseList(), (std::vector<Locker*>{l0, l1, l2}));
    EXPECT_EQ(Uses(t, l2), 0);
    EXPECT_EQ(Uses(t, l0), 1) << "an upgrade keeps the older lockers' uses";
    // All three lockers are checked, since the new level's time has to reach the older ones as
    // well as the one it adds.
    for (Locker* l : t.lockers)
        EXPECT_FLOAT_EQ(l->m_maxTime, 2);
    EXPECT_EQ(t.room->DirtyCondition(), 2);
}

TEST(LockerRoom, TheHeadSendsEachCustomerToARandomFreeLockerOrKeepsItIdle) {
    std::set<std::ptrdiff_t> first; // which of the two lockers the first customer got, per seed
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        T t;
        // Seeding comes before the stage starts and any customer arrives, so each pass draws the
        // same locker on every run of the test.
        engine::Random::Seed(seed);
        t.Start();
        CustomerController* a = t.Customer("A");
        t.Arrive(a, t.RoomHead());
        ASSERT_NE(T::LockerOf(a), nullptr);
        first.insert(std::find(t.lockers.begin(), t.lockers.end(), T::LockerOf(a)) - t.lockers.begin());
        // Only the first draw matters for the other seeds; what follows holds whichever locker A
        // got, so one pass is enough.
        if (seed > 1) continue;
        CustomerController* b = t.Customer("B");
        CustomerController* c = t.Customer("C");
        t.Arrive(b, t.RoomHead());
        EXPECT_NE(T::LockerOf(b), nullptr);
        EXPECT_NE(T::LockerOf(b), T::LockerOf(a));
        // A and B hold the two lockers of this level, which sets up the case of C: a head customer
        // with nothing to be given.
        EXPECT_TRUE(t.room->EnableUseList().empty());
        t.Arrive(c, t.RoomHead());
        EXPECT_EQ(t.RoomHead()->WaitingHuman(), c) << "no free locker: it waits at the head";
        EXPECT_EQ(c->HumanState(), HumanState::Idle);
    }
    // The set holds the indexes 0 and 1 at most, so a size of 2 means that the eight seeds gave A
    // each locker at least once.
    EXPECT_EQ(first.size(), 2u) << "either locker can be drawn";
}

TEST(Locker, TheChangeStartsAtDoorOpenAndCustomersLeaveInTheirClothes) {
    T t;
    t.Start();
    CustomerController* a = t.Customer("A");
    t.Arrive(a, t.RoomHead());
    Locker* l = T::LockerOf(a);
    ASSERT_NE(l, nullptr);
    EXPECT_GE(t.SecondsUntil([&] { return l->WaitingHuman() == a; }), 0) << "walks to its locker";
    EXPECT_TRUE(l->m_animation->IsPlaying("Locker_Open"));
    // Arriving starts only the door's clip. The change waits for the event inside that clip, half
    // a second later, so the customer must not be changing yet.
    EXPECT_NE(a->HumanState(), HumanState::ClothChange);
    EXPECT_NEAR(t.SecondsUntil([&] { return l->DoorOpen(); }), 0.5, 0.05) << "at the open clip's event";
    EXPECT_EQ(a->HumanState(), HumanState::ClothChange);
    // The 3 s run from the door's opening, not from the arrival. The tolerance of 0.05 s is three
    // frames of 1/60 s.
    EXPECT_NEAR(t.SecondsUntil([&] { return !l->DoorOpen(); }), 3, 0.05) << "the level's change time";
    EXPECT_TRUE(l->m_animation->IsPlaying("Locker_Close"));
    auto cloud = std::find_if(t.manager->UseList().begin(), t.manager->UseList().end(),
                              [](Effect* e) { return e->EffectType() == EffectType::ChangeCloth; });
    ASSERT_NE(cloud, t.manager->UseList().end()) << "the change shows its cloud";
    EXPECT_NEAR(((*cloud)->GetTransform().Position() - a->GetTransform().Position()).Magnitude(), 0, 1e-4);
    EXPECT_TRUE(a->CurTowerHat()) << "hall clothes on the way in";
    EXPECT_TRUE(a->m_towelGown->GetGameObject().ActiveSelf());
    EXPECT_EQ(a->CustomerState(), CustomerState::UseFacility);
    EXPECT_EQ(Uses(t, l), 0) << "counted when the door has closed";
    // 31 frames are about 0.52 s, enough for the closing clip to reach its event. Only then is the
    // use counted and the locker free again.
    t.Frames(31);
    EXPECT_EQ(Uses(t, l), 1);
    EXPECT_TRUE(Free(t, l));
    EXPECT_TRUE(InRoomLine(t, a)) << "with no visit to make it comes back to change";

    // Back from its visits: outdoor clothes, whatever locker it gets, and out to the street.
    ASSERT_GT(t.SecondsUntil([&] { return T::LockerOf(a) != nullptr; }), 0);
    t.Change(a);
    EXPECT_FALSE(a->CurTowerHat());
    EXPECT_FALSE(a->m_towelGown->GetGameObject().ActiveSelf());
    EXPECT_TRUE(a->m_shirt->GetGameObject().ActiveSelf());
    EXPECT_EQ(a->CustomerState(), CustomerState::Exit);
    EXPECT_TRUE(a->HasEffectHomecomming());
    const engine::Vector3 to = a->AI()->Destination();
    EXPECT_NEAR(to.x, t.exitPoint->Position().x, 0.01f);
    EXPECT_NEAR(to.z, t.exitPoint->Position().z, 0.01f);
}

TEST(Locker, DirtyAtTheEndOfTheThirdUseWithItsSpotShown) {
    T t; // DirtyCondition 3
    t.Start();
    Locker* l = t.lockers[0];
    // Uses 1 and 2 leave the locker free, off the dirty list and without a spot. Use 3 reaches the
    // condition, and all three have to flip together.
    for (int use = 1; use <= 3; ++use) {
        SCOPED_TRACE(use);
        UseOnce(t, l);
        EXPECT_EQ(Uses(t, l), use);
        EXPECT_EQ(Free(t, l), use < 3);
        EXPECT_EQ(InDirtyList(t, l), use == 3);
        EXPECT_EQ(SpotShown(l), use == 3);
    }
    // The room counts as dirty only when no locker in service is clean, so with one of two dirty
    // it goes on admitting customers.
    EXPECT_FALSE(t.room->Dirty()) << "the other locker is clean";
    EXPECT_TRUE(t.room->CanAdmit());
}

TEST(LockerRoom, DirtyWhenEveryLockerInServiceIsDirtyAndCleaningEitherReopensIt) {
    // Both choices are run because the room must reopen whichever locker is cleaned, the one that
    // got dirty first or the one that got dirty last.
    for (int cleaned : {0, 1}) {
        SCOPED_TRACE(cleaned);
        T t;
        t.Start();
        Locker *l0 = t.lockers[0], *l1 = t.lockers[1];
        for (int i = 0; i < 3; ++i)
            UseOnce(t, l0);
        // Two uses leave l1 one short of the condition of 3, so the customer from the head makes
        // it dirty.
        for (int i = 0; i < 2; ++i)
            UseOnce(t, l1);
        // The last use of l1 by a customer from the head: one locker dirty, one in use.
        CustomerController* a = t.Customer("A");
        a->SetState(CustomerState::UseFacility);
        t.Arrive(a, t.RoomHead());
        // Certain in spite of the random draw: l0 is dirty, so l1 is the only locker the head can
        // give.
        ASSERT_EQ(T::LockerOf(a), l1);
        EXPECT_GT(t.SecondsUntil([&] { return l1->DoorOpen(); }), 0);
        t.Frame();
        // No locker is free at this moment, yet the room is not dirty. An empty free list alone
        // must not stop the counter, since l1 is still in use.
        EXPECT_FALSE(t.room->Dirty());
        EXPECT_FALSE(t.Head()->Wait) << "a locker in use is no reason to stop";
        EXPECT_FALSE(t.MarkerShown());

        t.Change(a);
        // The counter's hold and its marker are read after a frame has run, here and again after
        // the cleaning, while the room's own state is already right when the cleaning returns.
        t.Frame();
        EXPECT_TRUE(t.room->Dirty());
        EXPECT_TRUE(t.Head()->Wait);
        EXPECT_TRUE(t.MarkerShown());
        CustomerController* b = t.Customer("B");
        t.vars->WaitingForCleaningEmojiRatio = 1;
        t.vars->WaitForCleaningEmojiList = {EffectType::Emoji_Common};
        t.Arrive(b, t.RoomHead());
        EXPECT_EQ(t.RoomHead()->WaitingHuman(), b);
        t.Frames(150);
        EXPECT_TRUE(t.manager->HasEmoji(&b->GetGameObject())) << "it waits for the cleaning, and shows it";

        Locker* clean = cleaned == 0 ? l0 : l1;
        t.Clean(clean);
        EXPECT_FALSE(t.room->Dirty());
        // Cleaning takes the count from 3 back to 0, so the locker has its full number of uses
        // ahead of it again.
        EXPECT_EQ(Uses(t, clean), 0);
        EXPECT_EQ(T::LockerOf(b), clean) << "the idle head customer gets the cleaned locker";
        t.Frame();
        EXPECT_FALSE(t.Head()->Wait);
        EXPECT_FALSE(t.MarkerShown());
    }
}

TEST(LockerRoom, AnUpgradeOffersTheIdleHeadALockerAndEndsTheRoomsDirt) {
    {
        T t;
        t.Start();
        CustomerController* a = t.Customer("A");
        CustomerController* b = t.Customer("B");
        CustomerController* c = t.Customer("C");
        for (CustomerController* x : {a, b, c})
            t.Arrive(x, t.RoomHead());
        ASSERT_EQ(t.RoomHead()->WaitingHuman(), c);
        // A and B hold both older lockers, so the new one is the only one C can get. No frame runs
        // before the check: the offer has to be made within the unlock itself.
        t.room->Unlock(false);
        EXPECT_EQ(T::LockerOf(c), t.lockers[2]);
    }
    {
        T t;
        t.Start();
        // Three uses for each of the two lockers make every locker in service dirty, and with that
        // the room.
        for (Locker* l : {t.lockers[0], t.lockers[1]})
            for (int i = 0; i < 3; ++i)
                UseOnce(t, l);
        ASSERT_TRUE(t.room->Dirty());
        t.room->Unlock(false);
        EXPECT_FALSE(t.room->Dirty()) << "a new locker is clean";
        EXPECT_TRUE(t.room->CanAdmit());
    }
}

// Without door events each wait for the door ends by its timeout: 5 s until it counts as open, 3 s
// of change, then 5 s until it counts as closed, 13 s in all. Each timeout is logged once, and the
// use is counted only after the second.
TEST(Locker, ADoorWhoseEventsNeverComeLetsItsCustomerGoAfterTheTimeOut) {
    T t({.doorEvents = false});
    t.Start();
    Locker* l = t.lockers[0];
    CustomerController* a = t.Customer("A");
    a->SetState(CustomerState::UseFacility);
    t.Arrive(a, l);
    ASSERT_EQ(l->WaitingHuman(), a);
    EXPECT_NEAR(t.SecondsUntil([&] { return l->DoorOpen(); }), Locker::kDoorTimeout, 0.05);
    EXPECT_EQ(a->HumanState(), HumanState::ClothChange);
    EXPECT_EQ(t.log.Count("Locker Locker0: no \"DoorOpen\" within 5 s; going on without it"), 1);
    EXPECT_NEAR(t.SecondsUntil([&] { return !l->DoorOpen(); }), 3, 0.05);
    EXPECT_NEAR(t.SecondsUntil([&] { return Uses(t, l) == 1; }), Locker::kDoorTimeout, 0.05);
    EXPECT_EQ(t.log.Count("Locker Locker0: no \"DoorClose\" within 5 s; going on without it"), 1);
    EXPECT_EQ(l->WaitingHuman(), nullptr);
    EXPECT_EQ(a->CustomerState(), CustomerState::Exit);
}

// With a change time of zero the time is up from the start, so two things could go wrong: handing
// the customer on before the door has opened, and doing so again in later frames.
TEST(Locker, AChangeTimeOfZeroHandsTheCustomerOnOnceAfterTheDoorHasClosed) {
    T t({.roomTime = 0});
    t.Start();
    Locker* l = t.lockers[0];
    CustomerController* a = t.Customer("A");
    a->SetState(CustomerState::UseFacility);
    t.Arrive(a, l);
    EXPECT_EQ(Uses(t, l), 0) << "not handed on before the door opened";
    EXPECT_EQ(l->WaitingHuman(), a);
    EXPECT_GT(t.SecondsUntil([&] { return Uses(t, l) > 0; }, 3), 0);
    // Two more seconds after the use was counted; a second hand-over in that time would raise the
    // count to 2.
    t.Frames(120);
    EXPECT_EQ(Uses(t, l), 1);
    EXPECT_EQ(a->CustomerState(), CustomerState::Exit);
}

TEST(Locker, ACustomerBackInThePoolMidChangeIsNotActedOnAndItsLockerIsFreed) {
    T t;
    t.Start();
    CustomerController* a = t.Customer("A");
    t.Arrive(a, t.RoomHead());
    Locker* l = T::LockerOf(a);
    ASSERT_NE(l, nullptr);
    ASSERT_GT(t.SecondsUntil([&] { return l->DoorOpen(); }), 0);
    // Remembered just before the customer goes back, because the finished change would otherwise
    // have altered it.
    const bool hat = a->CurTowerHat();
    t.pool.Return(*a);
    // With a new handle the same object stands for another customer, so its address alone no
    // longer shows that it is the one the locker took in.
    a->SetHandle(t.pool.HandleOf(*t.pool.Take())); // out again as somebody else
    // Five seconds cover the change of 3 s and the closing of the door, so whatever was still
    // pending for the old customer would have happened by now.
    t.Frames(5 * 60);
    EXPECT_EQ(a->CurTowerHat(), hat) << "no clothes changed";
    EXPECT_EQ(a->CustomerState(), CustomerState::Enter);
    EXPECT_EQ(l->WaitingHuman(), nullptr);
    EXPECT_TRUE(Free(t, l));
    EXPECT_EQ(Uses(t, l), 0);
}

TEST(LockerRoom, ACustomersRoadFromTheStreetThroughTheCounterAndTheLockersBackToTheStreet) {
    T t({.counterTime = 1});
    t.Start();
    t.counter->SeatWorker(t.player);
    CustomerController* a = t.Customer("A");
    // One use on the way in and one on the way out. The sum is tested because each change may fall
    // on either locker.
    EXPECT_GT(t.SecondsUntil([&] { return Uses(t, t.lockers[0]) + Uses(t, t.lockers[1]) == 2; }, 30), 0);
    EXPECT_EQ(t.ledger->PaidByCustomers(), 20);
    EXPECT_EQ(a->CustomerState(), CustomerState::Exit);
    EXPECT_FALSE(a->CurTowerHat());
}

TEST(LockerRoom, ALockerDirtyBeforeALevelRaisesTheConditionWaitsForCleaningWithinTheRules) {
    T t;
    FacilityInfo c1 = T::Row(1000, 1, 10, 0, 0, 5), c2 = T::Row(1000, 2, 10, 0, 0, 5);
    FacilityInfo r1 = T::Row(1001, 1, 10), r2 = T::Row(1001, 2, 10);
    c1.Time = c2.Time = 1;
    r1.Time = r2.Time = 2;
    // The case needs a use count between the two conditions: two uses are enough at level 1 but
    // fall short of the 4 of level 2.
    r1.DirtyCondition = 2;
    r2.DirtyCondition = 4;
    t.Tables({c1, c2, r1, r2}, {});
    t.Start(1, 1);
    auto* ledger = t.scene.FindObjectOfType<MoneyLedger>();
    if (!ledger) ledger = t.scene.CreateObject("MoneyLedger")->AddComponent<MoneyLedger>();
    // The ledger's start, plus what was collected, less what was spent, has to equal the player's
    // money, so it begins with what the save holds.
    ledger->SetStartMoney(t.data->Money());
    auto* checker = t.scene.CreateObject("Watch")->AddComponent<InvariantChecker>();
    Locker* l = t.lockers[0];
    UseOnce(t, l, "A");
    UseOnce(t, l, "B"); // the second use reaches the condition of level 1
    ASSERT_TRUE(InDirtyList(t, l));
    std::string what;
    EXPECT_TRUE(checker->Check(what)) << what;
    t.data->SetFacilityLv(1001, 2);
    t.room->Unlock(false);
    ASSERT_EQ(t.room->DirtyCondition(), 4);
    // From here on the locker is dirty with 2 uses while the condition is 4. That is a valid
    // state, and the checker below must accept it: "dirty" does not imply that the current
    // condition was reached.
    EXPECT_TRUE(InDirtyList(t, l)) << "a level bought does not clean it";
    EXPECT_EQ(Uses(t, l), 2);
    EXPECT_TRUE(checker->Check(what)) << what;
}
