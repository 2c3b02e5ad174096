// The staff post: a saved level hires its worker at once with that level's speeds and no camera visit;
// buying the first level hires before the visit, which flies to the worker and shows the ability burst
// on it; a further level keeps the worker and changes its speeds; a post without seats keeps its worker
// at home; the post's bookkeeping rules catch planted faults; and in the shipped bath house the cashier
// serves the counter and the cleaner cleans the lockers with the player nowhere near.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "SessionTestRun.h"
#include "WorkerTestScene.h"
#include "game/core/GameSession.h"
#include "game/core/InvariantChecker.h"
#include "game/money/MoneyLedger.h"
#include "game/presentation/Effect.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Facility_Locker.h"
#include "game/stage/Locker.h"

using engine::Vector3;
using W = WorkerTestScene;

namespace {

const Vector3 kHome{10, 0, 10};

/// The AbilityUp bursts in use hanging under `worker`.
int BurstsOn(const W& t, const WorkerController* worker) {
    int n = 0;
    for (const Effect* e : t.manager->UseList())
        if (e->EffectType() == EffectType::AbilityUp && e->GetGameObject().ActiveSelf() &&
            e->GetTransform().Parent() == &worker->GetTransform())
            ++n;
    return n;
}

bool Shown(const engine::GameObject* o) {
    return o->ActiveSelf();
}

} // namespace

TEST(StaffPost, APostSavedAtLevelThreeHiresAtOnceWithLevelThreeSpeedsAndNoCameraVisit) {
    W t;
    Facility_AI* post = t.AddPost(NPCType::Cleaner, kHome, 3);
    t.Begin();
    WorkerController* w = post->Worker();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(t.npc->InUse(NPCType::Cleaner), std::vector<AIController*>{w});
    EXPECT_EQ(w->NPCType(), NPCType::Cleaner);
    EXPECT_EQ(w->OriginFacility(), post);
    EXPECT_EQ(w->Home(), &post->GetWaitingLineConroller()->GetTransform());
    EXPECT_EQ(w->GetTransform().Position(), kHome);
    EXPECT_GT(engine::Vector3::Dot(w->GetTransform().Forward(), {0, 0, -1}), 0.999f) << "the home's turn";
    EXPECT_FLOAT_EQ(w->AI()->MaxSpeed(), 5); // 2 + level
    EXPECT_FLOAT_EQ(w->WorkSpeed(), 1.5f);   // level / 2
    EXPECT_EQ(t.camera()->QueuedCount(), 0u);
    for (int lv = 1; lv <= 3; ++lv) {
        EXPECT_TRUE(Shown(t.OpenObjectOf(post, lv))) << lv;
        EXPECT_FALSE(Shown(post->m_facilityUpgradeEffects[lv - 1].Effects[0])) << lv;
    }
    EXPECT_FALSE(post->Serves()) << "never a customer's destination";
    t.Frames(60);
    EXPECT_EQ(BurstsOn(t, w), 0);
}

TEST(StaffPost, BuyingTheFirstLevelHiresBeforeTheVisitAndTheBurstShowsOnArrival) {
    W t;
    Facility_AI* post = t.AddPost(NPCType::Cashier, kHome, 0);
    t.Begin();
    EXPECT_EQ(post->Worker(), nullptr);
    post->Unlock(false);
    WorkerController* w = post->Worker();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(t.camera()->QueuedCount(), 1u) << "one visit, queued after the hire";
    EXPECT_FALSE(Shown(t.OpenObjectOf(post, 1))) << "shown when the camera arrives";
    EXPECT_FLOAT_EQ(w->AI()->MaxSpeed(), 3);
    // The camera flies to the worker; on arrival the burst, the level's objects, no celebration.
    float arrived = -1;
    for (float s = 0; s < 5 && arrived < 0; s += W::kFrame) {
        t.Frame();
        if (t.camera()->State() == CameraFollow::CameraState::Lock &&
            t.camera()->Target() == &w->GetTransform())
            arrived = s;
    }
    ASSERT_GE(arrived, 0);
    EXPECT_EQ(BurstsOn(t, w), 1);
    EXPECT_TRUE(Shown(t.OpenObjectOf(post, 1)));
    EXPECT_FALSE(Shown(post->m_facilityUpgradeEffects[0].Effects[0]));
    EXPECT_FALSE(Shown(t.OpenObjectOf(post, 2)));
}

