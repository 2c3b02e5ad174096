// The work that waits for the player, for the markers at the screen's edge: each kind appears with its
// cause and goes when somebody takes it up or its cause ends; a hired worker's seats show none.

#include <gtest/gtest.h>

#include <vector>

#include "CounterTestScene.h"
#include "WorkerTestScene.h"
#include "engine/physics/Collider.h"
#include "game/presentation/WaitingWork.h"

using Kind = WaitingWork::Kind;

namespace {

/// The kinds waiting now, in seat order.
std::vector<Kind> Kinds(WaitingWork& work, const engine::Scene& scene) {
    // Each call runs Update afresh, so a test can change the scene and ask again without running a
    // frame. Spots() afterwards gives the places found by that same call.
    std::vector<Kind> kinds;
    for (const WaitingWork::Spot& s : work.Update(scene))
        kinds.push_back(s.kind);
    return kinds;
}

// The seat tells who enters by the collider handed to it, so the tests pass this one straight to
// its trigger callbacks. The player must have a Collider, as the result of the lookup is
// dereferenced unchecked.
engine::Collider& PlayerCollider(PlayerTestScene& t) {
    return *t.player->GetGameObject().GetComponent<engine::Collider>();
}

const std::vector<Kind> kNone;

} // namespace

TEST(WaitingWork, TheCounterWaitsWithACustomerAtItsHeadAndNobodyServing) {
    CounterTestScene t({.counterTime = 100});
    engine::GameObject* spot = t.scene.CreateObject("ServeSpot");
    spot->GetTransform().SetPosition({0, 0, -12});
    auto* seat = spot->AddComponent<WorkerSeat>();
    seat->m_target = t.counter;
    t.Start();
    WaitingWork work;
    EXPECT_EQ(Kinds(work, t.scene), kNone) << "nobody at the head";

    CustomerController* a = t.Customer("A");
    t.Arrive(a, t.Head());
    ASSERT_EQ(t.Head()->WaitingHuman(), a);
    // ASSERT rather than EXPECT, because the next line indexes the first spot and an empty list
    // must end the test here.
    ASSERT_EQ(Kinds(work, t.scene), std::vector<Kind>{Kind::Counter});
    EXPECT_FLOAT_EQ(work.Spots()[0].position.z, -12) << "marked at the serving spot";

    // Registration alone is tested: no frame runs, so the dwell cannot seat the player, yet the
    // marker must already go.
    seat->OnTriggerEnter(PlayerCollider(t));
    EXPECT_EQ(Kinds(work, t.scene), kNone) << "the player is stepping onto the spot";
    seat->OnTriggerExit(PlayerCollider(t));
    EXPECT_EQ(Kinds(work, t.scene), std::vector<Kind>{Kind::Counter});
    seat->SeatWorker(t.player);
    EXPECT_EQ(Kinds(work, t.scene), kNone) << "served";
    // The customer is still at the head, so an emptied seat brings the marker back.
    seat->LeaveWorker();
    EXPECT_EQ(Kinds(work, t.scene), std::vector<Kind>{Kind::Counter});
    spot->SetActive(false);
    EXPECT_EQ(Kinds(work, t.scene), kNone) << "a hidden spot takes nobody";
}

TEST(WaitingWork, ABedWaitsWithACustomerLyingThereUntilSomebodyServesOrTheRoomHasItsWorker) {
    struct Case {
        const char* name;
        int postLv; // -1: no post serves the bed; 0: a post not bought yet
        bool shown;
    };
    for (const Case c :
         {Case{"no post", -1, true}, Case{"a post not bought", 0, true}, Case{"a masseur hired", 1, false}}) {
        SCOPED_TRACE(c.name);
        WorkerTestScene t;
        WorkerSeat* bed = t.AddBed({30, 0, 10});
        // The post must exist before Begin, which builds the tables and the save from the rows and
        // levels that AddPost collected.
        if (c.postLv >= 0) t.AddPost(NPCType::Massage, {10, 0, 10}, c.postLv)->m_workerSeats = {bed};
        t.Begin();
        WaitingWork work;
        EXPECT_EQ(Kinds(work, t.scene), kNone) << "an empty bed";
        WorkerTestScene::Lie(bed, t.MakeCustomer({30, 0, 12}));
        // At level 1 the marker must be missing although the test seats nobody: having the post's
        // worker hired is enough. At level 0 the post names the bed too, but the bed still waits
        // for the player.
        const std::vector<Kind> expected = c.shown ? std::vector<Kind>{Kind::Bed} : kNone;
        EXPECT_EQ(Kinds(work, t.scene), expected);
        // The remaining steps watch a marker go and come back, which the hired case never shows.
        if (!c.shown) continue;
        bed->SeatWorker(t.player);
        EXPECT_EQ(Kinds(work, t.scene), kNone) << "the player treats the customer";
        bed->LeaveWorker();
        EXPECT_EQ(Kinds(work, t.scene), expected);
        WorkerTestScene::BedOf(bed)->SetWaitingHuman(nullptr);
        EXPECT_EQ(Kinds(work, t.scene), kNone) << "the customer got up";
    }
}

TEST(WaitingWork, DirtWaitsWhileItsSpotIsShownAndNobodyIsAtIt) {
    WorkerTestScene t;
    CleanInteraction* spot = t.AddSpot({5, 0, 5});
    t.Begin();
    WaitingWork work;
    EXPECT_EQ(Kinds(work, t.scene), kNone) << "clean";
    spot->SetActiveDirty(true, false);
    ASSERT_EQ(Kinds(work, t.scene), std::vector<Kind>{Kind::Dirt});
    EXPECT_FLOAT_EQ(work.Spots()[0].position.x, 5);
    // Seating without running frames leaves the dirt as it was, so the marker can return when the
    // seat is left.
    spot->SeatWorker(t.player);
    EXPECT_EQ(Kinds(work, t.scene), kNone) << "being cleaned";
    spot->LeaveWorker();
    EXPECT_EQ(Kinds(work, t.scene), std::vector<Kind>{Kind::Dirt});
    spot->SetActiveDirty(false, false);
    EXPECT_EQ(Kinds(work, t.scene), kNone) << "cleaned";
}
