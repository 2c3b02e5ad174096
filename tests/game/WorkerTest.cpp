// The hired worker: its first search and the 2 s rhythm, the nearest seat with work and the earlier
// seat on a tie, giving way to the player, the masseur moving to a bed that gets a customer, speeds,
// states and tools, the working worker's deafness to its timer, cleaning at its own speed, the seat's
// colliders, the hit events, and the worker kind that never acts by itself.

#include <gtest/gtest.h>

#include <vector>

#include "WorkerTestScene.h"
#include "engine/animation/Animator.h"
#include "game/presentation/Effect.h"

using engine::Vector3;
using W = WorkerTestScene;

namespace {

const Vector3 kHome{10, 0, 10};

/// A cleaner's post at level 1 with `spots` as its seats, started.
struct Cleaning : W {
    Facility_AI* post = nullptr;
    std::vector<CleanInteraction*> spots;
    // `at` may be empty, for tests that only need a hired cleaner. `massageKind` goes to the base
    // scene, which then builds the cleaner's template with a MassageWorkerController.
    explicit Cleaning(std::vector<Vector3> at, bool massageKind = false) : W(massageKind) {
        // The post and its seats come before Begin, which starts the stage with them. Spots are
        // added in the order of `at`, so spots[i] is also the post's seat i; the tie test relies
        // on this.
        post = AddPost(NPCType::Cleaner, kHome, 1);
        for (Vector3 p : at) {
            spots.push_back(AddSpot(p));
            post->m_workerSeats.push_back(spots.back());
        }
        Begin();
    }
    WorkerController* worker() const { return post->Worker(); }
    void Dirty(int i) { spots[static_cast<std::size_t>(i)]->SetActiveDirty(true, false); }
    bool AtHome() const { return (worker()->GetTransform().Position() - kHome).Magnitude() < 0.05f; }
};

// A null object counts as hidden. Only the object's own flag is read, so a hidden parent would not
// show here.
bool Shown(const engine::GameObject* o) {
    return o && o->ActiveSelf();
}

} // namespace

TEST(WorkerSearch, AFreshCleanerWithNoDirtStaysHomeSearchingEveryTwoSecondsAndTakesNewDirtWithinTwo) {
    // Dirt just after a search, midway and just before the next one: the wait should be about 1.9
    // s, 1 s and 0.1 s.
    for (float offset : {0.1f, 1.0f, 1.9f}) {
        SCOPED_TRACE(offset);
        Cleaning t({{14, 0, 10}, {10, 0, 15}});
        WorkerController* w = t.worker();
        ASSERT_NE(w, nullptr);
        EXPECT_FLOAT_EQ(w->SearchTime(), WorkerController::kFirstSearchTime);
        // Each search sets the timer back to 2 s: the times at which it jumps up are the searches.
        std::vector<float> searches;
        float prev = w->SearchTime();
        // With the first search at about 1 s and the others 2 s apart, 7.5 s holds those near 1,
        // 3, 5 and 7 s, and ends well before a fifth near 9 s.
        for (float s = 0; s < 7.5f; s += W::kFrame) {
            t.Frame();
            if (w->SearchTime() > prev) searches.push_back(s);
            prev = w->SearchTime();
        }
        ASSERT_EQ(searches.size(), 4u);
        EXPECT_NEAR(searches[0], 1.0f, 2 * W::kFrame);
        for (std::size_t i = 1; i < searches.size(); ++i)
            EXPECT_NEAR(searches[i] - searches[i - 1], 2.0f + W::kFrame, 1.5f * W::kFrame) << i;
        EXPECT_TRUE(t.AtHome());
        EXPECT_EQ(w->HumanState(), HumanState::Idle);
        EXPECT_EQ(w->CurSeat(), nullptr);

        // Dirt appears `offset` seconds after a search.
        ASSERT_GE(t.SecondsUntil(
                      [&, last = w->SearchTime()]() mutable {
                          // `last` is the lambda's own copy, kept between calls by `mutable`, so
                          // each call compares with the frame before. The first call compares the
                          // timer with itself and is false.
                          const bool searched = w->SearchTime() > last;
                          last = w->SearchTime();
                          return searched;
                      },
                      2.1f),
                  0);
        t.Frames(static_cast<int>(offset * 60));
        t.Dirty(1);
        const float taken = t.SecondsUntil([&] { return w->CurSeat() == t.spots[1]; }, 3);
        ASSERT_GE(taken, 0);
        // The dirt came `offset` seconds into a 2 s period, so only the rest of it may pass: for
        // 1.9 that is 0.1 s, with two frames of slack.
        EXPECT_LE(taken, 2.0f - offset + 2 * W::kFrame);
        EXPECT_EQ(w->HumanState(), HumanState::Move);
        // The spot is 5 m from home, under 2 s of walking at 3 m/s, so 4 s leaves room for turning
        // and stopping.
        ASSERT_GE(t.SecondsUntil([&] { return w->HumanState() == HumanState::Clean; }, 4), 0);
        EXPECT_EQ(t.spots[1]->Worker(), w);
        EXPECT_TRUE(Shown(w->m_weaponController->m_cleaner)) << "mopping";
    }
}

