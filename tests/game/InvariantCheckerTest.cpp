#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StageTestScene.h"
#include "engine/animation/Animation.h"
#include "engine/core/FifoPool.h"
#include "engine/core/Time.h"
#include "game/core/InvariantChecker.h"
#include "game/money/MoneyLedger.h"
#include "game/people/AnimationReceiver.h"
#include "game/people/CustomerController.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/DirtyObject.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility_Locker.h"
#include "game/stage/Locker.h"

namespace {

/// The stage scene with an open locker room (facility 1001 at level 1: a line of three slots "T0" to
/// "T2", lockers "Locker0" and "Locker1", DirtyCondition 2), customers "A" to "D" adopted into a pool
/// of the test, two seats, a money ledger started with the saved money, and the checker.
struct CheckScene : StageTestScene {
    engine::FifoPool<CustomerController> pool;
    Facility_Locker* room = nullptr;
    std::vector<Locker*> lockers;
    std::vector<CustomerController*> customers;
    std::vector<WorkerSeat*> seats;
    MoneyLedger* ledger = nullptr;
    InvariantChecker* checker = nullptr;

    CheckScene() {
        FacilityInfo row = Row(1001, 1, 10);
        row.Time = 2;
        row.DirtyCondition = 2;
        Tables({row}, {});
        engine::GameObject* root = scene.CreateObject("LockerRoom");
        room = root->AddComponent<Facility_Locker>();
        room->m_facilityNo = 1001;
        FacilityUpgradeEffect lv1;
        lv1.Lv = 1;
        room->m_facilityUpgradeEffects.push_back(lv1);
        auto* line = scene.CreateObject("Line", &root->GetTransform())->AddComponent<WaitingLineConroller>();
        line->m_waitingHumanCount = 3;
        for (float z : {0.0f, -5.0f}) {
            engine::GameObject* point = scene.CreateObject("Point", &line->GetTransform());
            point->GetTransform().SetPosition({0, 0, z});
            line->m_lines.push_back(&point->GetTransform());
        }
        room->m_watingLineController = line;
        for (int i = 0; i < 2; ++i)
            lockers.push_back(AddLocker(i));
        stage->m_facilities.push_back(room);
        for (const char* name : {"A", "B", "C", "D"}) {
            auto* c = scene.CreateObject(name)->AddComponent<CustomerController>();
            c->SetHandle(pool.Adopt(*c));
            customers.push_back(c);
        }
        for (const char* name : {"Seat0", "Seat1"})
            seats.push_back(scene.CreateObject(name)->AddComponent<WorkerSeat>());
        ledger = scene.CreateObject("MoneyLedger")->AddComponent<MoneyLedger>();
        checker = scene.CreateObject("Watch")->AddComponent<InvariantChecker>();
        data->Load({});
        data->SetFacilityLv(1001, 1);
        stage->Initialize();
        ledger->SetStartMoney(data->Money());
        Frame();
    }

    Locker* AddLocker(int i) {
        engine::GameObject* o = scene.CreateObject("Locker" + std::to_string(i), &room->GetTransform());
        auto* locker = o->AddComponent<Locker>();
        locker->m_npcTransform = &scene.CreateObject("Stand", &o->GetTransform())->GetTransform();
        engine::GameObject* door = scene.CreateObject("Door", &o->GetTransform());
        locker->m_animation = door->AddComponent<engine::Animation>();
        door->AddComponent<AnimationReceiver>();
        auto* spot = scene.CreateObject("Spot", &o->GetTransform())->AddComponent<CleanInteraction>();
        spot->m_target = scene.CreateObject("Dirt", &o->GetTransform())->AddComponent<DirtyObject>();
        locker->m_cleanInteraction = spot;
        room->m_facilityUpgradeEffects[0].FacilityObjects.push_back(o);
        return locker;
    }

    const std::vector<WaitingLine*>& Slots() const {
        return room->GetWaitingLineConroller()->WaitingLineList();
    }
    CustomerController* Customer(int i) const { return customers[static_cast<std::size_t>(i)]; }
    /// `c` walks to `slot` and arrives there.
    static void Arrive(CustomerController* c, WaitingLine* slot) {
        c->SetDestination(slot, true);
        slot->ArriveHuman(*c);
    }
    /// A arrives at the head and is sent at once to a locker (reserved); B and C hold the next two slots
    /// and D walks to the last one.
    void FillLine() {
        for (int i = 0; i < 3; ++i)
            Arrive(Customer(i), Slots()[static_cast<std::size_t>(i)]);
        Customer(3)->SetDestination(Slots()[2], true);
    }
    Locker* FreeLocker() const { return room->EnableUseList().at(0); }
    /// The first rule that does not hold, or "".
    std::string Broken() {
        std::string what;
        return checker->Check(what) ? std::string() : what;
    }
};

} // namespace

