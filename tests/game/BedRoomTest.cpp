// The massage room and the scrub bath: admission by capacity and beds, lying down, the treatment timer
// that runs only while somebody serves, the servers' poses, the scrub clothes, the payment onto the
// pile, upgrades, the special visit that leads here, and the room's own bookkeeping rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BedTestScene.h"
#include "CustomerTestScene.h"
#include "SessionTestRun.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "game/core/GameSession.h"
#include "game/people/PlayerController.h"
#include "game/presentation/Effect.h"
#include "game/stage/Facility_Counter.h"
#include "game/ui/UIManager.h"

namespace {

/// `c` walks from the line to its bed and lies down; the seconds it took.
template <class T> double LieDown(T& t, CustomerController* c) {
    // Gives -1 when the customer is not lying within ten seconds, so callers assert a result above
    // 0. Lying asks for three things at once: the customer's current wait line is a bed, that bed
    // holds this customer, and its state is Bed.
    return t.SecondsUntil([&] { return T::Lying(c); }, 10);
}

// The bubble is matched by its parent transform, so a happy bubble over another customer does not
// count. Only effects still in use are searched, so ask right after the customer gets up.
bool HasHappyBubble(EffectTestScene& t, CustomerController* c) {
    return std::any_of(t.manager->UseList().begin(), t.manager->UseList().end(), [c](Effect* e) {
        return e->EffectType() == EffectType::EmojiHappy && e->GetTransform().Parent() == &c->GetTransform();
    });
}

} // namespace

TEST(BedRoom, ACustomerLyingWithNobodyServingWaitsUntilThePlayerIsSeatedThenTheTimerCountsOn) {
    MassageScene t; // 4 s of treatment
    t.Start();
    CustomerController* a = t.Visitor("A");
    ASSERT_GT(LieDown(t, a), 0);
    Bed* bed = MassageScene::BedOf(a);
    EXPECT_EQ(a->HumanState(), HumanState::Lie);
    // The lying pose moves the animator's object, not the customer's root, so the checks compare
    // this model with the bed's lying point.
    engine::Transform& model = a->Animator()->GetGameObject().GetTransform();
    EXPECT_NEAR((model.Position() - bed->m_customerTransform->Position()).Magnitude(), 0, 1e-4);
    EXPECT_LT(engine::Quaternion::Angle(model.Rotation(), bed->m_customerTransform->Rotation()), 0.1f);
    EXPECT_FALSE(a->m_shadow->ActiveSelf());
    // WorkerState is 1 while nobody sits at the bed's seat and 0 once somebody does, whether or
    // not a customer lies there.
    EXPECT_EQ(bed->WorkerState, 1);

    // The scene counts 60 frames to the second, so this is 60 s, fifteen times the treatment, and
    // the timer must still read its full 4.
    t.Frames(60 * 60);
    EXPECT_TRUE(MassageScene::Lying(a)) << "a minute later, nobody has served";
    EXPECT_FLOAT_EQ(bed->m_curTime, 4);

    // The trigger is entered by hand and the player then stands idle. Seating is not instant here:
    // it comes after InteractionTime, unlike a direct SeatWorker call.
    t.PlayerInto(t.SeatOf(bed));
    const double seated = t.SecondsUntil([&] { return t.SeatOf(bed)->Worker() == t.player; }, 2);
    EXPECT_NEAR(seated, t.vars->InteractionTime, 0.05);
    EXPECT_EQ(t.player->HumanState(), HumanState::Massage);
    // Counting begins on the frame the player was seated, so the whole 4 s must still be ahead;
    // the minute of waiting used up none of it.
    EXPECT_NEAR(t.SecondsUntil([&] { return !MassageScene::Lying(a); }), 4, 0.05);

    // Up again: model back in place, shadow shown, happy, and on to its next visit; the player stays.
    EXPECT_EQ(model.LocalPosition(), engine::Vector3{});
    EXPECT_TRUE(a->m_shadow->ActiveSelf());
    EXPECT_TRUE(HasHappyBubble(t, a));
    EXPECT_EQ(a->CustomerState(), CustomerState::Exit) << "no visit left and no locker room: it leaves";
    EXPECT_EQ(t.player->HumanState(), HumanState::Idle);
    // The end of a treatment frees the bed but not the seat: the same server is ready for the next
    // customer without stepping in again.
    EXPECT_EQ(t.SeatOf(bed)->Worker(), t.player);
    EXPECT_EQ(t.room->AvailableBedList().size(), 2u);
    EXPECT_TRUE(t.room->CustomerList().empty());
    EXPECT_EQ(a->UseFacilityList(), std::vector<int>{3002});
}

