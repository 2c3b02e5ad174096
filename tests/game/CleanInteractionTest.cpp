// Cleaning spots: set-up, getting dirty, the player's and another worker's cleaning with the ring
// gauge, progress kept across workers, the facility's and a station's callbacks.

#include <gtest/gtest.h>

#include "SeatTestScene.h"
#include "game/queues/CleanFacilityObject.h"
#include "game/stage/Facility.h"

using engine::Vector3;

namespace {

// Where the tests walk the player to reach the fixture's spot.
constexpr Vector3 kSpotAt{-10, 0, 0};

/// The fixture's spot made dirty, its callback counting into `cleaned`.
struct DirtySpot : SeatTestScene {
    int cleaned = 0;
    DirtySpot() {
        // Initialize has to come first: set-up leaves a spot clean and hidden, so it would undo
        // the dirt if it ran second. The callback captures `this`, so a DirtySpot must stay where
        // it was built and not be copied.
        spot->Initialize([this] { ++cleaned; });
        spot->SetActiveDirty(true, false);
    }
    bool Shown() const { return spot->GetGameObject().ActiveSelf(); }
};

} // namespace

TEST(CleanInteraction, SetUpLeavesEverySpotCleanAndHiddenWithTheSparkleUntouchedAndNoCallbackRun) {
    SeatTestScene t;
    auto* second = t.Volume("CleanSpot2", {-10, 0, 10})->AddComponent<CleanInteraction>();
    auto* dirt2 = t.scene.CreateObject("Dirt2")->AddComponent<DirtyObject>();
    engine::GameObject* sparkle2 = t.scene.CreateObject("Sparkle2");
    // One sparkle starts hidden and the fixture's starts shown. Together the two checks after
    // set-up catch code that switches sparkles on as well as code that switches them off.
    sparkle2->SetActive(false);
    dirt2->m_dirtySet = {{t.scene.CreateObject("Puddle2")}, {t.scene.CreateObject("Shine2")}, {sparkle2}};
    second->m_target = dirt2;
    // Hidden beforehand, so that finding it shown after set-up proves that set-up showed it.
    t.cleanLook->SetActive(false);
    auto* facility = t.scene.CreateObject("Pool")->AddComponent<Facility>();
    facility->m_cleanInteractions = {t.spot, second};
    // The flag is raised before set-up as a probe: a clean callback run during Initialize would
    // lower it, as the last cleaned spot does at the end of this test.
    facility->SetDirty(true);

    facility->Initialize();
    EXPECT_TRUE(facility->Dirty()) << "no clean callback ran";
    for (CleanInteraction* s : {t.spot, second}) {
        EXPECT_FALSE(s->GetGameObject().ActiveSelf());
        EXPECT_FALSE(s->Enabled());
        EXPECT_FALSE(s->Active());
        // The cast holds because both spots were given a DirtyObject as their target.
        EXPECT_FALSE(static_cast<DirtyObject*>(s->m_target)->Dirty());
    }
    EXPECT_FALSE(t.dirtLook->ActiveSelf());
    EXPECT_TRUE(t.cleanLook->ActiveSelf());
    EXPECT_TRUE(t.sparkle->ActiveSelf()) << "left as the scene has it";
    EXPECT_FALSE(sparkle2->ActiveSelf()) << "left as the scene has it";
    EXPECT_FLOAT_EQ(t.Arc(), 360);

    // Both get dirty; the first cleaned leaves the facility dirty, the last makes it clean.
    for (CleanInteraction* s : {t.spot, second})
        s->SetActiveDirty(true, false);
    t.spot->SeatWorker(t.other);
    // Two seconds of work are about 120 frames, so the limit of 200 leaves room and still ends the
    // test if the spot is never cleaned.
    ASSERT_GT(t.FramesUntil([&] { return !t.spot->GetGameObject().ActiveSelf(); }, 200), 0);
    EXPECT_TRUE(facility->Dirty()) << "the second spot is still shown";
    second->SeatWorker(t.other);
    ASSERT_GT(t.FramesUntil([&] { return !second->GetGameObject().ActiveSelf(); }, 200), 0);
    EXPECT_FALSE(facility->Dirty());
}

TEST(CleanInteraction, GettingDirtyShowsTheSpotWithAFullRingAndHidesTheSparkle) {
    DirtySpot t;
    EXPECT_TRUE(t.Shown());
    EXPECT_TRUE(t.spot->Enabled());
    EXPECT_TRUE(t.spot->Active());
    EXPECT_TRUE(t.dirt->Dirty());
    EXPECT_TRUE(t.dirtLook->ActiveSelf());
    EXPECT_FALSE(t.cleanLook->ActiveSelf());
    EXPECT_FALSE(t.sparkle->ActiveSelf());
    EXPECT_FLOAT_EQ(t.Arc(), 360);
    EXPECT_EQ(t.cleaned, 0);
    EXPECT_TRUE(t.spot->IsWaitingHuman());
    // The spot is still dirty and shown here, so the missing target alone must make Active()
    // false.
    t.spot->m_target = nullptr;
    EXPECT_FALSE(t.spot->Active()) << "no target";
}