TEST(WorkerSearch, TheNearestDirtySpotWinsAndOnATieTheEarlierInTheList) {
    struct Case {
        Vector3 a, b;
        int expected;
    };
    const Case cases[] = {
        {{13, 0, 10}, {15, 0, 10}, 0}, // 3 and 5
        {{15, 0, 10}, {13, 0, 10}, 1}, // 5 and 3
        {{13, 0, 10}, {7, 0, 10}, 0},  // equal: the first
        {{10, 0, 13}, {10, 0, 7}, 0},  // equal the other way round: still the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Cleaning t({c.a, c.b});
        // Both spots are dirty before the first search, so that one search has to choose between
        // them.
        t.Dirty(0);
        t.Dirty(1);
        // 1.2 s covers the first search at 1 s but not a second one, so the choice seen is the
        // first.
        ASSERT_GE(t.SecondsUntil([&] { return t.worker()->CurSeat() != nullptr; }, 1.2f), 0);
        EXPECT_EQ(t.worker()->CurSeat(), t.spots[static_cast<std::size_t>(c.expected)]);
        EXPECT_EQ(t.worker()->Target(), &t.worker()->CurSeat()->GetTransform());
    }
}

TEST(WorkerSearch, ThePlayerTakingTheSeatFirstTurnsTheWalkingWorkerAtOnceToOtherWorkOrHome) {
    for (bool otherDirt : {true, false}) {
        SCOPED_TRACE(otherDirt);
        Cleaning t({{15, 0, 10}, {10, 0, 18}});
        t.Dirty(0);
        if (otherDirt) t.Dirty(1);
        WorkerController* w = t.worker();
        ASSERT_GE(t.SecondsUntil([&] { return w->CurSeat() == t.spots[0]; }, 1.2f), 0);
        // A third of a second at 3 m/s is about 1 m of the 5 m to the spot, so the worker is
        // certainly still walking.
        t.Frames(20);
        ASSERT_EQ(w->HumanState(), HumanState::Move) << "still on its way";
        t.spots[0]->SeatWorker(t.player);
        // A single frame is allowed: the worker must notice the taken seat while walking, not at
        // its next timed search.
        t.Frame();
        if (otherDirt) {
            EXPECT_EQ(w->CurSeat(), t.spots[1]);
            EXPECT_EQ(w->Target(), &t.spots[1]->GetTransform());
        } else {
            EXPECT_EQ(w->CurSeat(), nullptr);
            EXPECT_EQ(w->Target(), w->Home());
            ASSERT_GE(t.SecondsUntil([&] { return w->HumanState() == HumanState::Idle; }, 4), 0);
            // The agent stops within its end distance of the target, not on the exact point, so
            // that distance is part of the tolerance.
            EXPECT_LT((w->GetTransform().Position() - kHome).Magnitude(),
                      w->AI()->EndReachedDistance() + 0.05f);
        }
        EXPECT_EQ(t.spots[0]->Worker(), t.player);
    }
}

TEST(WorkerSearch, AWorkerDisplacedByThePlayerGoesIdleAndPicksOtherWorkOnItsVeryNextFrame) {
    Cleaning t({{12, 0, 10}, {10, 0, 18}});
    t.Dirty(0);
    t.Dirty(1);
    WorkerController* w = t.worker();
    // Spot 0 is 2 m from home and spot 1 is 8 m, so the cleaning that starts here is at spot 0.
    ASSERT_GE(t.SecondsUntil([&] { return w->HumanState() == HumanState::Clean; }, 4), 0);
    ASSERT_EQ(t.spots[0]->Worker(), w);
    t.spots[0]->SeatWorker(t.player);
    // No frame has run since the player was seated, so the state, the timer, the mop and the agent
    // must all be reset within that SeatWorker call.
    EXPECT_EQ(w->HumanState(), HumanState::Idle);
    // A timer at 0 makes the next frame a search, instead of leaving the worker idle for up to 2
    // s.
    EXPECT_FLOAT_EQ(w->SearchTime(), 0);
    EXPECT_FALSE(Shown(w->m_weaponController->m_cleaner)) << "the mop is put away";
    // Clean had switched the agent off; left that way, the worker would choose a new seat but
    // never walk to it.
    EXPECT_TRUE(w->AI()->IsOn() && w->AI()->CanMove());
    t.Frame();
    EXPECT_EQ(w->CurSeat(), t.spots[1]);
    EXPECT_EQ(w->HumanState(), HumanState::Move);
}

