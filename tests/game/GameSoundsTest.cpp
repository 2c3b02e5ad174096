// Where the game asks for its sounds and rumbles: a bundle reaching the player, each payment into a
// zone, the level bought, the player's level-up, a locker door and the running showers.

#include <gtest/gtest.h>

#include <algorithm>

#include "FeedbackRecorder.h"
#include "ShowerTestScene.h"
#include "engine/animation/Animation.h"
#include "game/money/SpreadFlyObject.h"

using engine::SoundId;

// Price 100 is paid in steps while the player stands in the zone. Experience 5 stays short of the
// 10 needed for level 1 and 10 just reaches it, so only the second case adds the level-up sound
// and the strong rumble.
TEST(GameSounds, AStagedPurchaseTicksEachPaymentThenSoundsThePurchaseOnceWithALightRumble) {
    struct Case {
        int experience; // the player needs 10 for level 1
        int levelUps;
    } cases[] = {{5, 0}, {10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.experience);
        StageTestScene t;
        t.Tables({StageTestScene::Row(1000, 1, 100, c.experience)}, {StageTestScene::Gate(1000, 1)},
                 {{0, 0}, {1, 10}});
        Facility* f = t.AddFacility(1000, 1);
        t.Start(1000);
        FeedbackRecorder heard;
        t.StandIn(t.ZoneOf(f, 1));
        int payments = 0;
        for (int i = 0; i < 200 && f->FacilityLv() == 0; ++i) {
            // Cleared before every frame, so the counts below belong to this frame alone and can
            // be matched with the money that left in it.
            heard.Clear();
            const int before = t.data->Money();
            t.Frame();
            const bool paid = t.data->Money() != before;
            payments += paid;
            EXPECT_EQ(heard.Count(SoundId::PaymentStep), paid ? 1 : 0) << "frame " << i;
            // The buying frame is left out here. The loop ends without another Clear, so that
            // frame's sounds and rumbles are still in the recorder for the checks after it.
            if (f->FacilityLv() == 0) {
                EXPECT_EQ(heard.Count(SoundId::Purchase), 0) << "before the level is bought";
                EXPECT_TRUE(heard.rumbles.empty());
            }
        }
        ASSERT_EQ(f->FacilityLv(), 1);
        // 16 x 6 = 96, and the last step takes only the 4 still owed.
        EXPECT_EQ(payments, 17) << "sixteen sixes and a four";
        EXPECT_EQ(heard.Count(SoundId::Purchase), 1);
        EXPECT_EQ(heard.Count(SoundId::PlayerLevelUp), c.levelUps);
        std::vector<std::pair<float, int>> rumbles = {
            {engine::Haptics::kLightStrength, engine::Haptics::kLightMs}};
        // The whole list is compared, so the strong rumble must come after the light one and
        // neither may repeat.
        if (c.levelUps) rumbles.emplace_back(engine::Haptics::kStrongStrength, engine::Haptics::kStrongMs);
        EXPECT_EQ(heard.rumbles, rumbles);
        heard.Clear();
        t.Frames(60);
        EXPECT_TRUE(heard.played.empty()) << "nothing more once bought";
        EXPECT_EQ(t.data->PlayerLv(), c.levelUps);
    }
}

TEST(GameSounds, EachBundleSoundsInTheFrameItReachesThePlayer) {
    PlayerTestScene t;
    t.data->SetMoney(0);
    // Two bundles share a wait, so more than one may land in a frame; the test compares counts and
    // does not assume one at a time.
    const float waits[] = {0, 0.2f, 0.2f};
    for (float wait : waits) {
        engine::GameObject* b = t.objects->GenerateObject(ObjectType::Money);
        b->GetTransform().SetPosition({1, 0.5f, 2});
        auto* s = b->GetComponent<SpreadFlyObject>();
        s->SetSpread(t.player->MoneyTarget(), 3, 0.7f);
        s->SetWaitTime(wait);
    }
    FeedbackRecorder heard;
    int heardInAll = 0;
    for (int i = 0; i < 120; ++i) {
        heard.Clear();
        const int before = t.data->Money();
        t.Frame();
        // A bundle is worth 5, so the money gained in the frame tells how many arrived: 10 more
        // means two sounds.
        const int arrived = (t.data->Money() - before) / 5;
        EXPECT_EQ(heard.Count(SoundId::BundleCollected), arrived) << "frame " << i;
        heardInAll += heard.Count(SoundId::BundleCollected);
    }
    EXPECT_EQ(heardInAll, 3);
    EXPECT_EQ(t.data->Money(), 15);
}