TEST(BedRoom, AServerLeavingHalfwayPausesTheTimerAndTheNextFinishesOnlyTheRest) {
    MassageScene t;
    t.Start();
    CustomerController* a = t.Visitor("A");
    ASSERT_GT(LieDown(t, a), 0);
    Bed* bed = MassageScene::BedOf(a);
    WorkerSeat* seat = t.SeatOf(bed);
    // SeatWorker seats at once and skips the interaction delay, so the 120 frames below are 2 s of
    // pure treatment: 4 - 2 leaves 2.
    seat->SeatWorker(t.player);
    t.Frames(120);
    seat->LeaveWorker();
    EXPECT_EQ(bed->WorkerState, 1);
    // The measured rest is kept rather than a fixed 2, so the later checks compare with exactly
    // what the pause left.
    const float left = bed->m_curTime;
    EXPECT_NEAR(left, 2, 0.05);
    t.Frames(60 * 10);
    EXPECT_FLOAT_EQ(bed->m_curTime, left) << "held while nobody serves";
    EXPECT_TRUE(MassageScene::Lying(a));

    seat->SeatWorker(t.worker);
    EXPECT_EQ(t.worker->HumanState(), HumanState::Massage);
    // A timer restarted for the new server would take 4 s here instead of about 2.
    EXPECT_NEAR(t.SecondsUntil([&] { return !MassageScene::Lying(a); }), left, 0.05);
    EXPECT_EQ(t.worker->HumanState(), HumanState::Idle);
}

TEST(BedRoom, AdmissionStopsAtTheFewerOfCapacityAndBedsAndAnUpgradesBedsLetTheWaitingIn) {
    MassageScene t; // capacity 3, two beds at level 1, two more at level 2
    t.Start();
    CustomerController* a = t.Visitor("A");
    CustomerController* b = t.Visitor("B");
    CustomerController* c = t.Visitor("C");
    ASSERT_GT(t.SecondsUntil([&] { return MassageScene::Lying(a) && MassageScene::Lying(b); }), 0);
    EXPECT_NE(MassageScene::BedOf(a), MassageScene::BedOf(b));
    // At least 0 rather than above 0: the customer may already stand at the head, which gives 0
    // seconds, while -1 means it never got there.
    ASSERT_GE(t.SecondsUntil([&] { return t.Head()->WaitingHuman() == c; }), 0);
    // A further second of frames shows that the customer is held at the head and not just passing
    // through it.
    t.Frames(60);
    EXPECT_EQ(t.Head()->WaitingHuman(), c) << "two beds: the third waits at the head";
    EXPECT_EQ(c->HumanState(), HumanState::Idle);
    EXPECT_EQ(t.room->CustomerList().size(), 2u);
    EXPECT_EQ(t.Broken(), "");

    // The room goes to level 2 and its two extra beds open. No frame runs before the checks, so
    // the waiting customer must be given its bed within this call.
    t.room->Unlock(false);
    EXPECT_EQ(t.room->BedCount(), 4);
    ASSERT_NE(MassageScene::BedOf(c), nullptr) << "the waiting customer gets one of the new beds";
    CustomerController* d = t.Visitor("D");
    ASSERT_GE(t.SecondsUntil([&] { return t.Head()->WaitingHuman() == d; }), 0);
    t.Frames(60);
    // Now capacity is the smaller number: min(3, 4) = 3 customers are in, so D waits although one
    // bed stays free. Before the upgrade it was min(3, 2) = 2.
    EXPECT_EQ(t.Head()->WaitingHuman(), d) << "capacity 3 with four beds";
    EXPECT_EQ(t.room->AvailableBedList().size(), 1u);

    // A treatment ends: the head customer is offered a bed at once.
    t.SeatOf(MassageScene::BedOf(a))->SeatWorker(t.player);
    ASSERT_GT(t.SecondsUntil([&] { return !MassageScene::Lying(a); }), 0);
    // SecondsUntil stops on the first frame in which A no longer lies, so D must have received its
    // bed by the end of that same frame.
    EXPECT_NE(MassageScene::BedOf(d), nullptr);
    EXPECT_EQ(t.Head()->WaitingHuman(), nullptr);
    EXPECT_EQ(t.Broken(), "");
}

