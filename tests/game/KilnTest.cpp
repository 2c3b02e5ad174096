// The kiln rooms: admission by capacity and unclaimed seats, the crouch through the low door, a random
// free seat, the use time counted from the entrance, the cold kiln's freeze and thaw, the way out and
// on, upgrades, and the rooms' own bookkeeping rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "KilnTestScene.h"

using K = KilnTestScene;

namespace {

// Options for a cold room with the given use time; seats and capacity keep the scene's defaults.
// The tests that call it with 5 and 0.5 lean on the freeze time of 1 second, one staying longer
// than that and the other shorter.
K::Options Cold(float time = 5) {
    K::Options o;
    o.cold = true;
    o.time = time;
    return o;
}

/// Runs frames until `c` has passed the entrance (it walks to its seat); false if it never does.
bool ThroughTheDoor(K& t, CustomerController* c) {
    // A seat is given at the entrance and not at admission, so a listed customer without a seat is
    // still on its way in. SecondsUntil reports a negative number when the condition is never met,
    // hence the comparison with 0.
    return t.SecondsUntil([&] { return t.kiln->SeatOf(c) != nullptr; }) >= 0;
}

} // namespace

// Follows a single customer through the whole chain: admitted at the head, enter line, seat, exit
// line, second exit line, locker line. The waits build on each other, so a stage that is skipped
// or reordered in the room shows up as a failed ASSERT at that stage.
TEST(KilnRoom, ACustomerCrouchesInSitsForTheLevelsTimeAndCrouchesOutToItsNextVisit) {
    K t; // Time 5
    t.Start();
    CustomerController* a = t.Visitor("A");
    ASSERT_GE(t.SecondsUntil([&] { return t.Listed(a); }), 0) << "admitted at the head";
    EXPECT_EQ(a->HumanState(), HumanState::Bow) << "crouching through the low door";
    EXPECT_EQ(a->CurrentWaitLine(), t.enter);
    EXPECT_EQ(a->UseFacilityList(), std::vector<int>{3000});
    EXPECT_FALSE(a->CurTowerHat()) << "kiln clothes";
    EXPECT_EQ(t.Head()->WaitingHuman(), nullptr) << "the head is free for the next";

    ASSERT_TRUE(ThroughTheDoor(t, a));
    // Read in the moment the seat is given, because the stay is counted from here and includes the
    // walk to the seat. Reading it once the customer sits would make the 5 seconds below come out
    // too short.
    const double entered = engine::Time::GameTime();
    EXPECT_EQ(a->CustomerState(), CustomerState::Gama);
    EXPECT_EQ(a->HumanState(), HumanState::Move) << "walks to its seat";
    EXPECT_FALSE(t.SeatFree(t.kiln->SeatOf(a)));
    EXPECT_EQ(t.enter->WaitingHuman(), nullptr);
    ASSERT_GE(t.SecondsUntil([&] { return a->HumanState() == HumanState::GamaSeat; }), 0);
    // The local forward axis is +z; turned by the customer's rotation it must point to -z, which
    // is a half turn.
    const engine::Vector3 forward = a->GetTransform().Rotation() * engine::Vector3{0, 0, 1};
    EXPECT_NEAR(forward.z, -1, 1e-3) << "turned as its seat is";

    // Remembered before the wait, since the room's link from customer to seat is gone once the
    // customer gets up, and the check that the seat is free again needs the pointer.
    engine::Transform* seat = t.kiln->SeatOf(a);
    ASSERT_GE(t.SecondsUntil([&] { return a->CustomerState() == CustomerState::GamaExit; }), 0);
    EXPECT_NEAR(engine::Time::GameTime() - entered, 5, 0.05) << "the time counts from the entrance";
    EXPECT_TRUE(t.SeatFree(seat));
    EXPECT_FALSE(t.Listed(a));
    EXPECT_EQ(a->CurrentWaitLine(), t.exit);

    ASSERT_GE(t.SecondsUntil([&] { return a->CurrentWaitLine() == t.exit2; }), 0);
    EXPECT_EQ(a->HumanState(), HumanState::Bow) << "crouching out";
    EXPECT_EQ(a->CustomerState(), CustomerState::UseFacility);
    EXPECT_EQ(t.exit->WaitingHuman(), nullptr);
    ASSERT_GE(t.SecondsUntil([&] { return a->CurrentWaitLine() != t.exit2; }), 0);
    EXPECT_EQ(a->CurrentWaitLine(), K::Slot(t.locker, 0)) << "no visit left: back to change";
    EXPECT_TRUE(a->CurTowerHat()) << "hall clothes again";
    EXPECT_EQ(t.exit2->WaitingHuman(), nullptr);
    EXPECT_FALSE(t.kiln->Dirty());
}

