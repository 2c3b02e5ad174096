// The work seat: the player's dwell with its gauge, seating and unseating, who may register, and the
// served object told by its kind.

#include <gtest/gtest.h>

#include "SeatTestScene.h"
#include "engine/core/FifoPool.h"
#include "game/people/CustomerController.h"
#include "game/queues/WorkerLine.h"

using engine::Vector3;

namespace {

constexpr Vector3 kSeatAt{10, 0, 0};

} // namespace

TEST(WorkerSeat, StandingStillSeatsThePlayerJustAfterInteractionTimeWhileTheGaugeFills) {
    SeatTestScene t;
    t.PlayerTo(kSeatAt + Vector3{0.3f, 0, 0.2f});
    t.Frame(); // enters and stands its first frame
    ASSERT_EQ(t.seat->RegisteredPlayer(), t.player);
    EXPECT_TRUE(t.GaugeShown());
    float last = 0;
    for (int i = 2; i <= 29; ++i) {
        t.Frame();
        EXPECT_GT(t.GaugeFill(), last) << "frame " << i;
        last = t.GaugeFill();
    }
    EXPECT_NEAR(last, 29.0f / 30.0f, 1e-4f);
    EXPECT_TRUE(t.seat->IsEmpty()) << "0.483 s of 0.5 s";
    EXPECT_EQ(t.counter->seats, 0);
    t.Frames(2);
    EXPECT_EQ(t.seat->Worker(), t.player);
    EXPECT_EQ(t.counter->seats, 1);
    EXPECT_EQ(t.counter->worker, t.player);
    EXPECT_FALSE(t.GaugeShown());
    // Put on the seat's own place, facing its way.
    EXPECT_NEAR((t.Body().Position() - kSeatAt).Magnitude(), 0, 1e-4f);
    // Standing on: nothing more happens.
    t.Frames(30);
    EXPECT_EQ(t.counter->seats, 1);
    EXPECT_EQ(t.counter->leaves, 0);
}

TEST(WorkerSeat, StandingTimesAddUpAcrossAMoveInsideTheVolume) {
    SeatTestScene t;
    t.PlayerTo(kSeatAt);
    t.Frames(15);
    EXPECT_NEAR(t.seat->CurWorkerTime(), 0.25f, 1e-4f);
    t.HoldStick();
    t.Frames(10);
    EXPECT_EQ(t.player->HumanState(), ::HumanState::Move);
    EXPECT_NEAR(t.seat->CurWorkerTime(), 0.25f, 1e-4f) << "moving pauses, keeps";
    EXPECT_FALSE(t.GaugeShown());
    t.ReleaseStick();
    t.Frames(14);
    EXPECT_TRUE(t.seat->IsEmpty()) << "0.483 s of standing";
    EXPECT_TRUE(t.GaugeShown());
    t.Frames(2);
    EXPECT_EQ(t.seat->Worker(), t.player);
}

TEST(WorkerSeat, MovingWhileSeatedUnseatsAtOnceAndTheDwellStartsAgain) {
    SeatTestScene t;
    t.PlayerTo(kSeatAt);
    t.Frames(31);
    ASSERT_EQ(t.seat->Worker(), t.player);
    t.HoldStick();
    t.Frame();
    EXPECT_TRUE(t.seat->IsEmpty());
    EXPECT_EQ(t.counter->leaves, 1);
    EXPECT_EQ(t.counter->worker, nullptr);
    EXPECT_EQ(t.seat->CurWorkerTime(), 0);
    EXPECT_EQ(t.seat->RegisteredPlayer(), t.player) << "still inside";
    t.Frames(5);
    EXPECT_EQ(t.counter->leaves, 1);
    t.ReleaseStick();
    t.Frames(29);
    EXPECT_TRUE(t.seat->IsEmpty());
    t.Frames(2);
    EXPECT_EQ(t.seat->Worker(), t.player);
    EXPECT_EQ(t.counter->seats, 2);
}

TEST(WorkerSeat, AnotherCollidersEnterAndLeaveChangeNothing) {
    SeatTestScene t;
    // Alone, the other character registers nothing.
    t.OtherTo(kSeatAt);
    t.Frames(40);
    EXPECT_EQ(t.seat->RegisteredPlayer(), nullptr);
    EXPECT_FALSE(t.GaugeShown());
    EXPECT_TRUE(t.seat->IsEmpty());
    // The player comes in; the other one leaving and coming back neither unregisters it nor restarts
    // its dwell.
    t.PlayerTo(kSeatAt);
    t.Frames(10);
    t.OtherTo({50, 0, 50});
    t.Frames(5);
    ASSERT_EQ(t.seat->RegisteredPlayer(), t.player);
    t.OtherTo(kSeatAt);
    t.Frame();
    EXPECT_NEAR(t.seat->CurWorkerTime(), 16.0f / 60.0f, 1e-4f);
    t.Frames(15);
    EXPECT_EQ(t.seat->Worker(), t.player);
    // The player's own leave unregisters it.
    t.HoldStick();
    t.Frame();
    t.ReleaseStick();
    t.PlayerTo({0, 0, 0});
    t.Frame();
    EXPECT_EQ(t.seat->RegisteredPlayer(), nullptr);
    EXPECT_EQ(t.seat->CurWorkerTime(), 0);
    EXPECT_FALSE(t.GaugeShown());
}