TEST(BedRoom, EachFinishedCustomerPutsIncomeByMoneyPerBundleBundlesOnThePile) {
    // Bundles are the whole-number quotient: 23 / 5 gives 4 and the remaining 3 is not paid, and 4
    // / 5 gives none. A bundle size of 0 must yield no bundles rather than a division by zero.
    struct Case {
        int income, perBundle, bundles;
    } cases[] = {{20, 5, 4}, {23, 5, 4}, {4, 5, 0}, {20, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.income) + " / " + std::to_string(k.perBundle));
        MassageScene t({.income = k.income});
        t.vars->MoneyPerBundle = k.perBundle;
        t.Start();
        CustomerController* a = t.Visitor("A");
        ASSERT_GT(LieDown(t, a), 0);
        t.SeatOf(MassageScene::BedOf(a))->SeatWorker(t.worker);
        ASSERT_GT(t.SecondsUntil([&] { return !MassageScene::Lying(a); }), 0);
        EXPECT_EQ(t.Bundles(), k.bundles);
        // The ledger records what lies on the pile, not the income: an income of 23 in bundles of
        // 5 is booked as 20.
        EXPECT_EQ(t.ledger->PaidByCustomers(), k.bundles * k.perBundle);
        // Each bundle rests in a slot of the column, at the slot's place.
        int placed = 0;
        // Bundles are children of slots and slots are children of the column, hence two levels.
        // The count afterwards matters because the inner checks pass trivially when no bundle is
        // there.
        for (const engine::Transform* slot : t.pile->m_moneyStack_Parts[0]->GetTransform().Children())
            for (const engine::Transform* bundle : slot->Children()) {
                EXPECT_TRUE(bundle->GetGameObject().ActiveSelf());
                EXPECT_EQ(bundle->LocalPosition(), engine::Vector3{});
                ++placed;
            }
        EXPECT_EQ(placed, k.bundles);
    }
}

template <class T> void ServerPoses(HumanState work) {
    // With a single bed the visitor can only be sent to the one the player already serves.
    T t({.beds = {1}});
    t.Start();
    Bed* bed = t.beds[0];
    t.PlayerInto(t.SeatOf(bed));
    ASSERT_GT(t.SecondsUntil([&] { return t.SeatOf(bed)->Worker() == t.player; }, 2), 0);
    EXPECT_EQ(t.player->HumanState(), HumanState::Idle) << "nobody on the bed";
    EXPECT_EQ(bed->WorkerState, 0);
    CustomerController* a = t.Visitor("A");
    // BedOf is set as soon as the room admits the customer, well before it lies down; that gap is
    // where the server must stay idle.
    ASSERT_GT(t.SecondsUntil([&] { return T::BedOf(a) != nullptr; }), 0);
    EXPECT_EQ(t.player->HumanState(), HumanState::Idle) << "the customer is still walking to the bed";
    ASSERT_GT(t.SecondsUntil([&] { return T::Lying(a); }), 0);
    EXPECT_EQ(t.player->HumanState(), work);
    ASSERT_GT(t.SecondsUntil([&] { return !T::Lying(a); }), 0);
    EXPECT_EQ(t.player->HumanState(), HumanState::Idle);
    EXPECT_EQ(t.SeatOf(bed)->Worker(), t.player) << "it stays seated for the next one";
}

TEST(BedRoom, AServerAtAnEmptyBedStandsIdleWorksWhileACustomerLiesAndIsIdleAgainAfter) {
    ServerPoses<MassageScene>(HumanState::Massage);
    ServerPoses<BathScene>(HumanState::Bath);
}

TEST(BedRoom, AScrubCustomerLiesInBathClothesAndGetsUpInHallClothes) {
    BathScene t; // bath clothes: towel hat, no gown; hall clothes: towel hat and gown
    t.Start();
    CustomerController* a = t.Visitor("A");
    // Confirms the gown is on beforehand, so that its absence on the bed proves a change of
    // clothes.
    ASSERT_TRUE(a->m_towelGown->GetGameObject().ActiveSelf());
    ASSERT_GT(LieDown(t, a), 0);
    EXPECT_FALSE(a->m_towelGown->GetGameObject().ActiveSelf());
    EXPECT_FALSE(a->m_shirt->GetGameObject().ActiveSelf());
    t.SeatOf(BathScene::BedOf(a))->SeatWorker(t.worker);
    ASSERT_GT(t.SecondsUntil([&] { return !BathScene::Lying(a); }), 0);
    EXPECT_TRUE(a->m_towelGown->GetGameObject().ActiveSelf());
    EXPECT_TRUE(a->CurTowerHat());

    MassageScene m; // the massage room changes no clothes
    m.Start();
    CustomerController* b = m.Visitor("B");
    ASSERT_GT(LieDown(m, b), 0);
    EXPECT_TRUE(b->m_towelGown->GetGameObject().ActiveSelf());
}

