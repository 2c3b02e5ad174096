// The counter: serving the head customer while somebody stands behind it and the locker room can take a
// customer, the payment in bundles onto the pile or straight to the player, and the customer sent on.

#include <gtest/gtest.h>

#include "CounterTestScene.h"
#include "game/money/FlyObject.h"

using T = CounterTestScene;

namespace {

/// Bundles waiting in the money pool.
std::size_t IdleBundles(T& t) {
    return t.objects->Pool(ObjectType::Money).size();
}

/// The pool holds at least `n` idle bundles (the pile has had its own made already), so that taking
/// them can be counted; the first `n`, in the order it hands them out.
std::vector<engine::GameObject*> StockBundles(T& t, int n) {
    std::vector<engine::GameObject*> made;
    // If GenerateObject hands out an idle bundle, the idle count drops as `made` grows and the sum
    // stays put; it rises only when a new one is made. With 3 idle and n = 10, three calls empty
    // the pool and seven more reach 10.
    while (IdleBundles(t) + made.size() < static_cast<std::size_t>(n))
        made.push_back(t.objects->GenerateObject(ObjectType::Money));
    // Returned only after the loop; given back inside it, the same bundle could be handed out
    // again and the pool would not grow.
    for (engine::GameObject* b : made)
        t.objects->ReturnObject(ObjectType::Money, b);
    std::vector<engine::GameObject*> first;
    // Only looks at the front of the pool without taking anything, so the idle count stays as it
    // is.
    for (int i = 0; i < n; ++i)
        first.push_back(t.objects->Pool(ObjectType::Money)[static_cast<std::size_t>(i)]);
    return first;
}

bool InRoomLine(T& t, CustomerController* c) {
    // True only while the customer's current place is a slot of the line. Once it is sent on to a
    // locker its place is the Locker, and this turns false.
    for (WaitingLine* slot : t.RoomLine())
        if (c->CurrentWaitLine() == slot) return true;
    return false;
}

} // namespace

TEST(CounterPayment, IncomeOverMoneyPerBundleInBundlesTakenOnceFromTheChestOntoThePile) {
    struct Case {
        int income, perBundle, bundles;
    };
    // The number of bundles is the whole part of income / perBundle: 23 / 5 gives 4 and the
    // remaining 3 are not paid, 4 / 5 gives none. A bundle size of zero or less must give no
    // bundles rather than divide.
    for (const Case c : {Case{23, 5, 4}, Case{4, 5, 0}, Case{12, 5, 2}, Case{10, 0, 0}, Case{10, -5, 0}}) {
        SCOPED_TRACE(testing::Message() << "income " << c.income << ", MoneyPerBundle " << c.perBundle);
        T t({.counterTime = 1, .income = c.income});
        t.vars->MoneyPerBundle = c.perBundle;
        t.Start();
        const std::vector<engine::GameObject*> bundles = StockBundles(t, 10);
        // Counted afresh, since the pool may hold more than the ten asked for.
        const std::size_t stocked = IdleBundles(t);
        CustomerController* a = t.Customer("A");
        t.Arrive(a, t.Head());
        t.counter->SeatWorker(t.player);
        // SecondsUntil gives 0 if the condition already holds and -1 if it never does, so a result
        // above 0 means the customer left the head after some frames of service.
        ASSERT_GT(t.SecondsUntil([&] { return t.Head()->WaitingHuman() != a; }), 0) << "never paid";

        EXPECT_EQ(IdleBundles(t), stocked - c.bundles) << "bundles taken from the pool";
        // The pile must count the bundles already here, before the frames below that give them
        // time to land.
        EXPECT_EQ(t.pile->m_moneyStack_Parts[0]->StackCount(), static_cast<std::size_t>(c.bundles));
        // The ledger gets what the bundles carry, not the income: 20 for an income of 23.
        EXPECT_EQ(t.ledger->PaidByCustomers(), c.bundles * c.perBundle);
        EXPECT_TRUE(InRoomLine(t, a)) << "served and sent to the locker room";
        // Without a payment no bundle has flown, so there is no flight to check.
        if (c.bundles == 0) continue;
        // Each bundle left from the chest (1.3 m up): the arc peaks 0.5 above the higher end.
        const engine::Vector3 at = a->GetTransform().Position();
        auto* fly = bundles[0]->GetComponent<FlyObject>();
        ASSERT_NE(fly, nullptr);
        // The pile stands at 0.5, so the chest is the higher end; for a customer on a floor at 0
        // the peak is 1.8.
        EXPECT_NEAR(fly->FlyHeight(), at.y + 1.3f + 0.5f, 1e-4);
        t.Frames(60);
        for (int k = 0; k < c.bundles; ++k) {
            engine::GameObject* b = bundles[static_cast<std::size_t>(k)];
            // The k-th bundle out of the pool belongs in the k-th slot, which is why StockBundles
            // keeps the pool's order.
            EXPECT_EQ(b->GetTransform().Parent(), t.pile->m_moneyStack_Parts[0]->Slots()[k])
                << "in its place";
            EXPECT_NEAR(b->GetTransform().LocalPosition().Magnitude(), 0, 1e-5);
        }
    }
}