TEST(WorkerSeat, ASeatHiddenMidDwellForgetsThePlayerAndTakesItAgainWhenShown) {
    SeatTestScene t;
    t.PlayerTo(kSeatAt);
    t.Frames(10);
    ASSERT_TRUE(t.GaugeShown());
    t.seat->GetGameObject().SetActive(false);
    EXPECT_EQ(t.seat->RegisteredPlayer(), nullptr);
    EXPECT_FALSE(t.GaugeShown());
    t.Frames(60);
    EXPECT_TRUE(t.seat->IsEmpty());
    EXPECT_EQ(t.seat->RegisteredPlayer(), nullptr);
    // Shown again around the standing player: it enters afresh.
    t.seat->GetGameObject().SetActive(true);
    t.Frame();
    EXPECT_EQ(t.seat->RegisteredPlayer(), t.player);
    t.Frames(30);
    EXPECT_EQ(t.seat->Worker(), t.player);
}

TEST(WorkerSeat, ThePlayerTakesOverASeatHeldByAnotherWorker) {
    SeatTestScene t;
    t.seat->SeatWorker(t.other);
    EXPECT_EQ(t.counter->worker, t.other);
    EXPECT_NEAR((t.other->GetTransform().Position() - kSeatAt).Magnitude(), 0, 1e-4f);
    t.PlayerTo(kSeatAt + Vector3{0.5f, 0, 0});
    t.Frames(31);
    EXPECT_EQ(t.seat->Worker(), t.player);
    EXPECT_EQ(t.counter->seats, 2);
    EXPECT_EQ(t.counter->leaves, 1);
    EXPECT_EQ(t.counter->worker, t.player);
}

TEST(WorkerSeat, TheTargetIsToldByItsKind) {
    SeatTestScene t;
    // A bed slot: the line holds the worker; it needs one only while a customer lies there.
    auto* bed = t.scene.CreateObject("Bed")->AddComponent<WorkerLine>();
    auto* bedSeat = t.Volume("BedSeat", {0, 0, 20})->AddComponent<WorkerSeat>();
    bedSeat->m_target = bed;
    bedSeat->SeatWorker(t.other);
    EXPECT_EQ(bed->m_worker, t.other);
    EXPECT_FALSE(bedSeat->IsWaitingHuman());
    engine::FifoPool<CustomerController> pool;
    auto* customer = t.scene.CreateObject("Customer")->AddComponent<CustomerController>();
    customer->SetHandle(pool.Adopt(*customer));
    bed->SetWaitingHuman(customer);
    EXPECT_TRUE(bedSeat->IsWaitingHuman());
    bed->SetWaitingHuman(nullptr);
    bedSeat->LeaveWorker();
    EXPECT_EQ(bed->m_worker, nullptr);

    // A dirty spot: the worker takes Clean and back Idle; needs one while dirty.
    auto* patchSeat = t.Volume("PatchSeat", {0, 0, -20})->AddComponent<WorkerSeat>();
    patchSeat->m_target = t.dirt;
    EXPECT_FALSE(patchSeat->IsWaitingHuman());
    t.dirt->ActiveDirty(true, false);
    EXPECT_TRUE(patchSeat->IsWaitingHuman());
    patchSeat->SeatWorker(t.other);
    EXPECT_EQ(t.dirt->Worker(), t.other);
    EXPECT_EQ(t.other->HumanState(), ::HumanState::Clean);
    EXPECT_TRUE(t.dirt->Working());
    patchSeat->LeaveWorker();
    EXPECT_EQ(t.dirt->Worker(), nullptr);
    EXPECT_EQ(t.other->HumanState(), ::HumanState::Idle);

    // The counter: told both ways, always wants a worker.
    t.seat->SeatWorker(t.other);
    t.seat->LeaveWorker();
    EXPECT_EQ(t.counter->seats, 1);
    EXPECT_EQ(t.counter->leaves, 1);
    EXPECT_TRUE(t.seat->IsWaitingHuman());
    EXPECT_TRUE(t.seat->IsEmpty());

    t.seat->m_target = nullptr;
    EXPECT_FALSE(t.seat->IsWaitingHuman());
}
