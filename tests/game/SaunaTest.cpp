// The sauna and the foot bath: a random free seat at the head, sitting timed only once seated, heat in
// the sauna, the payment onto the sauna's pile, dirt after DirtyCondition finishers with everybody
// getting up, cleaning letting the head in at once, refusing without a free seat, the seats an upgrade
// hands out, and the rooms' own rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "SaunaTestScene.h"
#include "engine/core/Random.h"

using T = SaunaTestScene;

namespace {

/// Runs frames until `c` has got up from `f` (at most `seconds`); whether it did.
bool GetsUp(T& t, Facility_Seated* f, CustomerController* c, float seconds = 30) {
    // Getting up is read off the room's customer list, so the answer is true at once for a
    // customer the room never listed.
    return t.RunUntil([&] { return !T::Listed(f, c); }, seconds);
}
/// `c` has got up and walks on: with nothing left to visit (and no locker room here) it heads out.
bool WalksOn(const CustomerController* c) {
    return c->CustomerState() == CustomerState::Exit && c->HumanState() == HumanState::Move;
}
// Waits up to 10 seconds for the seated pose, which differs by room: SaunaSeat in the sauna,
// SpaSeat01 in the foot bath. While walking to its seat the customer is in Move instead.
bool SitsDown(T& t, CustomerController* c, HumanState pose) {
    return t.RunUntil([&] { return c->HumanState() == pose; }, 10);
}

} // namespace

TEST(Sauna, TheHeadSendsACustomerToARandomFreeSeatWhereItSitsHeatsUpAndGetsUp) {
    std::set<std::ptrdiff_t> picked; // which seat of level 1, per seed
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        T t;
        // Seeded after the scene is built and before it starts, so random numbers drawn during
        // construction cannot shift the seat draw.
        engine::Random::Seed(seed);
        t.Start();
        ASSERT_TRUE(t.sauna->Serves());
        EXPECT_EQ(t.sauna->Seats(),
                  (std::vector<engine::Transform*>{t.saunaRoom.seats[0], t.saunaRoom.seats[1]}));
        EXPECT_FLOAT_EQ(t.sauna->FirstWaitingLine()->m_maxTime, 0);
        CustomerController* a = t.Guest("A");
        t.AtHead(a, t.sauna);
        engine::Transform* seat = t.sauna->SeatOf(a);
        ASSERT_NE(seat, nullptr);
        // Stores the seat's index, not its address, because every seed builds a new scene. A seat
        // outside the list would give the list's size and fail the final comparison.
        picked.insert(std::find(t.saunaRoom.seats.begin(), t.saunaRoom.seats.end(), seat) -
                      t.saunaRoom.seats.begin());
        EXPECT_EQ(a->CustomerState(), CustomerState::Sauna);
        EXPECT_EQ(t.sauna->FirstWaitingLine()->WaitingHuman(), nullptr) << "the head is free again";
        // Level 1 has two seats and one has just been handed out.
        EXPECT_EQ(t.sauna->AvailableSeatList().size(), 1u);
        // Exactly one entry: the visit is recorded when the customer is let in, and not a second
        // time.
        EXPECT_EQ(std::count(a->UseFacilityList().begin(), a->UseFacilityList().end(), 2013), 1);
        ASSERT_TRUE(SitsDown(t, a, HumanState::SaunaSeat));
        EXPECT_LT((a->GetTransform().Position() - seat->Position()).Magnitude(), 0.3f);
        // The customer must be seated before these frames run, since the walk to the seat brings
        // no heat.
        t.Frames(60);
        EXPECT_GT(a->Temperature(), 0) << "warmed while seated";
        EXPECT_EQ(t.Broken(t.sauna), "");
        ASSERT_TRUE(GetsUp(t, t.sauna, a));
        EXPECT_TRUE(WalksOn(a));
        EXPECT_EQ(t.sauna->AvailableSeatList().size(), 2u) << "its seat is free again";
        EXPECT_EQ(t.sauna->UseCustomerCount(), 1);
    }
    // With an even draw, eight equal picks would come up about once in 128 tries. The seeds are
    // fixed, so the outcome is the same on every run.
    EXPECT_EQ(picked, (std::set<std::ptrdiff_t>{0, 1})) << "over eight seeds both seats were drawn";
}