// Runs the same two arrivals under eight seeds and notes which seat the first customer drew. A
// fair draw between two seats would give the same one eight times running in 1 of 128 cases, so
// seeing both indexes shows a real draw; a room handing out seats in a fixed order would leave one
// entry in the set.
TEST(KilnRoom, EachCustomerGetsAFreeSeatDrawnAtRandom) {
    std::set<std::ptrdiff_t> first; // which seat the first customer got, per seed
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        K t;
        // Seeded once the scene exists, so nothing its construction does with the generator can
        // shift the draws that follow.
        engine::Random::Seed(seed);
        t.Start();
        CustomerController* a = t.Visitor("A");
        CustomerController* b = t.Visitor("B", {20, 0, 3});
        ASSERT_TRUE(ThroughTheDoor(t, a));
        ASSERT_TRUE(ThroughTheDoor(t, b));
        // Turns the seat pointer into its index. Pointers could not be compared between rounds,
        // because each round builds a new scene.
        first.insert(std::find(t.seats.begin(), t.seats.end(), t.kiln->SeatOf(a)) - t.seats.begin());
        EXPECT_NE(t.kiln->SeatOf(a), t.kiln->SeatOf(b));
        EXPECT_TRUE(t.kiln->AvailableSeatList().empty());
    }
    EXPECT_EQ(first.size(), 2u) << "either seat can be drawn";
}

TEST(KilnRoom, AFullRoomKeepsTheHeadIdleAndAdmitsItTheMomentSomeoneGetsUp) {
    K t; // capacity 2
    t.Start();
    CustomerController* a = t.Visitor("A");
    CustomerController* b = t.Visitor("B", {20, 0, 3});
    ASSERT_TRUE(ThroughTheDoor(t, a));
    ASSERT_TRUE(ThroughTheDoor(t, b));
    CustomerController* c = t.Visitor("C", {20, 0, 2});
    ASSERT_GE(t.SecondsUntil([&] { return t.Head()->WaitingHuman() == c; }), 0);
    // Lets the room pass up C again and again, so the idle state is shown to last and is not just
    // the state of the frame in which C arrived.
    t.Frames(30);
    EXPECT_EQ(c->HumanState(), HumanState::Idle) << "the room is full";
    EXPECT_FALSE(t.Listed(c));
    // Either guest may be the first to leave. No frame runs between this wait and the next check,
    // so C must have been admitted in the very frame in which the place became free.
    ASSERT_GE(t.SecondsUntil([&] { return !t.Listed(a) || !t.Listed(b); }), 0);
    EXPECT_TRUE(t.Listed(c)) << "admitted in the frame someone got up";
    EXPECT_EQ(c->HumanState(), HumanState::Bow);
}

// Separates the two admission conditions by giving the room more capacity than seats. While A and
// B walk in, 2 free seats minus 2 claims leave nothing for C; once they hold their seats, 2 of 3
// places are taken but 0 seats are free. Capacity alone would let C in both times.
TEST(KilnRoom, AdmissionNeedsASeatThatNoCustomerOnItsWayInHasClaimed) {
    K::Options o;
    o.seats = 2;
    o.capacity = 3; // more room than seats
    K t(o);
    t.Start();
    CustomerController* a = t.Visitor("A");
    CustomerController* b = t.Visitor("B", {20, 0, 3});
    CustomerController* c = t.Visitor("C", {20, 0, 2});
    ASSERT_GE(t.SecondsUntil([&] { return t.Listed(a) && t.Listed(b); }), 0);
    EXPECT_EQ(t.kiln->SeatOf(a), nullptr) << "both still on their way in, each with a claim";
    ASSERT_GE(t.SecondsUntil([&] { return t.Head()->WaitingHuman() == c; }), 0);
    EXPECT_EQ(c->HumanState(), HumanState::Idle) << "both free seats are claimed";
    ASSERT_TRUE(ThroughTheDoor(t, a));
    ASSERT_TRUE(ThroughTheDoor(t, b));
    t.Frames(30);
    EXPECT_FALSE(t.Listed(c)) << "room for three, but no seat";
    std::string what;
    EXPECT_TRUE(t.kiln->CheckInvariants(what)) << what;
}