TEST(BedRoom, AnUpgradeGivesEveryBedTheNewTimeAndARunningTimerKeepsWhatItHasLeft) {
    MassageScene t; // 4 s at level 1, 2 s at level 2
    t.Start();
    CustomerController* a = t.Visitor("A");
    ASSERT_GT(LieDown(t, a), 0);
    Bed* bed = MassageScene::BedOf(a);
    t.SeatOf(bed)->SeatWorker(t.player);
    // One second served: 4 - 1 = 3 s are left when the upgrade comes.
    t.Frames(60);
    t.room->Unlock(false);
    // Covers the beds the upgrade has just opened as well as the two from level 1.
    for (Bed* b : t.beds)
        EXPECT_FLOAT_EQ(b->m_maxTime, 2);
    EXPECT_FLOAT_EQ(t.room->MaxTime(), 2);
    // The running timer may exceed the new maximum: 3 s remain although m_maxTime is now 2. Only
    // the next treatment starts from 2.
    EXPECT_NEAR(bed->m_curTime, 3, 0.05);
    EXPECT_NEAR(t.SecondsUntil([&] { return !MassageScene::Lying(a); }), 3, 0.05);

    CustomerController* b = t.Visitor("B");
    ASSERT_GT(LieDown(t, b), 0);
    t.SeatOf(MassageScene::BedOf(b))->SeatWorker(t.worker);
    EXPECT_NEAR(t.SecondsUntil([&] { return !MassageScene::Lying(b); }), 2, 0.05) << "the next one: 2 s";
}

TEST(BedRoom, ACustomerGoneBackToItsPoolFreesItsBedAndTheHeadIsOfferedIt) {
    MassageScene t({.beds = {1}});
    t.Start();
    CustomerController* a = t.Visitor("A");
    ASSERT_GT(LieDown(t, a), 0);
    CustomerController* b = t.Visitor("B");
    ASSERT_GE(t.SecondsUntil([&] { return t.Head()->WaitingHuman() == b; }), 0);
    Bed* bed = t.beds[0];
    // The customer leaves for the pool without getting up. Taking from the pool hands the same
    // object out under a new handle, so the bed's pointer still looks valid and only the handle
    // tells that its customer is gone.
    t.pool.Return(*a);
    a->SetHandle(t.pool.HandleOf(*t.pool.Take())); // out again as somebody else
    t.Frames(2);
    EXPECT_EQ(MassageScene::BedOf(b), bed);
    EXPECT_EQ(t.Broken(), "");
}