TEST(Sauna, WalkingIsNotTimedAndTimeEightEndsOnTheFirstFrameBeyondEightSeconds) {
    for (bool footBath : {false, true}) {
        SCOPED_TRACE(footBath ? "foot bath" : "sauna");
        T t;
        t.Start();
        // The two rooms are of different classes, so one side is cast to the base class to give
        // the conditional a common type.
        Facility_Seated* f = footBath ? static_cast<Facility_Seated*>(t.bath) : t.sauna;
        CustomerController* a = t.Guest("A");
        t.AtHead(a, f);
        ASSERT_TRUE(T::Listed(f, a));
        const HumanState pose = footBath ? HumanState::SpaSeat01 : HumanState::SaunaSeat;
        // Frames of a quarter second, so that the time counts exactly.
        int counted = 0, walking = 0;
        // The time left starts at 8 and stands still during the walk, so the first value below 8
        // marks the first timed frame.
        float last = 8;
        for (int frame = 0; frame < 200; ++frame) {
            t.loop.RunFrame(0.25f, 0);
            if (!T::Listed(f, a)) {
                // The frame on which the customer gets up is a timed one too, but it leaves no
                // remaining time to compare, so it is counted here.
                ++counted;
                break;
            }
            const float now = f->UseTimeOf(a);
            if (now < last) {
                ++counted;
                // The first timed frame leaves 7.75 and the 32nd leaves 0. A quarter is exact in
                // binary, so no rounding builds up on the way.
                EXPECT_FLOAT_EQ(now, 8 - 0.25f * static_cast<float>(counted));
                EXPECT_EQ(a->HumanState(), pose) << "timed only while seated";
            } else {
                EXPECT_NE(a->HumanState(), pose) << "seated but not timed";
                ++walking;
            }
            last = now;
        }
        // More than a second of walking, so the branch for untimed frames was really exercised.
        EXPECT_GT(walking, 4) << "it walked to its seat for a while";
        EXPECT_FLOAT_EQ(last, 0) << "still seated with exactly 8 s counted";
        // 8 s is 32 counted frames; it gets up on the 33rd.
        EXPECT_EQ(counted, 33);
        // 33 timed frames of 0.25 s are 8.25 s, and at 0.01 a second the sauna gives 0.0825. Heat
        // from the walk would push the value over the tolerance.
        const float heat = footBath ? 0 : 0.01f * 8.25f;
        EXPECT_NEAR(a->Temperature(), heat, 1e-4f) << "heat only for the time seated, none in the foot bath";
        EXPECT_TRUE(WalksOn(a));
    }
}