TEST(CleanInteraction, WithCleanTime2ThePlayerCleansInJustOverTwoSecondsOfSeatedWork) {
    DirtySpot t;
    t.vars->CleanTime = 2;
    t.PlayerTo(kSpotAt);
    // The player is not seated on arrival but after a dwell; 40 frames have to cover it.
    ASSERT_GT(t.FramesUntil([&] { return t.spot->Worker() == t.player; }, 40), 0);
    EXPECT_EQ(t.player->HumanState(), ::HumanState::Clean);
    // Seating moves the player's body onto the spot's standing point and turns it, wherever inside
    // the spot it had stopped.
    EXPECT_NEAR((t.Body().Position() - t.spot->m_npcTransform->Position()).Magnitude(), 0, 1e-4f);
    EXPECT_NEAR(t.Body().EulerAngles().y, 270, 1e-2f);
    // The seating frame already works.
    EXPECT_NEAR(t.spot->CurTime(), 1.0f / 60.0f, 1e-5f);
    // Starts at 1 because the frame that seated the player has already been worked.
    int frames = 1;
    while (t.Shown() && frames < 200) {
        // A full ring of 360 degrees over 2 s is 180 degrees a second: after 0.5 s of work 270
        // degrees are left.
        EXPECT_NEAR(t.Arc(), 360 - t.spot->CurTime() * 180, 1e-3f);
        t.Frame();
        ++frames;
    }
    // 2 s at 60 frames a second are 120 frames. Adding 1/60 as a float may end just below 2, which
    // costs one frame more.
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 121);
    EXPECT_EQ(t.cleaned, 1);
    EXPECT_FALSE(t.spot->Enabled());
    EXPECT_FALSE(t.dirt->Dirty());
    EXPECT_EQ(t.dirt->Worker(), nullptr);
    EXPECT_TRUE(t.spot->IsEmpty());
    EXPECT_FALSE(t.dirtLook->ActiveSelf());
    EXPECT_TRUE(t.cleanLook->ActiveSelf());
    EXPECT_TRUE(t.sparkle->ActiveSelf());
    EXPECT_EQ(t.player->HumanState(), ::HumanState::Idle);
    EXPECT_EQ(t.spot->RegisteredPlayer(), nullptr);
    EXPECT_FALSE(t.GaugeShown());
    // The work done is cleared and the ring refilled at the end, so the next dirt starts from
    // nothing done.
    EXPECT_EQ(t.spot->CurTime(), 0);
    EXPECT_FLOAT_EQ(t.Arc(), 360);
}

TEST(CleanInteraction, HalfTheWorkStaysDoneWhenThePlayerWalksOffAndTheNextWorkerFinishesTheRest) {
    DirtySpot t;
    t.PlayerTo(kSpotAt);
    ASSERT_GT(t.FramesUntil([&] { return t.spot->Worker() == t.player; }, 40), 0);
    // With the seating frame these make 60 frames, or 1 s of the 2, which leaves half the ring.
    t.Frames(59);
    EXPECT_NEAR(t.spot->CurTime(), 1.0f, 1e-4f);
    EXPECT_NEAR(t.Arc(), 180, 1e-2f);
    t.HoldStick();
    // One frame with the stick pushed is enough to free the seat, before the player has left the
    // spot.
    t.Frame();
    EXPECT_TRUE(t.spot->IsEmpty());
    t.ReleaseStick();
    // Moving away ends the registration too; the work done belongs to the spot and must outlive
    // both.
    t.PlayerTo({0, 0, 0});
    t.Frames(30);
    EXPECT_EQ(t.spot->RegisteredPlayer(), nullptr);
    EXPECT_NEAR(t.spot->CurTime(), 1.0f, 1e-4f) << "kept";
    EXPECT_NEAR(t.Arc(), 180, 1e-2f);
    EXPECT_TRUE(t.Shown());

    // Any other seated worker works at speed 1.
    t.spot->SeatWorker(t.other);
    EXPECT_EQ(t.other->HumanState(), ::HumanState::Clean);
    const int frames = t.FramesUntil([&] { return !t.Shown(); }, 200);
    // The remaining second is 60 frames, plus one for rounding. Had the progress been lost, it
    // would take about 120.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);
    EXPECT_EQ(t.other->HumanState(), ::HumanState::Idle);
    EXPECT_EQ(t.cleaned, 1);
}