TEST(InvariantChecker, TheLinesAndLockersOwnMovesKeepEveryRule) {
    CheckScene s;
    ASSERT_EQ(s.Slots().size(), 3u);
    ASSERT_EQ(s.room->EnableUseList().size(), 2u);
    EXPECT_EQ(s.Broken(), "");
    s.FillLine();
    CustomerController *a = s.Customer(0), *b = s.Customer(1), *c = s.Customer(2);
    auto* locker = dynamic_cast<Locker*>(a->CurrentWaitLine());
    ASSERT_NE(locker, nullptr);
    EXPECT_TRUE(s.Slots()[0]->EnableTarget());
    EXPECT_EQ(s.Broken(), ""); // A's locker reserved, the other free
    locker->ArriveHuman(*a);
    EXPECT_EQ(s.Broken(), ""); // occupied
    // B closes the gap as its idle re-check does: C is pulled into B's slot at once and walks there.
    s.Slots()[1]->MoveHuman();
    b->SetDestination(s.Slots()[0], true);
    EXPECT_EQ(s.Slots()[1]->WaitingHuman(), c);
    EXPECT_EQ(s.Broken(), "");
    s.Slots()[1]->ArriveHuman(*c);
    EXPECT_EQ(s.Broken(), "");
    s.Slots()[0]->ArriveHuman(*b); // the head sends B to the other locker and pulls C to the head
    EXPECT_EQ(s.Slots()[0]->WaitingHuman(), c);
    EXPECT_NE(dynamic_cast<Locker*>(b->CurrentWaitLine()), nullptr);
    EXPECT_TRUE(s.room->EnableUseList().empty());
    EXPECT_EQ(s.Broken(), "");
    s.Slots()[0]->ArriveHuman(*c); // no locker free: C waits at the head
    EXPECT_EQ(s.Broken(), "");
    // The player serving at one seat, then moving to the other, is seated once.
    s.seats[0]->SeatWorker(s.player);
    s.seats[0]->LeaveWorker();
    s.seats[1]->SeatWorker(s.player);
    EXPECT_EQ(s.Broken(), "");
    // Money through the game's own accounts balances.
    MoneyLedger::Paid(10);
    MoneyLedger::Collected(5);
    s.data->AddMoney(5);
    EXPECT_EQ(s.Broken(), "");
    s.Frame();
    EXPECT_FALSE(s.checker->Failed()) << s.checker->Failure();
}

TEST(InvariantChecker, EachBrokenRuleIsCaughtAndNamed) {
    struct Case {
        const char* name;
        std::function<void(CheckScene&)> corrupt;
        std::string want; // what the checker says (a part of it)
    };
    const std::vector<Case> cases = {
        {"a slot held by a customer that stands elsewhere",
         [](CheckScene& s) { s.Slots()[0]->SetWaitingHuman(s.Customer(1)); },
         "slot 'T0' is held by customer 'B', whose CurrentWaitLine is 'T1'"},
        {"a walker listed at a slot it is not going to",
         [](CheckScene& s) { s.Slots()[2]->RegistCommingHuman(*s.Customer(1)); },
         "customer 'B' is listed as walking to slot 'T2' but its CurrentWaitLine is 'T1'"},
        {"a customer sent to a locker that is still free",
         [](CheckScene& s) { s.Customer(2)->SetDestination(s.FreeLocker(), true); },
         "of 'LockerRoom' is in 2 states (free 1, dirty 0, occupied 0, reserved 1)"},
        {"an occupied locker that forgets its customer",
         [](CheckScene& s) {
             CustomerController* a = s.Customer(0);
             a->CurrentWaitLine()->ArriveHuman(*a);
             a->CurrentWaitLine()->SetWaitingHuman(nullptr);
         },
         "in 0 states (free 0, dirty 0, occupied 0, reserved 0)"},
        {"one person in two seats",
         [](CheckScene& s) {
             s.seats[0]->SeatWorker(s.player);
             s.seats[1]->SeatWorker(s.player);
         },
         "'Player' is seated in two seats (one is 'Seat1')"},
        {"money that the ledger did not see", [](CheckScene& s) { s.data->AddMoney(10); },
         "the ledger does not balance: start 30 + collected 0 - spent 0 = 30, money is 40"},
        {"money collected that nobody paid",
         [](CheckScene& s) {
             MoneyLedger::Collected(5);
             s.data->AddMoney(5);
         },
         "the player collected 5 but customers paid only 0"},
    };
    for (const Case& c : cases) {
        CheckScene s;
        ASSERT_EQ(s.data->Money(), 30) << "a new game's money";
        s.FillLine();
        ASSERT_EQ(s.Broken(), "") << c.name;
        c.corrupt(s);
        const std::string what = s.Broken();
        EXPECT_NE(what.find(c.want), std::string::npos) << c.name << ": " << what;
    }
}

TEST(InvariantChecker, InPlayTheFirstBrokenRuleIsLoggedOnceWithItsFrame) {
    CheckScene s;
    s.Frame();
    ASSERT_FALSE(s.checker->Failed()) << s.checker->Failure();
    const int errors = s.log.Errors();
    s.data->AddMoney(10);
    s.Frame();
    ASSERT_TRUE(s.checker->Failed());
    const std::string want =
        "invariant: frame " + std::to_string(engine::Time::FrameCount()) +
        ": the ledger does not balance: start 30 + collected 0 - spent 0 = 30, money is 40";
    EXPECT_EQ(s.checker->Failure(), want);
    EXPECT_EQ(s.log.Errors(), errors + 1);
    s.data->AddMoney(10);
    s.Frame();
    EXPECT_EQ(s.log.Errors(), errors + 1); // the run ends at the first; nothing more is said
    EXPECT_EQ(s.checker->Failure(), want);
}