// Brings a customer to the entrance past the head, so the room meets someone for whom no seat was
// kept. It has to list the newcomer and hold it at the door, then hand over the seat when it is
// given back.
TEST(KilnRoom, ACustomerFindingNoFreeSeatAtTheEntranceWaitsThereUntilOneFrees) {
    K::Options o;
    o.seats = 1;
    o.capacity = 1;
    K t(o);
    t.Start();
    CustomerController* a = t.Visitor("A");
    ASSERT_TRUE(ThroughTheDoor(t, a));
    // Someone the head never admitted walks in through the door.
    CustomerController* b = t.MakeCustomer({20, 0, 10});
    // B has to reach the entrance while A still holds the only seat. If it arrived after A's 5
    // seconds were up, it would find the seat free and never wait.
    b->GetGameObject().GetComponent<engine::NavAgent>()->SetMaxSpeed(10);
    b->Initialize(CustomerInfo{});
    b->SetState(CustomerState::UseFacility);
    b->SetDestination(t.enter, true);
    ASSERT_GE(t.SecondsUntil([&] { return t.enter->WaitingHuman() == b; }), 0);
    t.Frames(10);
    EXPECT_EQ(b->HumanState(), HumanState::Idle) << "no seat: it waits at the entrance";
    EXPECT_EQ(t.kiln->SeatOf(b), nullptr);
    // The entrance lists B without the head, so for now two customers are listed in a room with a
    // capacity of one.
    EXPECT_TRUE(t.Listed(b));
    ASSERT_GE(t.SecondsUntil([&] { return !t.Listed(a); }), 0);
    EXPECT_EQ(t.kiln->SeatOf(b), t.seats[0]) << "it gets the seat the moment it frees";
    EXPECT_EQ(b->CustomerState(), CustomerState::Gama);
    std::string what;
    EXPECT_TRUE(t.kiln->CheckInvariants(what)) << what;
}

// The use time is stored per customer at admission, so raising the level must not stretch a stay
// that has begun. A enters at 5 seconds, the upgrade comes 60 frames later, and B is admitted at
// 8.
TEST(KilnRoom, AnUpgradeChangesTheTimeOnlyForCustomersAdmittedAfterIt) {
    K t; // Time 5, then 8
    t.Start();
    CustomerController* a = t.Visitor("A");
    ASSERT_TRUE(ThroughTheDoor(t, a));
    const double aIn = engine::Time::GameTime();
    t.Frames(60);
    t.kiln->Unlock(false);
    EXPECT_EQ(t.kiln->FacilityLv(), 2);
    EXPECT_FLOAT_EQ(t.kiln->MaxTime(), 8);
    // B must get through the door before A's 5 seconds run out. Otherwise A would already be gone
    // when the wait below starts, and its measured stay would be too long.
    CustomerController* b = t.Visitor("B");
    ASSERT_TRUE(ThroughTheDoor(t, b));
    const double bIn = engine::Time::GameTime();
    ASSERT_GE(t.SecondsUntil([&] { return !t.Listed(a); }), 0);
    EXPECT_NEAR(engine::Time::GameTime() - aIn, 5, 0.05) << "A keeps the time it was admitted with";
    ASSERT_GE(t.SecondsUntil([&] { return !t.Listed(b); }), 0);
    EXPECT_NEAR(engine::Time::GameTime() - bIn, 8, 0.05);
}