TEST(CounterPayment, APlayerStandingOnThePileGetsEveryBundleStraightFromTheCustomer) {
    T t({.counterTime = 1});
    t.Start();
    // Has to follow Start, which loads the saves and would replace the amount.
    t.data->SetMoney(0);
    // Only the column's trigger is fired; the body is not moved, so the same player can also be
    // seated at the counter below.
    t.StandOnPile();
    CustomerController* a = t.Customer("A");
    t.Arrive(a, t.Head());
    t.counter->SeatWorker(t.player);
    ASSERT_GT(t.SecondsUntil([&] { return t.Head()->WaitingHuman() != a; }), 0);
    EXPECT_EQ(t.pile->m_moneyStack_Parts[0]->StackCount(), 0u) << "nothing put on the pile";
    t.Frames(90); // a spread flight lasts at most 1.25 s
    EXPECT_EQ(t.data->Money(), 4 * 5);
    EXPECT_EQ(t.ledger->PaidByCustomers(), 20);
}

TEST(CounterService, NobodyServingHoldsTheGaugeAndSeatingResumesItWhereItStood) {
    T t; // 2 s of service
    t.Start();
    CustomerController* a = t.Customer("A");
    t.Arrive(a, t.Head());
    // 3 s, longer than the whole service of 2 s.
    t.Frames(180);
    EXPECT_EQ(t.Head()->WaitingHuman(), a) << "nobody serves: the customer waits";
    EXPECT_NEAR(t.gauge->m_gauge->FillAmount(), 0, 1e-5);

    t.counter->SeatWorker(t.player);
    EXPECT_EQ(t.player->HumanState(), HumanState::Counter) << "the serving pose";
    t.Frames(60);
    t.counter->LeaveWorker();
    const float half = t.gauge->m_gauge->FillAmount();
    // 60 frames are 1 s of the 2; the tolerance allows for a few frames at either end.
    EXPECT_NEAR(half, 0.5f, 0.05f);
    t.Frames(120);
    EXPECT_EQ(t.Head()->WaitingHuman(), a);
    EXPECT_FLOAT_EQ(t.gauge->m_gauge->FillAmount(), half) << "held where it stood";

    t.counter->SeatWorker(t.player);
    const double paid = t.SecondsUntil([&] { return t.Head()->WaitingHuman() != a; });
    // A gauge that began again from empty would need 2 s here.
    EXPECT_NEAR(paid, 1.0, 0.1) << "the second half of the service";
}

TEST(CounterService, AServiceTimeOfZeroStillWaitsForSomebodyServing) {
    // With no time to fill, the turn could end at once; a negative time must behave like zero.
    for (float time : {0.0f, -1.0f}) {
        SCOPED_TRACE(time);
        T t({.counterTime = time});
        t.Start();
        CustomerController* a = t.Customer("A");
        t.Arrive(a, t.Head());
        t.Frames(60);
        EXPECT_EQ(t.Head()->WaitingHuman(), a) << "paid with nobody serving";
        t.counter->SeatWorker(t.player);
        EXPECT_GT(t.SecondsUntil([&] { return t.Head()->WaitingHuman() != a; }, 1), 0);
        EXPECT_TRUE(InRoomLine(t, a));
    }
}