// The recorder is not cleared in this test, so the counts add up over the customer's whole stay: 1
// after the first change, 2 after the second.
TEST(GameSounds, ALockerDoorIsHeardOnceAsItOpensForEachCustomer) {
    CounterTestScene t;
    t.Start();
    FeedbackRecorder heard;
    CustomerController* a = t.Customer("A");
    t.Arrive(a, t.RoomHead());
    Locker* l = CounterTestScene::LockerOf(a);
    ASSERT_NE(l, nullptr);
    // The silence is checked before each frame runs, so the frame that starts the opening clip
    // leaves the loop with its sound already counted.
    for (int i = 0; i < 600 && !l->m_animation->IsPlaying("Locker_Open"); ++i) {
        EXPECT_EQ(heard.Count(SoundId::Door), 0) << "the door is still shut";
        t.Frame();
    }
    ASSERT_TRUE(l->m_animation->IsPlaying("Locker_Open"));
    EXPECT_EQ(heard.Count(SoundId::Door), 1);
    // The locker lets go of its customer after the change. A negative result means the wait ran
    // out, and the test stops there.
    ASSERT_GE(t.SecondsUntil([&] { return l->WaitingHuman() != a; }), 0);
    EXPECT_EQ(heard.Count(SoundId::Door), 1) << "one sound for one change: the closing is not heard";
    // Back from its visits it changes again: a second door.
    ASSERT_GE(t.SecondsUntil([&] { return CounterTestScene::LockerOf(a) != nullptr; }), 0);
    t.Change(a);
    EXPECT_EQ(heard.Count(SoundId::Door), 2);
}

TEST(GameSounds, TheWaterIsHeldWhileHeadsRunOncePerRunningHeadAndLetGoAfter) {
    ShowerTestScene t;
    t.StartShowers();
    FeedbackRecorder heard;
    t.Frames(30);
    EXPECT_EQ(heard.waterHolds, 0) << "dry heads make no sound";
    t.Arrive(t.Guest("A"), t.LineHead());
    t.Arrive(t.Guest("B"), t.LineHead());
    int most = 0, wetFrames = 0;
    for (int i = 0; i < 600; ++i) {
        // Cleared each frame, so the holds are compared with the heads running in that same frame.
        heard.Clear();
        t.Frame();
        const int running = static_cast<int>(
            std::count_if(t.heads.begin(), t.heads.end(), [](Shower* h) { return h->WaterRunning(); }));
        // A head that starts or stops in this frame may be one behind.
        EXPECT_LE(std::abs(heard.waterHolds - running), 1) << "frame " << i;
        most = std::max(most, heard.waterHolds);
        wetFrames += heard.waterHolds > 0;
    }
    EXPECT_EQ(most, 2) << "both heads at once";
    // At 60 frames a second a 2 s shower wets at least 120 frames. The upper bound of 400 out of
    // 600 shows that the water stops within the loop.
    EXPECT_GE(wetFrames, 120) << "a 2 s shower";
    EXPECT_LT(wetFrames, 400);
    heard.Clear();
    t.Frames(30);
    EXPECT_EQ(std::count_if(t.heads.begin(), t.heads.end(), [](Shower* h) { return h->WaterRunning(); }), 0);
    EXPECT_EQ(heard.waterHolds, 0) << "the water is let go when the heads stop";
}