// With a stay of 5 seconds and a freeze time of 1, the customer shivers until 4 seconds have
// passed and is frozen for the rest. The thaw, the burst and the way out all belong to the moment
// the time is up.
TEST(ColdKiln, FreezesForTheLastSecondAndThawsInAFrostBurstWhenTheTimeIsUp) {
    K t(Cold(5)); // ColdKilnFreezeTime 1
    t.Start();
    CustomerController* a = t.Visitor("A");
    ASSERT_TRUE(ThroughTheDoor(t, a));
    const double entered = engine::Time::GameTime();
    EXPECT_EQ(a->CustomerState(), CustomerState::GamaCold);
    ASSERT_GE(t.SecondsUntil([&] { return a->HumanState() == HumanState::Cold; }), 0) << "shivering";
    EXPECT_FALSE(t.FreezeShown(a));
    ASSERT_GE(t.SecondsUntil([&] { return a->HumanState() == HumanState::Freeze; }), 0);
    EXPECT_NEAR(engine::Time::GameTime() - entered, 4, 0.05) << "frozen once less than 1 s is left";
    EXPECT_TRUE(t.FreezeShown(a));
    EXPECT_FALSE(a->Animator()->Enabled()) << "the pose stops where it is";
    EXPECT_EQ(t.FrostBursts(), 0);
    // These frames have to fit into the one frozen second, or the customer would have thawed
    // before the check.
    t.Frames(30);
    EXPECT_EQ(a->HumanState(), HumanState::Freeze) << "stays frozen";

    ASSERT_GE(t.SecondsUntil([&] { return a->CustomerState() == CustomerState::GamaExit; }), 0);
    EXPECT_NEAR(engine::Time::GameTime() - entered, 5, 0.05);
    EXPECT_FALSE(t.FreezeShown(a));
    EXPECT_TRUE(a->Animator()->Enabled());
    EXPECT_EQ(a->HumanState(), HumanState::Move);
    ASSERT_EQ(t.FrostBursts(), 1);
    for (Effect* e : t.manager->UseList()) {
        if (e->EffectType() != EffectType::Frost) continue;
        EXPECT_NEAR((e->GetTransform().Position() - a->GetTransform().Position()).Magnitude(), 0, 0.2)
            << "at the customer";
    }
    ASSERT_GE(t.SecondsUntil([&] { return a->CurrentWaitLine() == K::Slot(t.locker, 0); }), 0);
    EXPECT_FALSE(t.FreezeShown(a));
}

// Only 0.5 seconds are left at the start, already less than the freeze time of 1, so the first
// counted frame freezes the customer before it can sit down. Freezing must therefore not depend on
// having reached the seat, and neither must the thaw and the way out.
TEST(ColdKiln, AStayShorterThanTheFreezeTimeFreezesOnItsFirstCountedFrameOnTheWayToTheSeat) {
    K t(Cold(0.5f));
    t.Start();
    CustomerController* a = t.Visitor("A");
    ASSERT_TRUE(ThroughTheDoor(t, a));
    engine::Transform* seat = t.kiln->SeatOf(a);
    // One frame exactly: the seat was given in the frame before, and this is the first in which
    // the stay is counted.
    t.Frame();
    EXPECT_EQ(a->HumanState(), HumanState::Freeze);
    EXPECT_TRUE(t.FreezeShown(a));
    EXPECT_GT((a->GetTransform().Position() - seat->Position()).Magnitude(), 2) << "still on its way";
    ASSERT_GE(t.SecondsUntil([&] { return !t.Listed(a); }), 0);
    EXPECT_FALSE(t.FreezeShown(a));
    EXPECT_EQ(t.FrostBursts(), 1);
}

// Sends four guests through a room with two seats, hot and then cold, so seats are used again.
// Afterwards dirt, money and temperature must be untouched and both seats back in the free list.
TEST(KilnRooms, LeaveNoDirtNoMoneyAndNoTemperature) {
    for (bool cold : {false, true}) {
        SCOPED_TRACE(cold);
        K::Options o = cold ? Cold(2) : K::Options{};
        o.time = 2;
        K t(o);
        t.Start();
        t.data->SetMoney(100);
        std::vector<CustomerController*> guests;
        for (int i = 0; i < 4; ++i)
            guests.push_back(t.Visitor("G" + std::to_string(i), {20, 0, 4.0f - static_cast<float>(i)}));
        ASSERT_GE(t.SecondsUntil(
                      [&] {
                          // The guests must all stand in the locker line at the same time, which
                          // also means that none of them is still inside when the checks run.
                          for (CustomerController* g : guests)
                              if (!t.InLockerLine(g)) return false;
                          return true;
                      },
                      60),
                  0)
            << "all four went through";
        EXPECT_FALSE(t.kiln->Dirty());
        EXPECT_EQ(t.data->Money(), 100);
        for (CustomerController* g : guests)
            EXPECT_EQ(g->Temperature(), 0);
        EXPECT_EQ(t.kiln->AvailableSeatList().size(), 2u);
    }
}