TEST(WorkerSearch, AMasseurWaitingAtAnEmptyBedMovesToTheBedThatGetsACustomerAtItsNextSearch) {
    W t;
    Facility_AI* post = t.AddPost(NPCType::Massage, kHome, 1);
    WorkerSeat* beds[] = {t.AddBed({13, 0, 10}), t.AddBed({10, 0, 14})};
    post->m_workerSeats = {beds[0], beds[1]};
    t.Begin();
    WorkerController* w = post->Worker();
    // No customer anywhere: a free bed at random, where it waits Idle.
    ASSERT_GE(t.SecondsUntil([&] { return w->CurSeat() && w->CurSeat()->Worker() == w; }, 5), 0);
    WorkerSeat* waiting = w->CurSeat();
    // The first bed is picked at random, so the test goes on from whichever bed was taken.
    WorkerSeat* other = waiting == beds[0] ? beds[1] : beds[0];
    EXPECT_EQ(w->HumanState(), HumanState::Idle);
    // The seat and its bed each hold the worker, so both are checked here and again when it
    // leaves.
    EXPECT_EQ(W::BedOf(waiting)->m_worker, w);
    t.Frames(30);
    EXPECT_EQ(w->CurSeat(), waiting) << "a free bed with nobody waiting elsewhere is kept";

    W::BedOf(other)->Lie(t.MakeCustomer({30, 0, 18}));
    // Read before the next frame, this is the time left until the search that should move the
    // worker.
    const float next = w->SearchTime();
    t.Frame();
    EXPECT_EQ(w->CurSeat(), waiting) << "not before its next search";
    const float moved = t.SecondsUntil([&] { return w->CurSeat() == other; }, 2.1f);
    ASSERT_GE(moved, 0);
    // One frame has already passed since `next` was read. With 1.4 s left then, the move is due
    // about 1.38 s from here.
    EXPECT_NEAR(moved, next - W::kFrame, 2 * W::kFrame);
    // The old bed is released when the worker chooses the other one, not when it arrives there, so
    // somebody else can take it meanwhile.
    EXPECT_EQ(waiting->Worker(), nullptr) << "it let go of its bed";
    EXPECT_EQ(W::BedOf(waiting)->m_worker, nullptr);
    // TestBed gives Massage only to a worker seated while a customer lies there; on an empty bed
    // the same arrival would give Idle.
    ASSERT_GE(t.SecondsUntil([&] { return w->HumanState() == HumanState::Massage; }, 4), 0);
    EXPECT_EQ(other->Worker(), w);
}

TEST(WorkerSpeed, SetSpeedGivesTheAgentAndAnimatorTheWalkAndOnlyACleanerItsCleaningSpeed) {
    for (NPCType role : {NPCType::Cleaner, NPCType::Cashier}) {
        SCOPED_TRACE(static_cast<int>(role));
        W t;
        Facility_AI* post = t.AddPost(role, kHome, 1);
        t.Begin();
        WorkerController* w = post->Worker();
        engine::Animator* animator = w->Animator();
        // 7 is a value no speed here has, so finding it afterwards proves that the cashier's
        // SetSpeed left the parameter alone.
        animator->SetFloat("CleanSpeed", 7);
        // The level 1 row gives a clean speed of 0.5, so 1.5 can only come from this call.
        w->SetSpeed(3, 1.5f);
        EXPECT_FLOAT_EQ(w->AI()->MaxSpeed(), 3);
        EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 3);
        EXPECT_FLOAT_EQ(w->WorkSpeed(), 1.5f);
        EXPECT_FLOAT_EQ(animator->GetFloat("CleanSpeed"), role == NPCType::Cleaner ? 1.5f : 7.0f);
    }
}