TEST(StaffPost, ASecondLevelKeepsTheWorkerChangesItsSpeedsAndVisitsAgain) {
    W t;
    Facility_AI* post = t.AddPost(NPCType::Cleaner, kHome, 1);
    t.Begin();
    WorkerController* w = post->Worker();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->WorkSpeed(), 0.5f);
    post->Unlock(false);
    EXPECT_EQ(post->Worker(), w);
    EXPECT_EQ(t.npc->InUse(NPCType::Cleaner).size(), 1u);
    EXPECT_FLOAT_EQ(w->AI()->MaxSpeed(), 4);
    EXPECT_FLOAT_EQ(w->WorkSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(w->Animator()->GetFloat("CleanSpeed"), 1.0f);
    EXPECT_EQ(t.camera()->QueuedCount(), 1u);
    ASSERT_GE(t.SecondsUntil([&] { return BurstsOn(t, w) == 1; }, 5), 0);
    EXPECT_TRUE(Shown(t.OpenObjectOf(post, 2)));
}

TEST(StaffPost, APostWithoutSeatsKeepsItsWorkerStandingAtHome) {
    W t;
    Facility_AI* post = t.AddPost(NPCType::Massage, kHome, 1);
    t.Begin();
    WorkerController* w = post->Worker();
    ASSERT_NE(w, nullptr);
    t.Frames(10 * 60);
    EXPECT_EQ(w->HumanState(), HumanState::Idle);
    EXPECT_EQ(w->CurSeat(), nullptr);
    EXPECT_EQ(w->GetTransform().Position(), kHome);
    EXPECT_EQ(t.log.CountContaining("", engine::LogLevel::Error), 0);
    std::string what;
    EXPECT_TRUE(post->CheckInvariants(what)) << what;
}

