// The pools: admission at the queue's head (clean, below capacity, an unclaimed free seat), the
// entrance, seats of the level and seat changes, the bathing time counted only in the water, the
// temperature, the two exit slots with the water tag and the bather's height, dirt after DirtyCondition
// customers have climbed out and cleaning, the pool's own checks, and the timed Spa slot.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SpaTestScene.h"
#include "game/stage/Spa.h"

using T = SpaTestScene;

namespace {

// PathType::Spa is a tag's index, while AddTag and the seeker's tags are masks, so the index is
// shifted into a bit before testing.
constexpr int kSpaBit = 1 << static_cast<int>(PathType::Spa);

bool Has(const std::vector<engine::Transform*>& list, const engine::Transform* t) {
    return std::find(list.begin(), list.end(), t) != list.end();
}
bool Shown(const CleanInteraction* spot) {
    return spot->GetGameObject().ActiveSelf();
}

} // namespace

TEST(Spa, AnAdmittedCustomerWalksInUntimedThenSwimsToAFreeSeatLowerInTheWater) {
    T t;
    t.Start();
    CustomerController* a = t.AtHead("A");
    EXPECT_EQ(a->CurrentWaitLine(), t.enter) << "let in: it walks to the entrance";
    EXPECT_FALSE(t.Head()->WaitingHuman()) << "the head is free for the next";
    // The list holds a customer from admission on, before it bathes, so those still walking in
    // count against the capacity too.
    EXPECT_EQ(t.pool->CustomerList(), std::vector<CustomerController*>{a});
    EXPECT_EQ(a->UseFacilityList(), std::vector<int>{2011});
    EXPECT_TRUE(a->AddTag() & kSpaBit) << "it may cross the water";
    EXPECT_TRUE(a->Seeker()->TraversableTags() & kSpaBit);

    // Walking to the entrance is not bathing: no time counts.
    int walked = 0;
    // The bound of 600 frames is 10 s. The walk from (10, 0, 4) to (12, 0, 8) is about 4.5 m,
    // roughly half a second at 10 m/s, so reaching the bound means the customer got stuck.
    while (a->CustomerState() != CustomerState::Spa && walked < 600) {
        EXPECT_FLOAT_EQ(t.pool->UseTimeOf(a), 10);
        EXPECT_EQ(a->HumanState(), HumanState::Move);
        t.Frame();
        ++walked;
    }
    ASSERT_GT(walked, 5) << "the walk from the head took some frames";
    ASSERT_EQ(a->CustomerState(), CustomerState::Spa);
    EXPECT_EQ(a->HumanState(), HumanState::Swimming);
    engine::Transform* seat = t.pool->SeatOf(a);
    // Which seat is drawn is left open; it only has to be one of level 1's three.
    ASSERT_TRUE(seat == t.A || seat == t.B || seat == t.D);
    EXPECT_FALSE(Has(t.pool->AvailableSeatList(), seat));
    EXPECT_FLOAT_EQ(t.ModelY(a), -0.5f);
    EXPECT_TRUE(a->CurTowerHat()) << "pool clothes";
    EXPECT_FALSE(t.enter->WaitingHuman()) << "the entrance is free again";

    ASSERT_TRUE(t.Until([&] { return t.Sitting(a); }));
    EXPECT_LT((a->GetTransform().Position() - seat->Position()).Magnitude(), 0.5f);
    EXPECT_GT(engine::Vector3::Dot(a->GetTransform().Forward(), seat->Forward()), 0.99f)
        << "faces the seat's way";
    // Time already runs on the swim to the seat, so some of the 10 s is gone by the time the
    // customer sits.
    EXPECT_LT(t.pool->UseTimeOf(a), 10);
    EXPECT_FLOAT_EQ(t.ModelY(a), -0.5f);
    std::string what;
    EXPECT_TRUE(t.Check(what)) << what;
}