TEST(CounterService, ALevelUpChangesTheServiceTimeFromTheNextCustomerOn) {
    T t({.counterTime = 3});
    t.Start();
    // Level 1 takes the 3 s given above, level 2 the scene's fixed 1 s. The head is empty, so the
    // value read is what the next customer will get.
    EXPECT_FLOAT_EQ(t.Head()->m_maxTime, 3);
    EXPECT_EQ(t.Head()->WorkerState, 1) << "nobody serves yet";
    EXPECT_EQ(t.Head()->m_interaction, t.gauge);
    t.counter->Unlock(false);
    EXPECT_FLOAT_EQ(t.Head()->m_maxTime, 1);
}

TEST(CounterWait, TheHeadHoldsExactlyWhileTheLockerRoomCannotTakeACustomer) {
    // Not bought yet.
    {
        T t;
        t.Start(1, 0);
        EXPECT_TRUE(t.Head()->Wait);
        EXPECT_TRUE(t.MarkerShown());
        EXPECT_EQ(t.marker->target, &t.serveSpot->GetTransform()) << "over the serving spot";
        EXPECT_FALSE(t.room->CanAdmit());
    }
    // Bought, a free locker and room in its line: service runs, no marker; a locked counter shows none.
    {
        T t;
        t.Start(1, 1);
        EXPECT_FALSE(t.Head()->Wait);
        EXPECT_FALSE(t.MarkerShown());
    }
    {
        T t;
        t.Start(0, 0);
        EXPECT_FALSE(t.MarkerShown()) << "no marker over a counter that is not bought";
    }
    // Its line has no free slot: one customer idles at the head (both lockers taken), another walks in.
    {
        T t({.roomSlots = 2});
        t.Start();
        CustomerController* a = t.Customer("A");
        CustomerController* b = t.Customer("B");
        CustomerController* c = t.Customer("C");
        CustomerController* d = t.Customer("D");
        t.Arrive(a, t.RoomHead());
        t.Arrive(b, t.RoomHead());
        EXPECT_EQ(t.room->EnableUseList().size(), 0u) << "both lockers are taken (walked to)";
        t.Frame();
        EXPECT_FALSE(t.Head()->Wait) << "every locker busy is ordinary";
        t.Arrive(c, t.RoomHead());
        EXPECT_EQ(t.RoomHead()->WaitingHuman(), c) << "idle at the head";
        t.Frame();
        EXPECT_FALSE(t.Head()->Wait) << "one slot is still free";
        d->SetDestination(t.RoomLine()[1], true);
        t.Frame();
        EXPECT_TRUE(t.Head()->Wait) << "the last slot is claimed by a walker";
        EXPECT_FALSE(t.MarkerShown()) << "nobody waits at the counter for the full line yet";
        // A customer held at the counter's head by the full line gets the sign after a while.
        CustomerController* e = t.Customer("E");
        t.Arrive(e, t.Head());
        ASSERT_EQ(t.Head()->WaitingHuman(), e);
        const double shownAfter = t.SecondsUntil([&t] { return t.MarkerShown(); }, 3);
        EXPECT_GE(shownAfter, Facility_Counter::kFullSignDelaySeconds - 0.05);
        EXPECT_LE(shownAfter, Facility_Counter::kFullSignDelaySeconds + 0.1);
        EXPECT_TRUE(t.Head()->Wait) << "still full";
        EXPECT_EQ(t.counter->CurrentSign(), Facility_Counter::Sign::LockerLineFull);
    }
}