TEST(Sauna, AFinisherPaysIncomeTwoOverMoneyPerBundleOntoThePile) {
    struct Case {
        int income2, perBundle;
        std::size_t bundles;
    };
    // Whole bundles only: 12 over 5 gives 2, 4 over 5 gives none and 15 over 5 gives 3. A bundle
    // value of 0 must pay nothing instead of dividing by zero.
    for (const Case& c : {Case{12, 5, 2}, Case{4, 5, 0}, Case{15, 5, 3}, Case{12, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "Income_2 " << c.income2 << ", MoneyPerBundle " << c.perBundle);
        SeatedRows rows;
        rows.income2 = c.income2;
        T t(rows);
        t.vars->MoneyPerBundle = c.perBundle;
        t.Start();
        CustomerController* a = t.Guest("A");
        t.AtHead(a, t.sauna);
        ASSERT_TRUE(GetsUp(t, t.sauna, a));
        EXPECT_EQ(t.Bundles(), c.bundles);
        // The ledger takes the worth of the bundles, not the income: with 12 and 5 it records 10,
        // and the remaining 2 are not paid.
        EXPECT_EQ(t.ledger->PaidByCustomers(), static_cast<std::int64_t>(c.bundles) * c.perBundle);
        // Counts the bundles a second time from the scene tree, where the column holds slots and
        // each slot holds its bundles, so the pile's own count is checked against what is really
        // there.
        std::size_t placed = 0;
        for (engine::Transform* slot : t.pile->m_moneyStack_Parts[0]->GetTransform().Children())
            for (engine::Transform* bundle : slot->Children()) {
                EXPECT_LT(bundle->LocalPosition().Magnitude(), 1e-5f) << "placed in its slot";
                EXPECT_TRUE(bundle->GetGameObject().ActiveSelf());
                ++placed;
            }
        EXPECT_EQ(placed, c.bundles);
        // The foot bath takes no money.
        CustomerController* b = t.Guest("B");
        t.AtHead(b, t.bath);
        ASSERT_TRUE(GetsUp(t, t.bath, b));
        EXPECT_EQ(t.Bundles(), c.bundles);
    }
}

TEST(Sauna, TheFifthFinisherMakesItDirtyAndEverybodyGetsUpPayingButUncounted) {
    SeatedRows rows;
    // Two places, so that F can be let in while E is still sitting.
    rows.capacity1 = 2;
    T t(rows);
    t.vars->MoneyPerBundle = 5;
    t.Start();
    // Four customers sit their 8 s one after another.
    for (int i = 0; i < 4; ++i) {
        CustomerController* c = t.Guest("Early" + std::to_string(i));
        t.AtHead(c, t.sauna);
        // Each one gets up before the next arrives, so the finisher count rises by one at a time
        // to 4, one short of the dirt condition.
        ASSERT_TRUE(GetsUp(t, t.sauna, c));
    }
    ASSERT_EQ(t.sauna->UseCustomerCount(), 4);
    ASSERT_FALSE(t.sauna->Dirty());
    // Two bundles from each of the four customers.
    ASSERT_EQ(t.Bundles(), 8u);
    // E sits down; F comes 6 s later and is still walking when E's time is up.
    CustomerController* e = t.Guest("E");
    t.AtHead(e, t.sauna);
    ASSERT_TRUE(SitsDown(t, e, HumanState::SaunaSeat));
    // E has about 2 of its 8 seconds left when F is let in, too little time for F to reach its
    // seat.
    t.Seconds(6);
    CustomerController* f = t.Guest("F");
    t.AtHead(f, t.sauna);
    ASSERT_TRUE(T::Listed(t.sauna, f));
    ASSERT_TRUE(GetsUp(t, t.sauna, e));
    // The rest of the test depends on this: had F been seated already, it would show nothing about
    // a customer caught on its way.
    ASSERT_EQ(f->HumanState(), HumanState::Move) << "F is still on its way";

    EXPECT_TRUE(t.sauna->Dirty()) << "the fifth finisher";
    // The count starts over when the room turns dirty, so the next cycle begins at zero.
    EXPECT_EQ(t.sauna->UseCustomerCount(), 0);
    // Turning dirty uses up the remaining time of those inside, walkers included, so F has nothing
    // left to sit out.
    EXPECT_FLOAT_EQ(t.sauna->UseTimeOf(f), 0) << "F's time is over before it sits";
    for (CleanInteraction* spot : t.saunaRoom.spots)
        EXPECT_TRUE(spot->GetGameObject().ActiveSelf()) << "every cleaning spot shown";
    EXPECT_FALSE(t.saunaRoom.steam->ActiveSelf()) << "the clean look hidden";
    EXPECT_EQ(t.Bundles(), 10u) << "E paid";

    // G comes to the head of the dirty sauna and waits there.
    CustomerController* g = t.Guest("G");
    t.AtHead(g, t.sauna);
    // A dirty room lets nobody in, so G keeps its place in the line and holds no seat.
    EXPECT_FALSE(T::Listed(t.sauna, g));
    EXPECT_EQ(g->HumanState(), HumanState::Idle);
    EXPECT_EQ(t.sauna->FirstWaitingLine()->WaitingHuman(), g);

    // F sits down and gets up on that very frame, still paying; it counts toward no cycle.
    engine::Transform* seat = t.sauna->SeatOf(f);
    // The seat was read before this wait, because getting up gives it back and ends F's hold on
    // it.
    ASSERT_TRUE(GetsUp(t, t.sauna, f));
    EXPECT_LT((f->GetTransform().Position() - seat->Position()).Magnitude(), 0.3f) << "it reached its seat";
    EXPECT_TRUE(WalksOn(f));
    EXPECT_EQ(t.Bundles(), 12u);
    // Six customers paid, the four early ones, E and F, with 2 bundles of 5 each: 6 times 10 is
    // 60.
    EXPECT_EQ(t.ledger->PaidByCustomers(), 60);
    // F finished while the room was dirty, so the new cycle still stands at zero.
    EXPECT_EQ(t.sauna->UseCustomerCount(), 0);
    EXPECT_TRUE(t.sauna->Dirty());
    t.Seconds(3);
    EXPECT_EQ(g->HumanState(), HumanState::Idle) << "nobody is let in while dirty";
    EXPECT_EQ(t.Broken(t.sauna), "");
}

TEST(Sauna, ASeatedCustomerGetsUpOnTheFrameAfterTheRoomTurnsDirty) {
    SeatedRows rows;
    // The first finisher already makes the room dirty, which spares the four customers before it.
    rows.dirty = 1;
    T t(rows, rows);
    t.Start();
    for (Facility_Seated* room :
         {static_cast<Facility_Seated*>(t.sauna), static_cast<Facility_Seated*>(t.bath)}) {
        const HumanState pose = room == t.bath ? HumanState::SpaSeat01 : HumanState::SaunaSeat;
        CustomerController* a = t.Guest("A");
        t.AtHead(a, room);
        ASSERT_TRUE(SitsDown(t, a, pose));
        // B sits down at least 2 seconds after A and still has time left when A finishes, so only
        // the dirt can make it get up on the next frame.
        t.Seconds(2);
        CustomerController* b = t.Guest("B");
        t.AtHead(b, room);
        ASSERT_TRUE(SitsDown(t, b, pose));
        ASSERT_TRUE(GetsUp(t, room, a));
        ASSERT_TRUE(room->Dirty());
        EXPECT_TRUE(T::Listed(room, b)) << "up on its next timed frame, not in the same loop";
        // Exactly one frame: the one on which B's used-up time is noticed.
        t.Frame();
        EXPECT_FALSE(T::Listed(room, b));
        EXPECT_TRUE(WalksOn(b));
    }
}

TEST(Sauna, TheLastCleanedSpotLetsTheWaitingHeadInTheSameFrame) {
    SeatedRows rows;
    // One finisher is enough to make either room dirty.
    rows.dirty = 1;
    T t(rows, rows);
    t.Start();
    for (T::Room* room : {&t.saunaRoom, &t.bathRoom}) {
        Facility_Seated* f = room->facility;
        CustomerController* a = t.Guest("A");
        t.AtHead(a, f);
        ASSERT_TRUE(GetsUp(t, f, a));
        ASSERT_TRUE(f->Dirty());
        CustomerController* b = t.Guest("B");
        // The room is dirty by now, so B stops at the head and waits for the cleaning.
        t.AtHead(b, f);
        ASSERT_EQ(b->HumanState(), HumanState::Idle);

        // Hiding one spot must not be enough. The room turns clean only when none of its spots is
        // shown any more.
        room->spots[0]->SetActiveDirty(false, false);
        EXPECT_TRUE(f->Dirty()) << "one spot is still dirty";
        EXPECT_FALSE(T::Listed(f, b));
        room->spots[1]->SetActiveDirty(false, false);
        EXPECT_FALSE(f->Dirty());
        EXPECT_TRUE(room->steam->ActiveSelf());
        // No frame runs between the last spot and this check, so the cleaning call itself must
        // offer the head a seat.
        EXPECT_TRUE(T::Listed(f, b)) << "let in by the cleaning, before any frame";
        EXPECT_EQ(b->HumanState(), HumanState::Move);
        EXPECT_EQ(f->FirstWaitingLine()->WaitingHuman(), nullptr);
        EXPECT_EQ(T::Broken(f), "");
    }
}

TEST(Sauna, BothRoomsRefuseWithoutAFreeSeatEvenUnderCapacityAndLetInWhenOneFrees) {
    for (bool footBath : {true, false}) {
        SCOPED_TRACE(footBath ? "foot bath" : "sauna");
        SeatedRows rows;
        // By capacity alone a third customer would be let in, so only the missing seat can hold C
        // back.
        rows.capacity1 = 3; // more than the two seats of level 1
        T t(rows, rows);
        t.Start();
        Facility_Seated* f = footBath ? static_cast<Facility_Seated*>(t.bath) : t.sauna;
        CustomerController* a = t.Guest("A");
        CustomerController* b = t.Guest("B");
        t.AtHead(a, f);
        t.AtHead(b, f);
        ASSERT_TRUE(T::Listed(f, a));
        ASSERT_TRUE(T::Listed(f, b));
        // Makes sure that the seats have run out before C comes, or its refusal would prove
        // nothing.
        ASSERT_TRUE(f->AvailableSeatList().empty());
        CustomerController* c = t.Guest("C");
        t.AtHead(c, f);
        EXPECT_FALSE(T::Listed(f, c)) << "two of three places taken, but no seat free";
        EXPECT_EQ(c->HumanState(), HumanState::Idle);
        EXPECT_EQ(f->FirstWaitingLine()->WaitingHuman(), c);
        // A sat down first, so its time ends first while B still holds the other seat.
        ASSERT_TRUE(GetsUp(t, f, a));
        EXPECT_TRUE(T::Listed(f, c)) << "offered the seat A gave back";
        // The expected seat is the one of the two that B does not hold: if B has seat 0, C must
        // get seat 1. Which one that is depends on the draw.
        EXPECT_EQ(f->SeatOf(c), f->Seats()[0] == f->SeatOf(b) ? f->Seats()[1] : f->Seats()[0]);
        EXPECT_EQ(c->CustomerState(), footBath ? CustomerState::FootBath : CustomerState::Sauna);
    }
}

TEST(Sauna, AnUpgradeHandsOutOnlySeatsNobodyHoldsOrWalksTo) {
    T t;
    t.Start();
    // Holds the seats of the levels together: level 1 uses 0 and 1, level 2 uses 1, 2 and 3. Seat
    // 1 belongs to both and seat 0 to level 1 only, which gives the upgrade one seat to keep and
    // one to drop.
    const std::vector<engine::Transform*>& seat = t.saunaRoom.seats;
    CustomerController* a = t.Guest("A");
    CustomerController* b = t.Guest("B");
    CustomerController* c = t.Guest("C");
    t.AtHead(a, t.sauna);
    ASSERT_TRUE(SitsDown(t, a, HumanState::SaunaSeat));
    t.AtHead(b, t.sauna); // still walking when the level is bought
    t.AtHead(c, t.sauna); // both places of level 1 are taken: it waits at the head
    ASSERT_TRUE(T::Listed(t.sauna, b));
    ASSERT_FALSE(T::Listed(t.sauna, c));
    // Bought while A sits, B walks and C waits, so a seat held, a seat walked to and a waiting
    // head all meet the new seat list at once.
    t.sauna->Unlock(false);
    ASSERT_EQ(t.sauna->FacilityLv(), 2);
    EXPECT_EQ(t.sauna->Seats(), (std::vector<engine::Transform*>{seat[1], seat[2], seat[3]}));
    EXPECT_EQ(t.sauna->MaxCustomerCount(), 3);
    ASSERT_TRUE(T::Listed(t.sauna, c)) << "the waiting head gets a new seat at once";
    // A and B hold seats 0 and 1 in either order, which leaves 2 and 3 for level 2. C takes one of
    // them and one remains on offer.
    std::set<engine::Transform*> offered(t.sauna->AvailableSeatList().begin(),
                                         t.sauna->AvailableSeatList().end());
    EXPECT_EQ(offered.size(), 1u);
    // Adding C's seat back gives the same pair whichever of the two it drew, so the check needs no
    // fixed seed.
    offered.insert(t.sauna->SeatOf(c));
    EXPECT_EQ(offered, (std::set<engine::Transform*>{seat[2], seat[3]}))
        << "seat 1 is held, seat 0 not of level 2";
    const std::set<engine::Transform*> held = {t.sauna->SeatOf(a), t.sauna->SeatOf(b), t.sauna->SeatOf(c)};
    EXPECT_EQ(held.size(), 3u) << "nobody shares a seat";
    EXPECT_EQ(t.Broken(t.sauna), "");
    // Whoever held seat 0 gives it back here, after the upgrade has dropped it.
    for (CustomerController* x : {a, b, c})
        ASSERT_TRUE(GetsUp(t, t.sauna, x));
    const std::set<engine::Transform*> after(t.sauna->AvailableSeatList().begin(),
                                             t.sauna->AvailableSeatList().end());
    EXPECT_EQ(after, (std::set<engine::Transform*>{seat[1], seat[2], seat[3]})) << "seat 0 stays out";
    // The set above would hide a seat listed twice, so the length of the list is checked as well.
    EXPECT_EQ(t.sauna->AvailableSeatList().size(), 3u);
}

namespace {

// Gives the tests access to the room's own lists and maps so that they can break them on purpose.
// The cast is valid only for a sauna that was created as an OpenSauna.
OpenSauna& Open(Facility_Sauna* s) {
    return static_cast<OpenSauna&>(*s);
}

} // namespace

TEST(Sauna, EachBrokenRuleOfTheRoomIsCaughtAndNamed) {
    // Each case breaks the room's records after A and B have been let in, in that order, and names
    // a piece of text the rule check must then report.
    struct Case {
        const char* name;
        std::function<void(T&, CustomerController*, CustomerController*)> corrupt;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"a customer listed twice",
         [](T& t, CustomerController*, CustomerController*) {
             // The front entry is A, the first one let in.
             Open(t.sauna).m_customerList.push_back(Open(t.sauna).m_customerList.front());
         },
         "lists customer 'A' twice"},
        {"a customer gone back to the pool",
         [](T& t, CustomerController* a, CustomerController*) { t.pool.Return(*a); },
         "whose journey is over"},
        {"a customer sent elsewhere",
         [](T&, CustomerController* a, CustomerController*) { a->SetState(CustomerState::UseFacility); },
         "no longer in the room's state"},
        {"two customers on one seat",
         [](T& t, CustomerController* a, CustomerController* b) {
             // B's own seat loses its holder as well, but the text looked for is the one about the
             // shared seat.
             Open(t.sauna).m_customerSeatDictionary[b] = t.sauna->SeatOf(a);
         },
         "is held by customers 'A' and 'B'"},
        {"a held seat also free",
         [](T& t, CustomerController* a, CustomerController*) {
             // The seat stays in A's record, so it is held and on offer at the same time.
             Open(t.sauna).m_availableSeatList.push_back(t.sauna->SeatOf(a));
         },
         "is free but held by customer 'A'"},
        {"an unlisted customer's records",
         [](T& t, CustomerController*, CustomerController*) {
             Open(t.sauna).m_customerList.pop_back(); // B's time and seat stay
         },
         "keeps times or seats of customers it does not list"},
        {"a free seat listed twice",
         [](T& t, CustomerController*, CustomerController* b) {
             // B's three records are removed as if it had got up, so the only thing wrong is that
             // its seat is on the free list twice.
             auto& free = Open(t.sauna).m_availableSeatList;
             free.push_back(t.sauna->SeatOf(b));
             free.push_back(t.sauna->SeatOf(b));
             Open(t.sauna).m_customerSeatDictionary.erase(b);
             Open(t.sauna).m_customerUseTimeDictionary.erase(b);
             Open(t.sauna).m_customerList.pop_back();
         },
         "is listed twice"},
        {"a seat neither free nor held",
         [](T& t, CustomerController*, CustomerController* b) {
             // B is taken out of all three records, but its seat is not put back on the free list,
             // so the seat is lost to the room.
             Open(t.sauna).m_customerSeatDictionary.erase(b);
             Open(t.sauna).m_customerUseTimeDictionary.erase(b);
             Open(t.sauna).m_customerList.pop_back();
         },
         "is neither free nor held"},
        {"finishers counted while dirty",
         [](T& t, CustomerController*, CustomerController*) {
             // The spots are shown before the room is set dirty, so that dirt and spots agree and
             // only the count is wrong.
             for (CleanInteraction* spot : t.saunaRoom.spots)
                 spot->SetActiveDirty(true, false);
             t.sauna->SetDirty(true);
             Open(t.sauna).m_useCustomerCount = 1;
         },
         "counts 1 finished customers while dirty"},
        {"finishers past the dirt condition",
         [](T& t, CustomerController*, CustomerController*) { Open(t.sauna).m_useCustomerCount = 5; },
         "with dirt due at 5"},
        {"dirty without a spot to clean",
         [](T& t, CustomerController*, CustomerController*) { t.sauna->SetDirty(true); },
         "is dirty with no cleaning spot shown"},
        {"clean with a spot shown",
         [](T& t, CustomerController*, CustomerController*) {
             // One shown spot is enough to contradict a room that is not marked dirty.
             t.saunaRoom.spots[1]->SetActiveDirty(true, false);
         },
         "is clean with a cleaning spot shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that damage from one cannot reach the next.
        T t;
        t.Start();
        CustomerController* a = t.Guest("A");
        CustomerController* b = t.Guest("B");
        t.AtHead(a, t.sauna);
        t.AtHead(b, t.sauna);
        // The rules must hold before the damage is done, or the message found afterwards could
        // have another cause.
        ASSERT_EQ(T::Broken(t.sauna), "");
        c.corrupt(t, a, b);
        const std::string what = T::Broken(t.sauna);
        EXPECT_NE(what.find(c.want), std::string::npos) << what;
        // The message must also name the room by class and object, so that a failure in a full
        // stage can be traced to it.
        EXPECT_NE(what.find("Facility_Sauna 'Sauna'"), std::string::npos) << what;
    }
}

TEST(Sauna, MoreCustomersThanALevelsCapacityIsCaught) {
    SeatedRows rows;
    // A level that shrinks the room: buying it sends nobody out, so the two customers inside
    // exceed the new capacity of 1.
    rows.capacity2 = 1; // a table whose next level seats fewer than are inside
    T t(rows);
    t.Start();
    CustomerController* a = t.Guest("A");
    CustomerController* b = t.Guest("B");
    t.AtHead(a, t.sauna);
    t.AtHead(b, t.sauna);
    t.sauna->Unlock(false);
    // Looks for both numbers in the message, the customers held and the capacity they exceed.
    EXPECT_NE(T::Broken(t.sauna).find("holds 2 customers, more than its capacity 1"), std::string::npos)
        << T::Broken(t.sauna);
}
