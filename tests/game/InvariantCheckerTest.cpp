/*
 * Runs a rule checker against small game scenes, first while the game's own moves keep the rules,
 * then after one deliberate break, and compares the text it reports. Calling Check(what) gives an
 * immediate answer, while Frame() lets the checker run by itself and keep its first failure. A
 * scene has to pass before it is broken, so that the reported rule can be put down to that break.
 * CheckScene covers the line, lockers, seats, money and effects; CrowdScene covers customers
 * handed out and pooled by the NPC manager. The last tests look at what must be examined again
 * after a check that held.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CounterTestScene.h"
#include "CustomerTestScene.h"
#include "StageTestScene.h"
#include "engine/animation/Animation.h"
#include "engine/core/FifoPool.h"
#include "engine/core/Time.h"
#include "game/core/InvariantChecker.h"
#include "game/money/MoneyLedger.h"
#include "game/people/AnimationReceiver.h"
#include "game/people/CustomerController.h"
#include "game/presentation/Effect.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/DirtyObject.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility_Locker.h"
#include "game/stage/Locker.h"

namespace {

/// The stage scene with an open locker room (facility 1001 at level 1: a line of three slots "T0" to
/// "T2", lockers "Locker0" and "Locker1", DirtyCondition 2, admission price 10, 2 customers admitted),
/// customers "A" to "D" adopted into a pool of the test, two seats, a money ledger started with the
/// saved money, and the checker. The spray, dust and homecoming effects stay until their holder
/// returns them (no lifetime), as the game's own do.
struct CheckScene : StageTestScene {
    // Stands in for the NPC manager's pool in this scene: the customers get their handles from it,
    // and a test can send one back with Return.
    engine::FifoPool<CustomerController> pool;
    Facility_Locker* room = nullptr;
    std::vector<Locker*> lockers;
    std::vector<CustomerController*> customers;
    std::vector<WorkerSeat*> seats;
    MoneyLedger* ledger = nullptr;
    InvariantChecker* checker = nullptr;

    // Builds in an order that later steps rely on: tables and facility objects first, then the
    // save and its level, then the stage's start, which registers the room at that level. The
    // ledger comes after the load because its start figure is the loaded money.
    CheckScene() {
        for (EffectType held : {EffectType::Shower, EffectType::Dust, EffectType::Homecomming})
            manager->effectObjects[static_cast<std::size_t>(held)]->GetComponent<Effect>()->time = 0;
        // The fifth argument is the admission price (10) and the sixth the customers admitted (2).
        // Both figures come back in the messages the tests expect, so a change here has to be made
        // there too.
        FacilityInfo row = Row(1001, 1, 10, 0, 10, 2);
        row.Time = 2;
        row.DirtyCondition = 2;
        Tables({row}, {});
        engine::GameObject* root = scene.CreateObject("LockerRoom");
        room = root->AddComponent<Facility_Locker>();
        room->m_facilityNo = 1001;
        // AddLocker appends to the first entry of m_facilityUpgradeEffects, so this level has to
        // be pushed before the lockers are made.
        FacilityUpgradeEffect lv1;
        lv1.Lv = 1;
        room->m_facilityUpgradeEffects.push_back(lv1);
        auto* line = scene.CreateObject("Line", &root->GetTransform())->AddComponent<WaitingLineConroller>();
        // The count decides the number of slots, not the points below: two points still give the
        // three slots "T0" to "T2".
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
            // Adopt puts an object made by the scene under the pool's care; the handle it returns
            // is kept on the customer, which lets pool.Return take that customer later.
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
        // The ledger has to start from the same sum the save holds (30 in a new game), or the
        // balance rule would fail before a test has done anything.
        ledger->SetStartMoney(data->Money());
        // One frame lets the new components start and gives the checker a first run on an intact
        // scene.
        Frame();
    }

    // Makes locker `i` as a child of the room with its stand point, door animation and cleaning
    // spot, and lists it among the objects of level 1. `room` and its first upgrade entry must
    // exist by then.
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
        // The destination is set first because it makes `slot` the customer's CurrentWaitLine;
        // arriving at a slot the customer is not bound for would break the rule that the two
        // agree.
        c->SetDestination(slot, true);
        slot->ArriveHuman(*c);
    }
    /// A arrives at the head and is sent at once to a locker (reserved); B and C hold the next two slots
    /// and D walks to the last one.
    void FillLine() {
        // The order matters: A reaches "T0" while both lockers are free and leaves for one at
        // once, so "T0" is empty again when B arrives at "T1" and C at "T2". D is then only a
        // walker listed at "T2", which C still holds.
        for (int i = 0; i < 3; ++i)
            Arrive(Customer(i), Slots()[static_cast<std::size_t>(i)]);
        Customer(3)->SetDestination(Slots()[2], true);
    }
    // Uses at(), so asking when no locker is free throws instead of reading past the list. After
    // FillLine one of the two is still free.
    Locker* FreeLocker() const { return room->EnableUseList().at(0); }
    /// A plain facility `no`, open at level 1 in the save and shown as the load shows it, but not
    /// registered with the stage.
    Facility* OpenUnregistered(int no) {
        // Joins m_facilities after the stage has already started, and its own Initialize does not
        // add it to the stage's open facilities. The save therefore says level 1 while the stage
        // lists it 0 times.
        auto* f = scene.CreateObject("Facility" + std::to_string(no))->AddComponent<Facility>();
        f->m_facilityNo = no;
        stage->m_facilities.push_back(f);
        data->SetFacilityLv(no, 1);
        f->Initialize();
        return f;
    }
    /// The first rule that does not hold, or "".
    std::string Broken() {
        // Check fills `what` when it returns false; on success the text is dropped, so an empty
        // result means that the rules hold.
        std::string what;
        return checker->Check(what) ? std::string() : what;
    }
};

} // namespace

// Follows a queue through its normal moves and checks after each step, including the states in
// between: a locker reserved but not yet reached, a slot whose customer is still walking, a head
// with no locker to go to. A checker that complained about one of these would stop ordinary play.
TEST(InvariantChecker, TheLinesAndLockersOwnMovesKeepEveryRule) {
    CheckScene s;
    ASSERT_EQ(s.Slots().size(), 3u);
    ASSERT_EQ(s.room->EnableUseList().size(), 2u);
    EXPECT_EQ(s.Broken(), "");
    s.FillLine();
    CustomerController *a = s.Customer(0), *b = s.Customer(1), *c = s.Customer(2);
    // The cast succeeds only if the head has already sent A on, since A's wait line is then a
    // locker and no longer slot "T0".
    auto* locker = dynamic_cast<Locker*>(a->CurrentWaitLine());
    ASSERT_NE(locker, nullptr);
    EXPECT_TRUE(s.Slots()[0]->EnableTarget());
    EXPECT_EQ(s.Broken(), ""); // A's locker reserved, the other free
    locker->ArriveHuman(*a);
    EXPECT_EQ(s.Broken(), ""); // occupied
    // B closes the gap as its idle re-check does: C is pulled into B's slot at once and walks there.
    s.Slots()[1]->MoveHuman();
    // B's slot has just been released by MoveHuman, so taking the head as B's new destination
    // leaves "T1" open for C. The rule has to accept C as holder of "T1" before C has walked
    // there.
    b->SetDestination(s.Slots()[0], true);
    EXPECT_EQ(s.Slots()[1]->WaitingHuman(), c);
    EXPECT_EQ(s.Broken(), "");
    s.Slots()[1]->ArriveHuman(*c);
    EXPECT_EQ(s.Broken(), "");
    s.Slots()[0]->ArriveHuman(*b); // the head sends B to the other locker and pulls C to the head
    EXPECT_EQ(s.Slots()[0]->WaitingHuman(), c);
    EXPECT_NE(dynamic_cast<Locker*>(b->CurrentWaitLine()), nullptr);
    // A occupies one locker and B has reserved the other, so neither of the two counts as free.
    EXPECT_TRUE(s.room->EnableUseList().empty());
    EXPECT_EQ(s.Broken(), "");
    s.Slots()[0]->ArriveHuman(*c); // no locker free: C waits at the head
    EXPECT_EQ(s.Broken(), "");
    // The player serving at one seat, then moving to the other, is seated once.
    s.seats[0]->SeatWorker(s.player);
    // Without this the player would sit in two seats at once, which is the fault that the "one
    // person in two seats" case provokes.
    s.seats[0]->LeaveWorker();
    s.seats[1]->SeatWorker(s.player);
    EXPECT_EQ(s.Broken(), "");
    // Money through the game's own accounts balances.
    MoneyLedger::Paid(10);
    // Both sides move by the same 5: start 30 + collected 5 - spent 0 = 35, and the save's money
    // is 30 + 5 = 35. Collecting 5 is also within the 10 paid just before.
    MoneyLedger::Collected(5);
    s.data->AddMoney(5);
    EXPECT_EQ(s.Broken(), "");
    // The calls so far asked the checker directly; this frame makes it run by itself, and Failed()
    // tells what it found.
    s.Frame();
    EXPECT_FALSE(s.checker->Failed()) << s.checker->Failure();
}

// A table of single faults. A case gets its own scene, filled by FillLine, so faults cannot mix,
// and its `corrupt` step should break one rule while leaving the ones checked earlier intact;
// otherwise another message would come first.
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
             // A's wait line is the locker it reserved. Arriving turns reserved into occupied, and
             // removing the holder then takes away occupied as well, so the locker ends up in 0 of
             // the four states.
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
        {"a facility opened without the stage registering it",
         [](CheckScene& s) { s.OpenUnregistered(2001); },
         "facility 2001 at level 1 is listed 0 times among the stage's open facilities"},
        {"a level registered twice", [](CheckScene& s) { s.stage->AddUnlockFacility(s.room, false); },
         "the stage admits 4 customers but its open facilities at their levels add up to 2"},
        {"an admission price the open levels do not give",
         [](CheckScene& s) {
             // Only the table changes: the room was registered at price 10 and the stage keeps
             // that sum, while the level now gives 5. The admitted count stays 2 so that the
             // customer limit rule still holds.
             FacilityInfo cheaper = StageTestScene::Row(1001, 1, 10, 0, 5, 2);
             cheaper.DirtyCondition = 2;
             s.Tables({cheaper}, {});
         },
         "the admission price is 10 but the open facilities' levels give 5"},
        {"an effect in use that nothing holds and no lifetime gives back",
         [](CheckScene& s) { s.manager->GenerateEffect(EffectType::Shower); },
         "(Shower) is in use but nothing holds it and no lifetime gives it back"},
        {"a timed effect handed out but never started",
         [](CheckScene& s) { s.manager->GenerateEffect(EffectType::ChangeCloth); },
         "(ChangeCloth) is in use but nothing holds it and no lifetime gives it back"},
        {"an effect given back but left in the use list",
         [](CheckScene& s) {
             Effect* e = s.manager->GenerateEffect(EffectType::Frost);
             e->Initialize(EffectParameters{});
             // With false the effect is switched off but stays in the use list; with true, as in
             // the emoji case below, it is taken out of the list too.
             s.manager->ReturnEffect(e, false);
         },
         "(Frost) is in use but switched off"},
        {"a customer holding a cloud of another kind",
         [](CheckScene& s) {
             // A first gets a proper dust cloud, then the same effect is started again as Frost,
             // so what A holds no longer matches the kind it should be.
             s.Customer(0)->ActiveEffectDust(true);
             s.Customer(0)->EffectDust()->Initialize(EffectType::Frost);
         },
         "customer 'A' holds effect"},
        {"a customer back in its pool with its cloud",
         [](CheckScene& s) {
             // The pool takes D back without the homecoming effect being returned first, so the
             // effect still has a holder, but one that is out of play.
             s.Customer(3)->ActiveEffectHomecomming(true);
             s.pool.Return(*s.Customer(3));
         },
         "customer 'D' is back in its pool but still holds effect"},
        {"an emoji over a character not recorded as having one",
         [](CheckScene& s) {
             // Starting the emoji by hand skips GenerateRandomEmoji, the call that records the
             // character as having one.
             Effect* e = s.manager->GenerateEffect(EffectType::Emoji_Common);
             const EffectParameter p[] = {&s.Customer(1)->GetGameObject()};
             e->Initialize(p);
         },
         "(Emoji_Common) hangs over a character not recorded as having an emoji"},
        {"a character recorded as having an emoji it no longer has",
         [](CheckScene& s) {
             // A list of one kind leaves the random choice no freedom. The call records B as
             // having an emoji; returning the effect directly removes the emoji but not the
             // record, hence "has 0".
             const EffectType kinds[] = {EffectType::Emoji_Exit1};
             Effect* e = s.manager->GenerateRandomEmoji(s.Customer(1)->GetGameObject(), 1, kinds);
             s.manager->ReturnEffect(e, true);
         },
         "'B' is recorded as having an emoji and has 0"},
        {"two emojis over one character",
         [](CheckScene& s) {
             const EffectType kinds[] = {EffectType::Emoji_Exit1};
             s.manager->GenerateRandomEmoji(s.Customer(1)->GetGameObject(), 1, kinds);
             // The first emoji is recorded in the normal way and this one is added by hand over
             // the same customer, so the record is right but the count is 2.
             Effect* second = s.manager->GenerateEffect(EffectType::Emoji_Exit2);
             const EffectParameter p[] = {&s.Customer(1)->GetGameObject()};
             second->Initialize(p);
         },
         "'B' is recorded as having an emoji and has 2"},
        {"an effect given back behind the use list's back, switched on again",
         [](CheckScene& s) {
             Effect* e = s.manager->GenerateEffect(EffectType::BathHit);
             e->Initialize(EffectParameters{});
             s.manager->ReturnEffect(e, false);
             // Switching it on again hides the fault from the "in use but switched off" rule that
             // catches the Frost case. What remains is that the effect is in the use list and idle
             // in its pool at once.
             e->GetGameObject().SetActive(true);
         },
         "(BathHit) is in use but idle in its pool"},
        {"an idle effect switched on",
         [](CheckScene& s) {
             Effect* e = s.manager->GenerateEffect(EffectType::MassageHit);
             // The effect's own ReturnEffect takes it out of use properly, so the switch that
             // follows is the only fault.
             e->ReturnEffect();
             e->GetGameObject().SetActive(true);
         },
         "(MassageHit) is idle in its pool but switched on"},
        {"an idle money bundle switched on",
         [](CheckScene& s) {
             engine::GameObject* bundle = s.objects->GenerateObject(ObjectType::Money);
             // Named so that the expected message can point at this bundle.
             bundle->SetName("Bundle");
             s.objects->ReturnObject(ObjectType::Money, bundle);
             bundle->SetActive(true);
         },
         "money bundle 'Bundle' is idle in its pool but switched on"},
        {"money collected that nobody paid",
         [](CheckScene& s) {
             // The ledger and the save both rise by 5, so the balance still holds at 35. Only the
             // comparison with what customers paid (0) can catch this.
             MoneyLedger::Collected(5);
             s.data->AddMoney(5);
         },
         "the player collected 5 but customers paid only 0"},
    };
    for (const Case& c : cases) {
        CheckScene s;
        // The expected texts contain sums worked out from 30, such as 30 against 40 after adding
        // 10, so a different starting sum should stop the test here.
        ASSERT_EQ(s.data->Money(), 30) << "a new game's money";
        s.FillLine();
        // Shows that the filled line passes before the break; without it, a message could come
        // from the scene and not from the case.
        ASSERT_EQ(s.Broken(), "") << c.name;
        c.corrupt(s);
        const std::string what = s.Broken();
        EXPECT_NE(what.find(c.want), std::string::npos) << c.name << ": " << what;
    }
}

// Covers the checker running by itself in a frame: it logs one error, keeps the text with the
// frame number, and stays silent after that.
TEST(InvariantChecker, InPlayTheFirstBrokenRuleIsLoggedOnceWithItsFrame) {
    CheckScene s;
    s.Frame();
    ASSERT_FALSE(s.checker->Failed()) << s.checker->Failure();
    // Errors logged during set-up are counted first, so that the test measures only what the
    // checker adds.
    const int errors = s.log.Errors();
    s.data->AddMoney(10);
    s.Frame();
    ASSERT_TRUE(s.checker->Failed());
    // Built after Frame() has run and before the next one, so FrameCount() still gives the frame
    // in which the fault was found.
    const std::string want =
        "invariant: frame " + std::to_string(engine::Time::FrameCount()) +
        ": the ledger does not balance: start 30 + collected 0 - spent 0 = 30, money is 40";
    EXPECT_EQ(s.checker->Failure(), want);
    EXPECT_EQ(s.log.Errors(), errors + 1);
    // The money is now 50, but the stored text must go on saying 40: a later fault does not
    // replace the first.
    s.data->AddMoney(10);
    s.Frame();
    EXPECT_EQ(s.log.Errors(), errors + 1); // the run ends at the first; nothing more is said
    EXPECT_EQ(s.checker->Failure(), want);
}

namespace {

/// The customer scene with its NPC manager: an open counter (1000 at level 1: three customers
/// admitted), a spawn point, the customer template and the checker.
struct CrowdScene : CustomerTestScene {
    InvariantChecker* checker = nullptr;

    // The template has to be dressed, without ice, and handed to the NPC manager before Open()
    // starts the scene. Customers made from it then begin in step with the rule that ice goes with
    // the frozen state.
    CrowdScene() {
        AddServing(1000, 1, 3, {5, 0, 10});
        HouseTables({CustomerInfo{}});
        engine::GameObject* customer = scene.CreateTemplate("Customer");
        Dress(scene, customer)->ActiveFreeze(false); // as the customer template starts
        npc->m_customer = customer;
        Open();
        checker = scene.CreateObject("Watch")->AddComponent<InvariantChecker>();
        Frame();
    }
    // A failed ASSERT leaves Spawn but not the test that called it. GenerateCustomer does not stop
    // at the admission limit, which the cases about too many customers depend on.
    void Spawn(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_NE(npc->GenerateCustomer(), nullptr);
    }
    std::string Broken() {
        std::string what;
        return checker->Check(what) ? std::string() : what;
    }
};

} // namespace

// Faults in how the NPC manager, its pool and its customers agree. A case starts with two
// customers where three are admitted, so there is room for one more before the limit is passed.
TEST(InvariantChecker, TheCrowdsRulesAreEachCaught) {
    struct Case {
        const char* name;
        std::function<void(CrowdScene&)> corrupt;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"a customer in use switched off",
         [](CrowdScene& s) { s.npc->InUse(NPCType::Customer)[0]->GetGameObject().SetActive(false); },
         "is in use but switched off"},
        {"a customer back in the pool switched on",
         [](CrowdScene& s) {
             // The pointer is taken before the return because ReturnCustomer removes the customer
             // from the in-use list, after which index 0 would mean somebody else.
             auto* c = static_cast<CustomerController*>(s.npc->InUse(NPCType::Customer)[0]);
             s.npc->ReturnCustomer(*c);
             c->GetGameObject().SetActive(true);
         },
         "is in the pool but switched on"},
        {"a customer the NPC manager never handed out",
         [](CrowdScene& s) { s.MakeCustomer()->GetGameObject().SetName("Stray"); },
         "customer 'Stray' is in neither the NPC manager's in-use list nor its pool"},
        {"ice shown on a customer who is not frozen",
         [](CrowdScene& s) {
             // Shows the ice without touching the state; the next case does the reverse and sets
             // the state without the ice.
             static_cast<CustomerController*>(s.npc->InUse(NPCType::Customer)[1])->ActiveFreeze(true);
         },
         "shows ice but is not frozen"},
        {"a frozen customer without its ice",
         [](CrowdScene& s) { s.npc->InUse(NPCType::Customer)[1]->SetState(::HumanState::Freeze, false); },
         "is frozen without its ice"},
        {"more customers than the facilities admit", [](CrowdScene& s) { s.Spawn(2); },
         "4 customers are in the bath house, over its limit of 3"},
        {"more customers than --customer-limit admits",
         [](CrowdScene& s) {
             // The override replaces the facilities' limit of 3: 2 + 2 = 4 customers pass under 5,
             // and two more make 6, which does not.
             s.stage->SetCustomerLimitOverride(5);
             s.Spawn(2);
             EXPECT_EQ(s.Broken(), "") << "the override admits more than the facilities";
             s.Spawn(2);
         },
         "6 customers are in the bath house, over its limit of 5"},
    };
    for (const Case& c : cases) {
        CrowdScene s;
        s.Spawn(2);
        ASSERT_EQ(s.Broken(), "") << c.name;
        c.corrupt(s);
        const std::string what = s.Broken();
        EXPECT_NE(what.find(c.want), std::string::npos) << c.name << ": " << what;
    }
}

// The seat and the counter's head hold the same fact in two places: WorkerState is 0 while
// somebody serves and must not be 0 when the seat is empty. Both ways of disagreeing are tried.
TEST(InvariantChecker, TheCounterIsServedExactlyWhileSomebodySitsAtItsSeat) {
    CounterTestScene t;
    auto* seat = t.scene.CreateObject("CounterSeat")->AddComponent<WorkerSeat>();
    // Ties the seat to the counter, which lets the checker compare who sits there with the state
    // of the counter's head.
    seat->m_target = t.counter;
    auto* checker = t.scene.CreateObject("Watch")->AddComponent<InvariantChecker>();
    t.Start();
    t.ledger->SetStartMoney(t.data->Money());
    auto broken = [checker] {
        std::string what;
        return checker->Check(what) ? std::string() : what;
    };
    EXPECT_EQ(broken(), "");
    seat->SeatWorker(t.player);
    EXPECT_EQ(broken(), "");
    t.counter->FirstWaitingLine()->WorkerState = 1;
    EXPECT_EQ(broken(), "the counter's head has WorkerState 1 but 'Player' sits at 'CounterSeat'");
    // Puts the head back in agreement with the seat, so that leaving starts from a sound state and
    // the next check tests LeaveWorker alone.
    t.counter->FirstWaitingLine()->WorkerState = 0;
    seat->LeaveWorker();
    EXPECT_EQ(broken(), "");
    t.counter->SeatWorker(t.player); // served with nobody at the seat
    EXPECT_EQ(broken(), "the counter's head has WorkerState 0 but nobody sits at its seat 'CounterSeat'");
}

// Guards against a checker that, after a check that held, goes on looking at the objects it knew
// then. The cases make, pool, reuse or switch objects afterwards and then break a rule on one of
// them.
TEST(InvariantChecker, WhatIsMadeOrReusedAfterAHeldCheckIsCheckedToo) {
    struct Case {
        const char* name;
        std::function<void(CrowdScene&)> change; // after a check that held; the last step breaks a rule
        std::string want;
    };
    // Picks by position in the in-use list, where a new customer goes to the end: after Spawn(1)
    // on top of the first two, the new one is at index 2.
    auto customer = [](CrowdScene& s, std::size_t i) {
        return static_cast<CustomerController*>(s.npc->InUse(NPCType::Customer)[i]);
    };
    const std::vector<Case> cases = {
        {"a customer made after the check shows ice",
         [&](CrowdScene& s) {
             s.Spawn(1);
             customer(s, 2)->ActiveFreeze(true);
         },
         "shows ice but is not frozen"},
        {"a customer pooled and handed out again, then switched off",
         [&](CrowdScene& s) {
             // Returning the customer at index 0 moves the other one down to 0, so when the pool
             // hands `c` out again it stands at index 1. The checks in between make the checker
             // see it pooled and then in use before the fault.
             CustomerController* c = customer(s, 0);
             s.npc->ReturnCustomer(*c);
             EXPECT_EQ(s.Broken(), "") << "back in the pool";
             s.Spawn(1);
             EXPECT_EQ(customer(s, 1), c) << "the pool hands it out again";
             EXPECT_EQ(s.Broken(), "") << "in use again";
             c->GetGameObject().SetActive(false);
         },
         "is in use but switched off"},
        {"a slot made after the check, held by a customer standing elsewhere",
         [&](CrowdScene& s) {
             // The slot is checked once while empty, so the fault falls on a slot the checker has
             // already met, though not at its first check.
             auto* slot = s.scene.CreateObject("Late")->AddComponent<WaitingLine>();
             EXPECT_EQ(s.Broken(), "") << "an empty slot";
             slot->SetWaitingHuman(customer(s, 1));
         },
         "slot 'Late' is held by customer"},
        {"a level bought, then a customer made and pooled switched on",
         [&](CrowdScene& s) {
             Facility* counter = s.stage->m_facilities.at(0);
             // Raises the counter from level 1 to 2 between two checks, so what the checker worked
             // out for the old level has to be renewed before the pool fault is looked for.
             counter->BuyLevel();
             EXPECT_EQ(counter->FacilityLv(), 2);
             EXPECT_EQ(s.Broken(), "") << "a level bought";
             s.Spawn(1);
             CustomerController* c = customer(s, 2);
             s.npc->ReturnCustomer(*c);
             EXPECT_EQ(s.Broken(), "") << "made and pooled";
             c->GetGameObject().SetActive(true);
         },
         "is in the pool but switched on"},
        {"the NPC manager switched off while a customer is made, then on again",
         [&](CrowdScene& s) {
             // While the manager is off there is nothing to compare "Stray" with, so the check
             // passes. Once it is on again the customer must still be found, although it was made
             // in the meantime.
             s.npc->GetGameObject().SetActive(false);
             s.MakeCustomer()->GetGameObject().SetName("Stray");
             EXPECT_EQ(s.Broken(), "") << "no NPC manager to hold it to";
             s.npc->GetGameObject().SetActive(true);
         },
         "customer 'Stray' is in neither the NPC manager's in-use list nor its pool"},
    };
    for (const Case& c : cases) {
        CrowdScene s;
        s.Spawn(2);
        ASSERT_EQ(s.Broken(), "") << c.name;
        // Lets the checker complete a run of its own as well, so that the change comes after both
        // a direct check and one made in play.
        s.Frame();
        ASSERT_FALSE(s.checker->Failed()) << c.name << ": " << s.checker->Failure();
        c.change(s);
        const std::string what = s.Broken();
        EXPECT_NE(what.find(c.want), std::string::npos) << c.name << ": " << what;
    }
}

TEST(InvariantChecker, ACheckerThatStartsLateLooksAtEveryIdleObject) {
    // Faults already there when a checker starts watching: it has seen no switch, so it looks at every
    // pool whole.
    struct Case {
        const char* name;
        std::function<void(CheckScene&)> corrupt;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"an idle effect switched on",
         [](CheckScene& s) {
             Effect* e = s.manager->GenerateEffect(EffectType::MassageHit);
             e->ReturnEffect();
             e->GetGameObject().SetActive(true);
         },
         "(MassageHit) is idle in its pool but switched on"},
        {"an idle money bundle switched on",
         [](CheckScene& s) {
             engine::GameObject* bundle = s.objects->GenerateObject(ObjectType::Money);
             bundle->SetName("Bundle");
             s.objects->ReturnObject(ObjectType::Money, bundle);
             bundle->SetActive(true);
         },
         "money bundle 'Bundle' is idle in its pool but switched on"},
    };
    for (const Case& c : cases) {
        CheckScene s;
        // Done before the late checker exists and without a frame in between, so that checker has
        // no chance to see the object being switched on.
        c.corrupt(s);
        auto* late = s.scene.CreateObject("LateWatch")->AddComponent<InvariantChecker>();
        std::string what;
        EXPECT_FALSE(late->Check(what)) << c.name;
        EXPECT_NE(what.find(c.want), std::string::npos) << c.name << ": " << what;
        // Emptied so that the text compared below must come from the second call and is not left
        // over from the first.
        what.clear();
        EXPECT_FALSE(late->Check(what)) << c.name << ": a check that failed is not taken as seen";
        EXPECT_NE(what.find(c.want), std::string::npos) << c.name << ": " << what;
    }
}

// Finding the switched-on effect through one checker must not use up the news for the other. Both
// have passed once before the fault, so neither can rely on the full look that a first check
// takes.
TEST(InvariantChecker, TwoCheckersEachSeeEverySwitch) {
    CheckScene s; // its checker has held once
    auto* second = s.scene.CreateObject("SecondWatch")->AddComponent<InvariantChecker>();
    std::string what;
    ASSERT_TRUE(second->Check(what)) << what;
    Effect* e = s.manager->GenerateEffect(EffectType::MassageHit);
    e->ReturnEffect();
    e->GetGameObject().SetActive(true);
    for (InvariantChecker* checker : {s.checker, second}) {
        what.clear();
        EXPECT_FALSE(checker->Check(what));
        EXPECT_NE(what.find("(MassageHit) is idle in its pool but switched on"), std::string::npos) << what;
    }
}