TEST(WorkerStates, WorkingStatesStopTheAgentAndOnlyCleanShowsTheMop) {
    struct Case {
        HumanState state;
        // `walks` is expected of both the agent's on switch and its permission to move, which must
        // change together.
        bool walks, mop;
    };
    // Idle follows Clean on purpose: it must hide the mop again and restart the agent that the
    // four working states before it stopped.
    const Case cases[] = {{HumanState::Move, true, false},     {HumanState::Counter, false, false},
                          {HumanState::Massage, false, false}, {HumanState::Bath, false, false},
                          {HumanState::Clean, false, true},    {HumanState::Idle, true, false},
                          {HumanState::Lie, true, false}};
    // With no seats and no frames run in the loop, nothing but SetState changes the worker.
    Cleaning t({});
    WorkerController* w = t.worker();
    // As hired: Idle sent to the animator, the tools hidden, the first search in 1 s.
    EXPECT_EQ(w->Animator()->GetInteger("State"), static_cast<int>(HumanState::Idle));
    EXPECT_FALSE(Shown(w->m_weaponController->m_cleaner) || Shown(w->m_weaponController->m_bat));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        w->SetState(c.state, false);
        EXPECT_EQ(w->Animator()->GetInteger("State"), static_cast<int>(c.state));
        EXPECT_EQ(w->AI()->IsOn(), c.walks);
        EXPECT_EQ(w->AI()->CanMove(), c.walks);
        EXPECT_EQ(Shown(w->m_weaponController->m_cleaner), c.mop);
        EXPECT_FALSE(Shown(w->m_weaponController->m_bat));
    }
}

TEST(WorkerStates, AWorkingCashierDoesNotReactToItsSearchTimer) {
    W t;
    Facility_AI* post = t.AddPost(NPCType::Cashier, kHome, 1);
    WorkerSeat* seat = t.AddCounterSeat({10, 0, 13});
    post->m_workerSeats = {seat};
    t.Begin();
    WorkerController* w = post->Worker();
    ASSERT_GE(t.SecondsUntil([&] { return w->HumanState() == HumanState::Counter; }, 4), 0);
    EXPECT_EQ(seat->Worker(), w);
    EXPECT_EQ(w->GetTransform().Position(), seat->GetTransform().Position()) << "snapped to its place";
    // A timer already past zero would start a search in the first frame if a working worker looked
    // at it.
    w->SetSearchTime(-1);
    t.Frames(5 * 60);
    // Still exactly -1 after 5 s: the timer was neither counted down nor set back by a search.
    EXPECT_FLOAT_EQ(w->SearchTime(), -1);
    EXPECT_EQ(w->HumanState(), HumanState::Counter);
    EXPECT_EQ(seat->Worker(), w);
    // The counter counts each LeaveWorker, so 0 also rules out a worker that left and sat down
    // again between the checks.
    EXPECT_EQ(static_cast<TestCounter*>(seat->m_target)->leaves, 0);
}