TEST(Spa, WithTime10ABatherLeavesOnTheFirstFrameWithMoreThan10SecondsCounted) {
    // A seat time of 3 s makes seat changes fall due within the 10 s, and the bathing time must
    // run on through them.
    T t({.time = 10, .seatTime = 3});
    t.dt = 0.25f; // quarter seconds add up exactly
    t.Start();
    CustomerController* a = t.AtHead("A");
    int counted = 0;
    float last = 10;
    for (int i = 0; i < 200 && a->CustomerState() != CustomerState::SpaExit; ++i) {
        t.Step();
        const float now = t.pool->UseTimeOf(a);
        // Frames are counted by the remaining time dropping, so the walk to the entrance, where it
        // stays at 10, adds nothing.
        if (now < last) ++counted; // a frame of bathing (or the one it left on: no longer timed)
        // 40 frames of 0.25 s bring the remaining 10 s to exactly 0. Leaving needs more than the
        // full time, so the bather is still in here and goes on frame 41.
        if (counted == 40) {
            EXPECT_FLOAT_EQ(now, 0) << "still in after exactly 10 s";
        }
        // Once the bather is no longer timed the value is negative. Storing a huge negative number
        // keeps a later frame from counting as another drop.
        last = now < 0 ? -1e9f : now;
    }
    EXPECT_EQ(counted, 41) << "40 frames make exactly 10 s; it leaves on the next";
    EXPECT_EQ(a->CustomerState(), CustomerState::SpaExit);
    EXPECT_EQ(a->CurrentWaitLine(), t.exit1);
    EXPECT_TRUE(t.pool->CustomerList().empty());
    EXPECT_EQ(t.pool->AvailableSeatList().size(), 3u) << "its seat is free again";
}