TEST(CounterKinds, TheCounterAndTheLockerRoomServeOnceBoughtAndTakeNoRandomVisits) {
    T t;
    t.Start(0, 0);
    EXPECT_FALSE(t.counter->Serves());
    EXPECT_FALSE(t.room->Serves());
    // Unlock raises the level by one, here from 0 to 1, which is what buying means.
    t.counter->Unlock(false);
    t.room->Unlock(false);
    EXPECT_TRUE(t.counter->Serves());
    EXPECT_TRUE(t.room->Serves());
    EXPECT_TRUE(t.stage->AvailableFacilityList().empty());
}

TEST(CounterPayment, ACustomerBackInThePoolBeforeItsTurnEndsPaysNothing) {
    T t({.counterTime = 1});
    t.Start();
    StockBundles(t, 10);
    const std::size_t stocked = IdleBundles(t);
    CustomerController* a = t.Customer("A");
    t.Arrive(a, t.Head());
    t.counter->SeatWorker(t.player);
    // Half of the 1 s service, so the customer disappears in the middle of its turn.
    t.Frames(30);
    t.pool.Return(*a);
    // A is the only customer in this pool, so Take gives the same object back under a new handle.
    // The pointer still matches, and only the handle tells that the one being served is gone.
    a->SetHandle(t.pool.HandleOf(*t.pool.Take())); // out again, as somebody else
    // Runs past the moment at which the service would have ended.
    t.Frames(60);
    EXPECT_EQ(IdleBundles(t), stocked);
    EXPECT_FALSE(InRoomLine(t, a));
}

TEST(CounterService, ThePaidCustomerFreesTheHeadAndTheNextIsServedInTurn) {
    T t({.counterTime = 1});
    t.Start();
    t.counter->SeatWorker(t.player);
    CustomerController* a = t.Customer("A");
    // B is created only when A is being served, so the order of the two in the line is certain.
    ASSERT_GT(t.SecondsUntil([&] { return t.Head()->WaitingHuman() == a && t.Head()->TimerOn(); }), 0);
    CustomerController* b = t.Customer("B");
    ASSERT_EQ(b->CurrentWaitLine(), t.Head()->Next()) << "B queues behind A";
    ASSERT_GT(t.SecondsUntil([&] { return InRoomLine(t, a); }), 0);
    EXPECT_EQ(b->CurrentWaitLine(), t.Head()) << "B moves up";
    // More than a full second: time left over from A's turn must not shorten B's.
    EXPECT_GT(t.SecondsUntil([&] { return InRoomLine(t, b); }), 1.0) << "and is served for its own time";
    EXPECT_EQ(t.ledger->PaidByCustomers(), 2 * 20);
}

// An income of 2^31-1 at 5 a bundle is some 430 million bundles: the counter makes no more objects
// than the pile has room for, folds or carries the rest, and pays it all within a frame.
TEST(CounterPayment, AnIncomeOfManyMillionBundlesMakesAsManyObjectsAsThePileHoldsAndPaysItAll) {
    const int income = 2147483645; // a whole number of bundles of 5
    const std::int64_t bundles = income / 5;
    for (const bool onPile : {true, false}) {
        SCOPED_TRACE(onPile ? "the player stands on the pile" : "onto the pile");
        T t({.counterTime = 1, .income = income});
        t.Start();
        t.data->SetMoney(0);
        if (onPile) t.StandOnPile();
        const std::size_t room = t.pile->BundleRoom();
        CustomerController* a = t.Customer("A");
        t.Arrive(a, t.Head());
        t.counter->SeatWorker(t.player);
        ASSERT_GT(t.SecondsUntil([&] { return t.Head()->WaitingHuman() != a; }), 0) << "never paid";
        EXPECT_EQ(t.ledger->PaidByCustomers(), bundles * 5);
        EXPECT_LE(t.objects->Pool(ObjectType::Money).size() + room, 2 * room + 1)
            << "the pool grew beyond the pile's room";
        if (!onPile) {
            EXPECT_EQ(t.pile->Money(), bundles * 5) << "everything lies on the pile";
            continue;
        }
        t.Frames(90);
        EXPECT_EQ(t.data->Money(), income) << "every bundle reached the player";
    }
}