TEST(WorkerCleaning, ACleanerWorksASpotOffInCleanTimeDividedByItsWorkSpeed) {
    for (float speed : {2.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(speed);
        Cleaning t({{12, 0, 10}});
        t.vars->CleanTime = 2;
        // Set after Begin, so that it replaces the 0.5 of the level 1 row. With a CleanTime of 2
        // s, the speeds 2, 0.5 and 1 should take 1, 4 and 2 s.
        t.worker()->SetSpeed(3, speed);
        t.Dirty(0);
        ASSERT_GE(t.SecondsUntil([&] { return t.worker()->HumanState() == HumanState::Clean; }, 4), 0);
        // The spot hides its own object once the dirt is gone, which marks the end of the work.
        // The 6 s limit stays above the slowest case's 4 s.
        const float took = t.SecondsUntil([&] { return !t.spots[0]->GetGameObject().ActiveSelf(); }, 6);
        ASSERT_GE(took, 0);
        EXPECT_NEAR(took, 2 / speed, 2 * W::kFrame);
        EXPECT_EQ(t.worker()->HumanState(), HumanState::Idle);
        // Finishing leads to a new search in the next frame; with no dirt left, that search sends
        // the worker home.
        t.Frame();
        EXPECT_EQ(t.worker()->Target(), t.worker()->Home()) << "nothing left: home";
    }
}

TEST(WorkerSeatColliders, OnlyThePlayersColliderRegistersAndUnregistersAtASeat) {
    Cleaning t({{12, 0, 10}});
    // The worker template has no collider, so one is added to hand to the seat's callbacks.
    auto* body = t.worker()->GetGameObject().AddComponent<engine::CapsuleCollider>();
    body->SetTrigger(true);
    WorkerSeat* seat = t.AddCounterSeat({20, 0, 10});
    auto* playerBody = t.player->GetGameObject().GetComponent<engine::Collider>();
    seat->OnTriggerEnter(*body);
    EXPECT_EQ(seat->RegisteredPlayer(), nullptr);
    seat->OnTriggerEnter(*playerBody);
    ASSERT_EQ(seat->RegisteredPlayer(), t.player);
    // The order matters: the worker leaves while the player is registered, which would clear the
    // player if the seat ignored whose collider it was.
    seat->OnTriggerExit(*body);
    EXPECT_EQ(seat->RegisteredPlayer(), t.player) << "the worker walking out leaves the player registered";
    seat->OnTriggerExit(*playerBody);
    EXPECT_EQ(seat->RegisteredPlayer(), nullptr);
}

TEST(WorkerEvents, MassageAndScrubHitsShowTheirEffectsAtTheToolsPoints) {
    struct Case {
        const char* event;
        EffectType type;
        bool bat;
    };
    const Case cases[] = {{"MassageHit", EffectType::MassageHit, true},
                          {"BathHit", EffectType::BathHit, false},
                          {"DoorOpen", EffectType::None, false}};
    // The two hits must each add one effect of their own kind, while DoorOpen, an event without an
    // effect, must add none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        W t;
        Facility_AI* post = t.AddPost(NPCType::Massage, kHome, 1);
        t.Begin();
        WorkerController* w = post->Worker();
        const std::size_t before = t.manager->UseList().size();
        // The receiver sits on the model beside the animator, not on the worker's root, so it is
        // reached through the animator's object.
        w->Animator()->GetGameObject().GetComponent<AnimationReceiver>()->Receive(c.event);
        if (c.type == EffectType::None) {
            EXPECT_EQ(t.manager->UseList().size(), before);
            continue;
        }
        ASSERT_EQ(t.manager->UseList().size(), before + 1);
        // The newest effect is the last in the list, and the size check above makes sure there is
        // one.
        const Effect* hit = t.manager->UseList().back();
        EXPECT_EQ(hit->EffectType(), c.type);
        EXPECT_TRUE(hit->GetGameObject().ActiveSelf());
        // The template puts the bat's point at x 0.3 and the towel's at -0.3, so an effect at the
        // wrong tool is 0.6 m off and fails.
        const engine::Transform* point = c.bat ? w->m_weaponController->m_batEffectTransform
                                               : w->m_weaponController->m_towelEffectTransform;
        EXPECT_LT((hit->GetTransform().Position() - point->Position()).Magnitude(), 1e-4f);
    }
}

TEST(MassageWorker, NeverCountsDownSearchesOrWalksByItselfButSeatsStillUseIt) {
    Cleaning t({{12, 0, 10}}, true);
    WorkerController* w = t.worker();
    // Makes sure the template really gave this kind; a plain WorkerController would walk to the
    // dirt and fail the checks below for another reason.
    ASSERT_NE(dynamic_cast<MassageWorkerController*>(w), nullptr);
    t.Dirty(0);
    t.Frames(5 * 60);
    EXPECT_TRUE(t.AtHome());
    EXPECT_EQ(w->CurSeat(), nullptr);
    // The timer still has its starting value after 5 s, so it was never counted down, let alone
    // used for a search.
    EXPECT_FLOAT_EQ(w->SearchTime(), WorkerController::kFirstSearchTime);
    EXPECT_EQ(w->HumanState(), HumanState::Idle);
    // Seated by hand, as it never comes by itself. From here the seat drives the worker's state
    // and the cleaning as for other workers.
    t.spots[0]->SeatWorker(w);
    EXPECT_EQ(w->HumanState(), HumanState::Clean);
    // The result is not kept; the next line tells whether the spot was finished or the 6 s ran
    // out.
    t.SecondsUntil([&] { return !t.spots[0]->GetGameObject().ActiveSelf(); }, 6);
    EXPECT_FALSE(t.spots[0]->GetGameObject().ActiveSelf()) << "cleaned at its work speed";
    t.Frames(3 * 60);
    EXPECT_EQ(w->HumanState(), HumanState::Idle);
    // It stays where it cleaned, 2 m from home, where a plain cleaner would have turned back in
    // its next frame.
    EXPECT_LT((w->GetTransform().Position() - t.spots[0]->GetTransform().Position()).Magnitude(), 0.05f);
}