TEST(Spa, TheHotAndTheIcePoolWarmAndCoolByTheirRateUpToTheLimit) {
    struct Case {
        float rate, after5, after10;
    } const cases[] = {{0.1f, 0.5f, 1.0f}, {-0.1f, -0.5f, -1.0f}, {0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // 30 s of bathing outlasts the 15 s measured below, so the customer does not leave before
        // the limit is tested.
        T t({.time = 30, .temperaturePerSec = c.rate});
        t.dt = 0.25f;
        t.Start();
        CustomerController* a = t.AtHead("A");
        ASSERT_TRUE(t.Until([&] { return t.InWater(a); }));
        // The frame it stepped in was its first of bathing.
        for (int i = 0; i < 19; ++i)
            t.Step();
        // With the frame it stepped in, 20 frames of 0.25 s make 5 s; at 0.1 per second that is
        // 0.5.
        EXPECT_NEAR(a->Temperature(), c.after5, 1e-4);
        for (int i = 0; i < 20; ++i)
            t.Step();
        EXPECT_NEAR(a->Temperature(), c.after10, 1e-4) << "ten seconds at 0.1 add 1.0";
        for (int i = 0; i < 20; ++i)
            t.Step();
        // Another 5 s would bring the hot pool to 1.5 and the ice pool to -1.5 if nothing held
        // them at 1 and -1. At rate 0 the value stays 0.
        EXPECT_FLOAT_EQ(a->Temperature(), c.after10) << "capped";
    }
}

TEST(Spa, ABatherClimbsOutByBothExitSlotsDroppingTheWaterTagAndItsLowerSeat) {
    T t({.time = 2});
    t.Start();
    CustomerController* a = t.AtHead("A");
    ASSERT_TRUE(t.Until([&] { return a->CustomerState() == CustomerState::SpaExit; }));
    EXPECT_EQ(a->HumanState(), HumanState::Swimming);
    EXPECT_FLOAT_EQ(t.ModelY(a), -0.5f) << "still in the water on its way out";
    // The bather still has water to cross to reach the first exit slot, so the tag must outlast
    // the end of its bathing time.
    EXPECT_TRUE(a->AddTag() & kSpaBit);

    // The first exit slot: out of the water, walking on to the second.
    ASSERT_TRUE(t.Until([&] { return a->CustomerState() != CustomerState::SpaExit; }));
    EXPECT_EQ(a->CustomerState(), CustomerState::UseFacility);
    EXPECT_FLOAT_EQ(t.ModelY(a), 0);
    EXPECT_FALSE(a->AddTag() & kSpaBit) << "the water tag is dropped at the first exit slot";
    EXPECT_EQ(a->CurrentWaitLine(), t.exit2);
    EXPECT_EQ(a->HumanState(), HumanState::Move);
    EXPECT_FALSE(t.exit1->WaitingHuman());
    // A customer is counted at the first exit slot, not when its time runs out or at the second
    // slot. One is below the dirty limit of 3, so the pool stays open.
    EXPECT_EQ(t.pool->UseCustomerCount(), 1);
    EXPECT_TRUE(a->CurTowerHat());

    // The second: hall clothes and on to what it does next (here: nothing open, so home).
    ASSERT_TRUE(t.Until([&] { return a->CustomerState() == CustomerState::Exit; }));
    EXPECT_FALSE(t.exit2->WaitingHuman());
    EXPECT_TRUE(a->m_towelGown->GetGameObject().ActiveSelf()) << "hall clothes";
}

TEST(Spa, TheHeadIsRefusedWhileDirtyFullOrEverySeatIsClaimedAndStandsIdleAlongTheSlot) {
    enum Why { Dirty, Full, Claimed };
    for (Why why : {Dirty, Full, Claimed}) {
        SCOPED_TRACE(why);
        // Capacity 2 with three seats for "full"; capacity 5 for "claimed" (three walk in, unseated).
        T t({.capacity = why == Full ? 2 : 5});
        // Each case leaves the other two conditions satisfied, so only the named one can refuse.
        // Full has 2 of 2 places taken but a third seat free; Claimed has 3 of 5 places taken but
        // all three seats spoken for.
        t.Start();
        if (why == Dirty) t.pool->SetDirty(true);
        const int before = why == Full ? 2 : why == Claimed ? 3 : 0;
        for (int i = 0; i < before; ++i) {
            // Each admitted one is held at the entrance's doorstep: it stays unseated (a claim).
            CustomerController* c = t.AtHead("In" + std::to_string(i));
            ASSERT_EQ(c->CurrentWaitLine(), t.enter);
            // At 0.01 m/s the walk of about 4.5 m would take over seven minutes, so the customer
            // neither arrives nor draws a seat during the test.
            c->GetGameObject().GetComponent<engine::NavAgent>()->SetMaxSpeed(0.01f);
        }
        EXPECT_EQ(t.pool->UnseatedCount(), before);
        CustomerController* x = t.AtHead("X");
        EXPECT_EQ(t.Head()->WaitingHuman(), x) << "it waits at the head";
        EXPECT_EQ(x->CurrentWaitLine(), t.Head());
        EXPECT_EQ(x->HumanState(), HumanState::Idle);
        // A dot product above 0.99 allows about 8 degrees between the two directions.
        EXPECT_GT(engine::Vector3::Dot(x->GetTransform().Forward(), t.Head()->CustomerTransform()->Forward()),
                  0.99f);
        EXPECT_EQ(static_cast<int>(t.pool->CustomerList().size()), before);
    }
}

TEST(Spa, ACustomerWhoReachesTheEntranceAlwaysFindsASeat) {
    // Three seats, capacity 5: the fourth is kept at the head until a seat frees, and nobody ever
    // waits at the entrance.
    T t({.time = 3, .capacity = 5, .seatTime = 1});
    t.Start();
    std::vector<CustomerController*> all;
    for (int i = 0; i < 4; ++i)
        all.push_back(t.AtHead("C" + std::to_string(i)));
    // The capacity of 5 would let the fourth in. What holds it back is that the three before it
    // have claimed all three seats.
    EXPECT_EQ(t.Head()->WaitingHuman(), all[3]);
    bool someoneWaitedAtTheEntrance = false, fourthBathed = false;
    std::string what;
    for (int i = 0; i < 60 * 15; ++i) {
        t.Frame();
        // Standing at the entrance is fine for a customer who has a seat; only one without a seat
        // counts as waiting.
        if (CustomerController* at = t.enter->WaitingHuman())
            someoneWaitedAtTheEntrance |= !t.pool->SeatOf(at);
        fourthBathed |= t.InWater(all[3]);
        ASSERT_TRUE(t.Check(what)) << what;
    }
    EXPECT_FALSE(someoneWaitedAtTheEntrance);
    EXPECT_TRUE(fourthBathed) << "let in once a seat freed";
}

TEST(Spa, AGroupWalkingInWithNoSeatLeftWaitsAtTheEntranceUntilOneFrees) {
    // An upgrade to a level with fewer seats than the walkers' claims: the one without a seat waits
    // idle at the entrance and takes the first seat that frees.
    T t({.time = 2, .capacity = 5});
    // Level 2 normally brings A, B and E; cutting it to E alone leaves two admitted walkers for
    // one seat.
    t.pool->m_facilityUpgradeEffects[1].FacilityObjects = {T::Obj(t.E)};
    t.Start();
    CustomerController* a = t.AtHead("A");
    CustomerController* b = t.AtHead("B");
    // The upgrade comes while both are still walking. Their claims were made against level 1's
    // three seats and are not withdrawn.
    t.pool->Unlock(false); // level 2: the single seat E
    // A was admitted first and gets to the entrance first, so it takes E and B is the one left
    // over.
    ASSERT_TRUE(
        t.Until([&] { return t.InWater(a) && !t.pool->SeatOf(b) && t.enter->WaitingHuman() == b; }, 5));
    EXPECT_EQ(b->HumanState(), HumanState::Idle);
    ASSERT_TRUE(t.Until([&] { return t.InWater(b); }, 10)) << "A climbs out and B gets E";
    EXPECT_EQ(t.pool->SeatOf(b), t.E);
}

TEST(Spa, AnAdmittedCustomerWhoTurnsAwayIsForgottenAndItsPlaceGoesToTheHead) {
    T t({.capacity = 1});
    t.Start();
    CustomerController* a = t.AtHead("A");
    ASSERT_EQ(a->CurrentWaitLine(), t.enter);
    CustomerController* b = t.AtHead("B");
    ASSERT_EQ(t.Head()->WaitingHuman(), b) << "full";
    // The customer leaves the entrance's line on its own and the pool is not told here; the next
    // frame has to notice it.
    a->SetRandomAct(); // nothing else to do: it heads home instead
    ASSERT_EQ(a->CustomerState(), CustomerState::Exit);
    t.Frame();
    // One frame both drops A and admits B. With a capacity of 1, B could not be let in before A
    // was off the list.
    EXPECT_EQ(t.pool->CustomerList(), std::vector<CustomerController*>{b});
    EXPECT_EQ(b->CurrentWaitLine(), t.enter) << "let in in the same frame";
    std::string what;
    EXPECT_TRUE(t.Check(what)) << what;
}

TEST(Spa, EachLevelHasExactlyItsOwnSeatsAndAnUpgradeKeepsHeldSeatsOffTheFreeList) {
    {
        T t;
        t.Start(2);
        EXPECT_EQ(t.pool->Seats(), (std::vector<engine::Transform*>{t.A, t.B, t.E}));
        EXPECT_EQ(t.pool->AvailableSeatList(), t.pool->Seats());
        EXPECT_EQ(t.pool->MaxCustomerCount(), 5);
    }
    T t({.time = 30});
    t.Start(1);
    EXPECT_EQ(t.pool->Seats(), (std::vector<engine::Transform*>{t.A, t.B, t.D}));
    std::vector<CustomerController*> in;
    for (int i = 0; i < 2; ++i) {
        in.push_back(t.AtHead("C" + std::to_string(i)));
        ASSERT_TRUE(t.Until([&] { return t.InWater(in.back()); }));
    }
    t.pool->Unlock(false);
    const std::set<engine::Transform*> held{t.pool->SeatOf(in[0]), t.pool->SeatOf(in[1])};
    std::set<engine::Transform*> expected{t.A, t.B, t.E};
    // A bather on D changes nothing here, since D is not in level 2's set: with A and D held, B
    // and E are expected free.
    for (engine::Transform* seat : held)
        expected.erase(seat);
    const std::vector<engine::Transform*>& free = t.pool->AvailableSeatList();
    EXPECT_EQ(std::set<engine::Transform*>(free.begin(), free.end()), expected)
        << "the level-2 seats but those the bathers hold";
    // The set above folds duplicates, so the sizes are compared too, to catch a seat listed twice.
    EXPECT_EQ(free.size(), expected.size());
    std::string what;
    EXPECT_TRUE(t.Check(what)) << what;
    // A bather on a seat of the old level gives it up for good when it leaves it.
    for (CustomerController* c : in)
        if (t.pool->SeatOf(c) == t.D) {
            // Dirtying the pool sends the bathers out, which gives up their seats at once. D
            // belongs to no seat of level 2 and must not come back as free. This runs only if one
            // of the two drew D.
            t.pool->SetDirty(true);
            t.Frame();
            EXPECT_FALSE(Has(t.pool->AvailableSeatList(), t.D));
        }
}

TEST(Spa, ASeatChangeNeverDrawsTheOwnSeatAndWithoutAFreeSeatTheBatherStays) {
    {
        T t({.time = 60, .seatTime = 0.5f});
        t.Start();
        CustomerController* a = t.AtHead("A");
        ASSERT_TRUE(t.Until([&] { return t.Sitting(a); }));
        int changes = 0;
        engine::Transform* seat = t.pool->SeatOf(a); // the seat it last sat at
        for (int i = 0; i < 60 * 20; ++i) {
            t.Frame();
            engine::Transform* now = t.pool->SeatOf(a);
            if (a->HumanState() == HumanState::Swimming) {
                // The new seat is taken when the swim begins, not on arrival, so it already
                // differs from the last one while the bather is under way.
                ASSERT_NE(now, seat) << "it swims off only to another seat";
            }
            // The remembered seat is updated only once the bather sits at another, so each
            // completed change is counted once.
            if (!t.Sitting(a) || now == seat) continue;
            ++changes;
            EXPECT_FALSE(Has(t.pool->AvailableSeatList(), now));
            EXPECT_TRUE(Has(t.pool->AvailableSeatList(), seat)) << "the old seat is free again";
            seat = now;
        }
        EXPECT_GE(changes, 5);
    }
    // Every seat held: the seat timers run out, nobody moves, and each draws a new seat time.
    T t({.time = 60, .capacity = 3, .seatTime = 0.5f});
    t.Start();
    std::vector<CustomerController*> in;
    for (int i = 0; i < 3; ++i) {
        in.push_back(t.AtHead("C" + std::to_string(i)));
        ASSERT_TRUE(t.Until([&] { return t.InWater(in.back()); }));
    }
    ASSERT_TRUE(
        t.Until([&] { return std::all_of(in.begin(), in.end(), [&](auto* c) { return t.Sitting(c); }); }));
    std::vector<engine::Transform*> seats;
    for (CustomerController* c : in)
        seats.push_back(t.pool->SeatOf(c));
    for (int i = 0; i < 60 * 3; ++i) {
        t.Frame();
        for (std::size_t k = 0; k < in.size(); ++k) {
            ASSERT_EQ(t.pool->SeatOf(in[k]), seats[k]);
            ASSERT_TRUE(t.Sitting(in[k]));
            // A timer can run past zero by up to one frame, 1/60 s or about 0.017, before it is
            // drawn anew. A lower value would mean it was left running.
            ASSERT_GE(t.pool->SeatTimeOf(in[k]), -0.02f) << "a new seat time is drawn";
        }
    }
}

TEST(Spa, TheThirdToClimbOutMakesThePoolDirtyEverybodyLeavesAndTheLastSpotLetsTheHeadIn) {
    T t({.time = 10, .capacity = 3, .dirty = 3, .seatTime = 2});
    t.Start();
    std::vector<CustomerController*> first = {t.AtHead("First0"), t.AtHead("First1")};
    // The second's head start spreads the exits: the first two leave early enough for Late to be
    // in the water when the third makes the pool dirty.
    t.Frames(60);
    first.push_back(t.AtHead("First2"));         // a second later: the third to climb out
    CustomerController* late = t.AtHead("Late"); // waits at the head while the pool is full
    ASSERT_EQ(t.Head()->WaitingHuman(), late);
    auto climbedOut = [&] {
        return std::count_if(first.begin(), first.end(), [](auto* c) {
            // A customer still walking in matches this as well, so the count means climbed out
            // only once all three have bathed.
            return c->CustomerState() != CustomerState::Spa && c->CustomerState() != CustomerState::SpaExit;
        });
    };
    bool lateWasIn = false;
    for (int i = 0; i < 60 * 30 && !t.pool->Dirty(); ++i) {
        // Taken before the frame, because the frame that dirties the pool also turns Late out of
        // the water.
        lateWasIn = t.InWater(late);
        t.Frame();
        if (t.pool->Dirty()) break;
        EXPECT_LT(climbedOut(), 3);
        EXPECT_TRUE(t.sheen->ActiveSelf());
        EXPECT_FALSE(Shown(t.spots[0]));
    }
    ASSERT_TRUE(t.pool->Dirty());
    EXPECT_EQ(climbedOut(), 3) << "dirty the moment the third reached the exit slot";
    EXPECT_EQ(t.pool->UseCustomerCount(), 0) << "counted afresh";
    EXPECT_FALSE(t.sheen->ActiveSelf());
    EXPECT_TRUE(Shown(t.spots[0]));
    EXPECT_TRUE(Shown(t.spots[1]));
    EXPECT_TRUE(static_cast<const DirtyObject*>(t.spots[0]->m_target)->Dirty());
    ASSERT_TRUE(lateWasIn) << "Late went in when the first climbed out";
    EXPECT_EQ(late->CustomerState(), CustomerState::SpaExit) << "everybody in the water gets out at once";

    // The next head waits, however long; the last spot cleaned lets it in within that same call.
    CustomerController* next = t.AtHead("Next");
    // Twelve seconds give Late time to climb out as well, and it must not be added to the fresh
    // count.
    t.Frames(60 * 12);
    EXPECT_EQ(t.Head()->WaitingHuman(), next);
    EXPECT_EQ(t.pool->UseCustomerCount(), 0) << "nobody is counted while dirty";
    t.spots[0]->SetActiveDirty(false, false);
    EXPECT_TRUE(t.pool->Dirty()) << "one spot is still dirty";
    EXPECT_EQ(next->CurrentWaitLine(), t.Head());
    t.spots[1]->SetActiveDirty(false, false);
    EXPECT_FALSE(t.pool->Dirty());
    EXPECT_TRUE(t.sheen->ActiveSelf());
    EXPECT_EQ(next->CurrentWaitLine(), t.enter) << "admitted at once";
}

TEST(Spa, ItsChecksCatchEachPlantedFault) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*plant)(T&, CustomerController*);
        const char* message;
    } const cases[] = {
        {"a held seat listed free",
         [](T& t, CustomerController* a) { SpaTestAccess::Free(*t.pool).push_back(t.pool->SeatOf(a)); },
         "is free and held at once"},
        {"a free seat lost", [](T& t, CustomerController*) { SpaTestAccess::Free(*t.pool).pop_back(); },
         "is neither free nor held"},
        {"a customer listed twice", [](T& t, CustomerController*) { SpaTestAccess::ListTwice(*t.pool); },
         "is listed twice"},
        {"timers of a stranger",
         [](T& t, CustomerController*) { SpaTestAccess::TimeStranger(*t.pool, t.MakeCustomer()); },
         "timers kept for a customer who is not listed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        T t({.time = 60});
        t.Start();
        CustomerController* a = t.AtHead("A");
        // With A in the water there is a held seat, two free ones, a listed customer and running
        // timers, so each fault has something to work on.
        ASSERT_TRUE(t.Until([&] { return t.InWater(a); }));
        std::string what;
        ASSERT_TRUE(t.Check(what)) << what;
        c.plant(t, a);
        EXPECT_FALSE(t.Check(what));
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
        // The message must also carry the pool's number, so that a failure can be traced to its
        // facility.
        EXPECT_NE(what.find("2011"), std::string::npos) << what;
    }
}