// Shows that CheckInvariants can fail: it damages a sound room in one way per case and expects the
// matching message. A new rule in the room needs a case here, or nothing proves that it catches
// anything.
TEST(KilnRooms, TheirBookkeepingRulesCatchAPlantedFault) {
    using Plant = std::function<void(K&, CustomerController * seated, CustomerController * walking)>;
    // The flag picks the room type, and the plant must use the accessor for that same type. The
    // message is a fragment to be found in the full text.
    struct Case {
        const char* what;
        bool cold;
        Plant plant;
        const char* message;
    };
    // These two casts reach the room's lists and dictionaries. They are unchecked, so calling one
    // on a room built as the other type is undefined behaviour.
    auto room = [](K& t) { return static_cast<PlantableKiln<Facility_Gama>*>(t.kiln); };
    auto cold = [](K& t) { return static_cast<PlantableKiln<Facility_ColdKiln>*>(t.kiln); };
    const Case cases[] = {
        {"a held seat also free", false,
         [&](K& t, CustomerController* s, CustomerController*) {
             // The seat is now counted once as free and once as held, while a sound room has each
             // seat in one of the two places.
             room(t)->m_availableSeatList.push_back(t.kiln->SeatOf(s));
         },
         "is free 1 times and held 1 times"},
        {"a seat lost", true,
         [&](K& t, CustomerController*, CustomerController*) { cold(t)->m_availableSeatList.clear(); },
         "is free 0 times and held 0 times"},
        {"a customer listed twice", false,
         [&](K& t, CustomerController* s, CustomerController*) { room(t)->m_customerList.push_back(s); },
         "is listed twice"},
        {"a customer without a time", true,
         [&](K& t, CustomerController* s, CustomerController*) {
             cold(t)->m_customerUseTimeDictionary.erase(s);
         },
         "is listed without a time"},
        {"a seated customer in another journey state", false,
         [](K&, CustomerController* s, CustomerController*) { s->SetState(CustomerState::Sauna); },
         "holds a seat but is not in the room's journey state"},
        {"an unseated customer gone elsewhere", true,
         [](K& t, CustomerController*, CustomerController* w) {
             // The customer stays listed without a seat but no longer heads for the entrance, so
             // its claim would block a seat for nobody.
             w->SetDestination(K::Slot(t.locker, 2), true);
         },
         "holds no seat and is not on its way in"},
        {"a customer back in its pool", false,
         [](K& t, CustomerController*, CustomerController* w) { t.pool.Return(*w); },
         "is listed but no longer in use"},
        {"more claims than free seats", true,
         [&](K& t, CustomerController*, CustomerController*) {
             // Other customers sit on every free seat: the one walking in has nothing left.
             while (!cold(t)->m_availableSeatList.empty()) {
                 CustomerController* other = t.MakeCustomer({30, 0, 10});
                 other->SetState(CustomerState::GamaCold);
                 cold(t)->m_customerSeatDictionary[other] = cold(t)->m_availableSeatList.back();
                 cold(t)->m_availableSeatList.pop_back();
                 cold(t)->m_customerList.push_back(other);
                 cold(t)->m_customerUseTimeDictionary[other] = 1;
             }
         },
         "1 customers on their way in claim 0 free seats"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        K::Options o = k.cold ? Cold() : K::Options{};
        // One seat for the seated customer, one claimed by the walking one and one to spare, so
        // the room is sound before the fault is planted.
        o.seats = 3;
        K t(o);
        t.Start();
        CustomerController* s = t.Visitor("Seated");
        ASSERT_TRUE(ThroughTheDoor(t, s));
        CustomerController* w = t.Visitor("Walking");
        // Stops as soon as the second customer is listed. Any later and it might have a seat, and
        // the cases that need someone still on the way in would plant something else.
        ASSERT_GE(t.SecondsUntil([&] { return t.Listed(w); }), 0);
        std::string what;
        // The rules must hold first; otherwise the failure after planting could come from the
        // scene itself.
        ASSERT_TRUE(t.kiln->CheckInvariants(what)) << what;
        k.plant(t, s, w);
        EXPECT_FALSE(t.kiln->CheckInvariants(what));
        EXPECT_NE(what.find(k.message), std::string::npos) << what;
    }
}