TEST(BedRoom, TheRoomsRulesCatchAPlantedFault) {
    // Each case breaks one rule in a room that is otherwise in order. The plants are plain
    // function pointers, so the lambdas capture nothing and get the scene and the lying customer
    // as arguments.
    struct Case {
        const char* what;
        void (*plant)(MassageScene&, CustomerController*);
        const char* message;
    } cases[] = {
        {"a WorkerState that says served with nobody there",
         [](MassageScene& t, CustomerController*) { t.beds[1]->WorkerState = 0; },
         "has WorkerState 0 without"},
        {"a free bed someone lies on",
         [](MassageScene& t, CustomerController* c) {
             // The customer already lies on another bed, so this one stays in the free list while
             // holding somebody, which is the contradiction wanted.
             Bed* free = t.room->AvailableBedList().front();
             free->SetWaitingHuman(c);
         },
         "has a customer lying on it"},
        {"an admitted customer sent elsewhere",
         [](MassageScene& t, CustomerController* c) { c->SetDestination(t.Head(), true); },
         "its CurrentWaitLine is"},
        {"a bed brought by the level but not counted",
         [](MassageScene& t, CustomerController*) { t.AddBed(1); }, "counts 2 beds but its levels bring 3"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        MassageScene t;
        t.Start();
        CustomerController* a = t.Visitor("A");
        ASSERT_GT(LieDown(t, a), 0);
        // The rules must hold before the fault is planted, or the message found below could come
        // from something else.
        ASSERT_EQ(t.Broken(), "");
        k.plant(t, a);
        // Only a fragment is matched, since the full text names more than the rule; the room's
        // number is checked separately.
        EXPECT_NE(t.Broken().find(k.message), std::string::npos) << t.Broken();
        EXPECT_NE(t.Broken().find("bed room 3002"), std::string::npos);
    }
}

TEST(BedRoom, TheRoomIsReachedByTheSpecialVisitAndNeverDrawnAtRandom) {
    MassageScene t;
    // A second facility that does accept random visits, so that the draw has something to choose
    // and the massage room's absence means something.
    auto* pool = t.scene.CreateObject("Pool")->AddComponent<TestFacility>();
    pool->m_facilityNo = 2001;
    pool->randomVisits = true;
    auto* controller =
        t.scene.CreateObject("PoolLine", &pool->GetTransform())->AddComponent<WaitingLineConroller>();
    auto* slot = t.scene.CreateObject("T0", &controller->GetTransform())->AddComponent<WaitingLine>();
    slot->GetTransform().SetPosition({-10, 0, -5});
    slot->SetFacility(pool);
    controller->SetWaitingLine({slot});
    pool->m_watingLineController = controller;
    t.stage->m_facilities.push_back(pool);
    FacilityInfo massage = MassageScene::Row(3002, 1, 10);
    massage.Time = 1;
    massage.CustomerCapacity = 1;
    t.Tables({MassageScene::Row(2001, 1, 10), massage}, {});
    // Start() sets the level of the bed room alone, so its steps are written out here: load the
    // save, set both levels, then initialize the stage.
    t.data->Load({});
    t.data->SetFacilityLv(2001, 1);
    t.data->SetFacilityLv(3002, 1);
    t.stage->Initialize();
    t.Frame();
    // The room is open and serving, so it is missing from the list below because of its kind and
    // not because it is locked.
    ASSERT_TRUE(t.room->Serves());
    EXPECT_EQ(t.stage->AvailableFacilityList(), std::vector<Facility*>{pool});
    // The pool is passed as already used, yet it is still the answer: with no other candidate the
    // draw falls back to it. It is repeated because one random draw would prove little.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(t.stage->GetAvailableFaciltyExceptUse({2001}), pool) << "never the massage room";

    // Only the special visit: it goes to the massage room and is treated there.
    CustomerInfo special;
    special.RandomAct03 = true;
    CustomerController* a = t.Customer("A", special);
    // No destination is set by hand: this call alone must turn the RandomAct03 flag into a visit
    // to the bed room.
    a->SetRandomAct();
    EXPECT_FALSE(a->SpecialAct());
    ASSERT_NE(a->CurrentWaitLine(), nullptr);
    EXPECT_EQ(a->CurrentWaitLine()->GetFacility(), t.room);
    ASSERT_GT(LieDown(t, a), 0);
    t.SeatOf(MassageScene::BedOf(a))->SeatWorker(t.worker);
    ASSERT_GT(t.SecondsUntil([&] { return !MassageScene::Lying(a); }), 0);
    EXPECT_EQ(a->UseFacilityList(), std::vector<int>{3002});
}

namespace {

/// One launch of the shipped game on a save folder that outlives it, run to the stage's start.
struct ShippedGame : session_test::Launch {
    using session_test::Launch::Launch;
    // Null when the facility is not a bed room; the test asserts the exact room types before using
    // the results.
    Facility_Bed* Room(int no) const { return dynamic_cast<Facility_Bed*>(stage()->GetFacility(no)); }
    /// A stand-in server (a plain character of the test) seated at `seat`.
    HumanContoller* Serve(WorkerSeat* seat, const std::string& name) {
        engine::GameObject* o = scene().CreateObject(name);
        scene().CreateObject("Model", &o->GetTransform())->AddComponent<engine::Animator>();
        auto* server = o->AddComponent<HumanContoller>();
        server->Initialize();
        seat->SeatWorker(server);
        return server;
    }
    /// Scripted input: the stick along the floor's path to `to` until the player stands there.
    bool WalkTo(engine::Vector3 to) { return session_test::Launch::WalkTo(to, 60); }
};

// The shipped scene keeps no list pairing beds with seats, so the seat is found among the bed's
// direct children by its m_target. Null when none of them serves this bed.
WorkerSeat* SeatAt(Bed* bed) {
    for (const engine::Transform* child : bed->GetTransform().Children())
        if (auto* seat = child->GetGameObject().GetComponent<WorkerSeat>(); seat && seat->m_target == bed)
            return seat;
    return nullptr;
}

} // namespace

TEST(BedRoomContent, CustomersOfTheShippedBathHouseAreTreatedOnBothRoomsBedsAndGoOn) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    {
        // The inner scope ends the first launch before the second begins, so the levels set here
        // reach the next game only through the save folder.
        ShippedGame first(save.Path());
        UserDataManager* data = first.session->GetScene().FindObjectOfType<UserDataManager>();
        for (auto [no, lv] : {std::pair{1000, 5}, {1001, 4}, {3002, 3}, {3003, 3}})
            data->SetFacilityLv(no, lv);
        data->SetPlayerLv(12); // most customers of this level make the massage-or-scrub visit
    }
    ShippedGame game(save.Path());
    Facility_Bed* massage = game.Room(3002);
    Facility_Bed* bath = game.Room(3003);
    ASSERT_NE(dynamic_cast<Facility_Massage*>(massage), nullptr);
    ASSERT_NE(dynamic_cast<Facility_Bath*>(bath), nullptr);
    ASSERT_TRUE(massage->Serves() && bath->Serves());
    EXPECT_EQ(massage->BedCount(), 3);
    EXPECT_EQ(bath->BedCount(), 3);
    for (const Facility* f : game.stage()->AvailableFacilityList())
        EXPECT_TRUE(f->FacilityNo() != 3002 && f->FacilityNo() != 3003);

    // A cashier stand-in at the counter, scrubbers at the scrub beds, and the player walks to the first
    // massage bed's seat and is seated there; stand-ins serve the other two.
    auto* counter = dynamic_cast<Facility_Counter*>(game.stage()->GetFacility(1000));
    game.Serve(counter->m_npcTransform->GetGameObject().GetComponent<WorkerSeat>(), "Cashier");
    std::vector<Bed*> massageBeds = massage->Beds(), bathBeds = bath->Beds();
    for (Bed* b : bathBeds)
        game.Serve(SeatAt(b), "Scrubber");
    for (std::size_t i = 1; i < massageBeds.size(); ++i)
        game.Serve(SeatAt(massageBeds[i]), "Masseur");
    WorkerSeat* mine = SeatAt(massageBeds[0]);
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(game.WalkTo(mine->GetTransform().Position()))
        << "the bed's seat stands on the player's floor";
    // Arriving is not yet being seated, so up to 60 frames are allowed for it, ending early once
    // the player holds the seat.
    for (int i = 0; i < 60 && mine->Worker() != game.player(); ++i)
        game.Frame();
    EXPECT_EQ(mine->Worker(), game.player());

    // Minutes of customers: each one that lay on a bed got up and went on.
    std::vector<CustomerHandle> lay; // each journey that lay on a bed, once
    std::set<int> rooms;
    bool playerMassaged = false;
    // Up to 10800 frames, ending at the first broken invariant so that the assertion after the
    // loop can report it.
    for (int i = 0; i < 60 * 180 && !game.session->InvariantFailed(); ++i) {
        game.Frame();
        for (Facility_Bed* room : {massage, bath})
            for (Bed* b : room->Beds())
                if (CustomerController* c = b->WaitingHuman()) {
                    // A customer lies for many frames, so its journey is noted once. Handles are
                    // compared, not pointers, because a pooled customer can return as a new
                    // journey.
                    if (std::find(lay.begin(), lay.end(), c->Handle()) == lay.end())
                        lay.push_back(c->Handle());
                    rooms.insert(room->FacilityNo());
                    EXPECT_EQ(c->HumanState(), HumanState::Lie);
                }
        playerMassaged = playerMassaged || game.player()->HumanState() == HumanState::Massage;
    }
    ASSERT_FALSE(game.session->InvariantFailed()) << game.session->Checker()->Failure();
    EXPECT_EQ(rooms, (std::set<int>{3002, 3003}));
    EXPECT_TRUE(playerMassaged);
    EXPECT_GE(lay.size(), 4u);
    // A handle tests false once its journey is over, even if the same object is walking about
    // again as somebody else.
    const auto left = std::count_if(lay.begin(), lay.end(), [](const CustomerHandle& h) { return !h; });
    // Customers treated near the end are still on their way, so half is enough: with 5 journeys, 5
    // / 2 asks for 2.
    EXPECT_GE(left, static_cast<long>(lay.size()) / 2) << "customers treated on a bed finish their journey";
    for (Facility_Bed* room : {massage, bath})
        for (CustomerController* c : room->CustomerList())
            EXPECT_NE(c, nullptr);
}