TEST(SpaSlot, TheCustomerRinsesForTheSlotsTimeFacingItsMarkThenGoesToTheCallback) {
    T t;
    t.Start();
    engine::GameObject* o = t.scene.CreateObject("Rinse");
    o->GetTransform().SetPosition({30, 0, 10});
    auto* slot = o->AddComponent<Spa>();
    engine::GameObject* mark = t.scene.CreateObject("Mark", &o->GetTransform());
    // The mark is turned 90 degrees about y and so faces +x; a customer left facing its default
    // way would fail the check below.
    mark->GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    slot->m_npcTransform = &mark->GetTransform();
    slot->Initialize(nullptr, nullptr);
    slot->SetTime(1);
    int called = 0;
    slot->SetCallback([&](CustomerController&) { ++called; });
    t.Frame();
    // The slot is enabled only while it has a customer to time; with nobody there it switches
    // itself off, and it does so again after the callback.
    EXPECT_FALSE(slot->Enabled());
    EXPECT_EQ(slot->CustomerTransform(), &mark->GetTransform());

    CustomerController* a = t.MakeCustomer({30, 0, 10});
    a->Initialize(CustomerInfo{});
    EXPECT_FALSE(slot->ArriveHuman(*a)) << "the slot has taken the customer over";
    EXPECT_EQ(slot->WaitingHuman(), a);
    EXPECT_EQ(a->HumanState(), HumanState::Shower);
    // The rotation is read from the AI, not from the customer's transform.
    EXPECT_GT(
        engine::Vector3::Dot(a->AI()->Rotation() * engine::Vector3{0, 0, 1}, mark->GetTransform().Forward()),
        0.99f);
    slot->Wait = true; // ignored by this slot
    const double start = engine::Time::GameTime();
    ASSERT_TRUE(t.Until([&] { return called > 0; }, 3));
    // Three frames of slack cover the steps in which the timer starts and its end is noticed.
    EXPECT_NEAR(engine::Time::GameTime() - start, 1.0, 3 * T::kFrame);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(slot->WaitingHuman());
    EXPECT_FALSE(slot->Enabled());
}