TEST(CleanInteraction, TheRingShowsTheDegreesStillToClean) {
    // The expected arc is 360 * (1 - frames / 60 / cleanTime). For 4 s and 60 frames, a quarter of
    // the work is done and 270 degrees are left.
    struct Case {
        float cleanTime;
        int frames;
        float arc;
    } cases[] = {{2, 30, 270}, {2, 90, 90}, {4, 60, 270}, {1, 45, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cleanTime << " s, " << c.frames << " frames");
        DirtySpot t;
        t.vars->CleanTime = c.cleanTime;
        // Dirtied again once the cleaning time is changed, so that each case begins with a full
        // ring under its own time.
        t.spot->SetActiveDirty(true, false);
        EXPECT_FLOAT_EQ(t.Arc(), 360);
        t.spot->SeatWorker(t.other);
        t.Frames(c.frames);
        EXPECT_NEAR(t.Arc(), c.arc, 0.05f);
    }
}

TEST(CleanInteraction, TwoSpotsWithOneRingMaterialEachShowTheirOwnProgress) {
    DirtySpot t;
    t.ring->SetFloat("_Arc2", 360); // as the shipped ring material has it
    auto* second = t.Volume("CleanSpot2", {-10, 0, 10})->AddComponent<CleanInteraction>();
    second->m_target = t.scene.CreateObject("Dirt2")->AddComponent<DirtyObject>();
    auto* ring2 =
        t.scene.CreateObject("Ring2", &second->GetTransform())->AddComponent<engine::SpriteRenderer>();
    ring2->SetMaterial(0, t.ring); // the one material of every ring
    second->m_gauge = ring2;
    // An empty callback: finishing this spot would not count into the fixture's `cleaned`.
    second->Initialize([] {});
    second->SetActiveDirty(true, false);
    t.spot->SeatWorker(t.other);
    t.Frames(60); // one of the two seconds: half the first ring cleaned, the second untouched
    EXPECT_NEAR(t.Arc(), 180, 0.05f);
    EXPECT_FLOAT_EQ(SeatTestScene::ArcOf(*second), 360);
    EXPECT_FLOAT_EQ(t.ring->GetFloat("_Arc2"), 360) << "the shared material is left alone";
    // The worker has to leave the first spot before the same one is seated at the second.
    t.spot->LeaveWorker();
    second->SeatWorker(t.other);
    t.Frames(90);
    EXPECT_NEAR(t.Arc(), 180, 0.05f) << "kept while nobody works it";
    // 90 frames are 1.5 s of the 2, so 270 degrees are cleaned and 90 are left.
    EXPECT_NEAR(SeatTestScene::ArcOf(*second), 90, 0.05f);
}

TEST(CleanInteraction, APlayerStandingInASpotCleanedByAnotherIsLetGoAndTakesItWhenItIsDirtyAgain) {
    DirtySpot t;
    t.spot->SeatWorker(t.other);
    t.Frames(108); // 1.8 s of the 2
    t.PlayerTo(kSpotAt + Vector3{-0.5f, 0, 0});
    // 12 frames of work remain, so the other worker finishes within the 20 allowed while the
    // player stands there unseated.
    ASSERT_GT(t.FramesUntil([&] { return !t.Shown(); }, 20), 0);
    EXPECT_EQ(t.spot->Worker(), nullptr);
    EXPECT_EQ(t.spot->RegisteredPlayer(), nullptr);
    EXPECT_FALSE(t.GaugeShown());
    EXPECT_EQ(t.cleaned, 1);
    // Standing on in a hidden spot for a second must not register the player again.
    t.Frames(60);
    EXPECT_EQ(t.spot->RegisteredPlayer(), nullptr);

    // Dirty again around the standing player: it enters afresh and is seated after its dwell.
    t.spot->SetActiveDirty(true, false);
    ASSERT_GT(t.FramesUntil([&] { return t.spot->Worker() == t.player; }, 40), 0);
}

TEST(CleanFacilityObject, SetUpIsCleanAndTheCleanedStationIsHandedToItsRoom) {
    SeatTestScene t;
    auto* station = t.scene.CreateObject("Locker")->AddComponent<CleanFacilityObject>();
    station->m_cleanInteraction = t.spot;
    std::vector<CleanFacilityObject*> handed;
    // The callback receives the station itself, not its spot, so the room can tell which of its
    // stations was cleaned.
    station->Initialize([&](CleanFacilityObject& s) { handed.push_back(&s); });
    EXPECT_FALSE(t.spot->GetGameObject().ActiveSelf());
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(station->CleanInteraction(), t.spot);

    t.spot->SetActiveDirty(true, false);
    t.spot->SeatWorker(t.other);
    ASSERT_GT(t.FramesUntil([&] { return !t.spot->GetGameObject().ActiveSelf(); }, 200), 0);
    // Comparing the whole list checks both that the right station was handed over and that it
    // happened exactly once.
    EXPECT_EQ(handed, std::vector<CleanFacilityObject*>{station});
}