TEST(StaffPostInvariants, EachPlantedFaultIsCaughtAndNamed) {
    struct Case {
        const char* what;
        std::function<void(W&, Facility_AI&, CleanInteraction&)> plant;
        const char* message;
    };
    const Case cases[] = {
        {"seated at a spot it does not head for",
         [](W&, Facility_AI& p, CleanInteraction& s) { s.SeatWorker(p.Worker()); }, "is seated at 'Spot'"},
        {"working with no seat",
         [](W&, Facility_AI& p, CleanInteraction&) { p.Worker()->SetState(HumanState::Counter, false); },
         "works (Counter) but has no seat"},
        {"hired by another post",
         [](W& t, Facility_AI& p, CleanInteraction&) {
             p.Worker()->Set(t.stage->m_facilities[0] == &p ? nullptr : t.stage->m_facilities[0],
                             &p.m_workerSeats, p.Worker()->Home());
         },
         "belongs to another post"},
        {"heading for a seat the post does not list",
         [](W& t, Facility_AI& p, CleanInteraction& s) {
             s.SetActiveDirty(true, false);
             t.SecondsUntil([&] { return p.Worker()->CurSeat() == &s; }, 1.5f);
             p.m_workerSeats.clear();
         },
         "is not one of the post's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W t;
        Facility_AI* post = t.AddPost(NPCType::Cleaner, kHome, 1);
        CleanInteraction* spot = t.AddSpot({13, 0, 10});
        post->m_workerSeats = {spot};
        t.Begin();
        t.Frames(5);
        std::string what;
        ASSERT_TRUE(post->CheckInvariants(what)) << what;
        c.plant(t, *post, *spot);
        EXPECT_FALSE(post->CheckInvariants(what));
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
        EXPECT_NE(what.find("'Post4001'"), std::string::npos) << what;
    }
    // An open post that could hire nobody (its role has no template).
    W t;
    t.npc->m_scrub = nullptr;
    Facility_AI* post = t.AddPost(NPCType::Scrub, kHome, 1);
    t.Begin();
    std::string what;
    EXPECT_FALSE(post->CheckInvariants(what));
    EXPECT_NE(what.find("is open but has no worker"), std::string::npos) << what;
    EXPECT_EQ(t.log.CountContaining("no Scrub could be hired", engine::LogLevel::Error), 1);
}

namespace {

/// The shipped game on a save folder of its own, run to the stage's start, with the game's rules
/// checked after every frame.
struct Launch : session_test::Launch {
    using session_test::Launch::Launch;
    template <class T> T* Facility(int no) const { return dynamic_cast<T*>(stage()->GetFacility(no)); }
};

} // namespace

TEST(StaffContent, TheCashierServesAndTheCleanerCleansTheLockersWithNoPlayerThere) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    {
        Launch first(save.Path());
        UserDataManager* data = first.scene().FindObjectOfType<UserDataManager>();
        for (int no : {1000, 1001, 4000, 4001})
            data->SetFacilityLv(no, 1);
    }
    Launch game(save.Path());
    auto* cashierPost = game.Facility<Facility_AI>(4000);
    auto* cleanerPost = game.Facility<Facility_AI>(4001);
    auto* counter = game.Facility<Facility_Counter>(1000);
    auto* room = game.Facility<Facility_Locker>(1001);
    ASSERT_TRUE(cashierPost && cleanerPost && counter && room);
    WorkerController* cashier = cashierPost->Worker();
    WorkerController* cleaner = cleanerPost->Worker();
    ASSERT_TRUE(cashier && cleaner);
    ASSERT_EQ(cashierPost->m_workerSeats.size(), 1u);
    WorkerSeat* serving = cashierPost->m_workerSeats[0];
    EXPECT_EQ(serving->m_target, counter);
    // Every locker's cleaning spot is among the cleaner's seats (it also has other rooms' spots).
    int lockerSpots = 0;
    for (const FacilityUpgradeEffect& level : room->UpgradeEffects())
        for (engine::GameObject* object : level.FacilityObjects) {
            const Locker* locker = object->GetComponent<Locker>();
            ASSERT_TRUE(locker);
            ++lockerSpots;
            const auto& seats = cleanerPost->m_workerSeats;
            EXPECT_NE(std::find(seats.begin(), seats.end(), locker->CleanInteraction()), seats.end())
                << object->Name();
        }
    EXPECT_EQ(lockerSpots, 15);

    // The cashier walks to the serving spot and takes the serving pose; customers pay.
    for (int i = 0; i < 60 * 10 && cashier->HumanState() != HumanState::Counter; ++i)
        game.Frame();
    ASSERT_EQ(cashier->HumanState(), HumanState::Counter);
    EXPECT_EQ(serving->Worker(), cashier);
    // Customers pay and change until lockers get dirty; the cleaner cleans each one it finds.
    int cleanedByCleaner = 0;
    bool wasCleaning = false;
    for (int i = 0; i < 60 * 60 * 6 && cleanedByCleaner < 3; ++i) {
        game.Frame();
        const bool cleaning = cleaner->HumanState() == HumanState::Clean;
        if (cleaning) {
            EXPECT_TRUE(cleaner->m_weaponController->m_cleaner->ActiveSelf()) << "mop in hand";
        }
        if (wasCleaning && !cleaning) ++cleanedByCleaner;
        wasCleaning = cleaning;
    }
    EXPECT_GE(cleanedByCleaner, 3) << "three dirty lockers cleaned within six minutes";
    EXPECT_GT(MoneyLedger::Current()->PaidByCustomers(), 0) << "the cashier served";
    EXPECT_EQ(serving->Worker(), cashier) << "and stays at the till";
    EXPECT_NE(game.stage()->PlayerController()->HumanState(), HumanState::Counter);
    EXPECT_FALSE(game.checker()->Failed()) << game.checker()->Failure();
}
