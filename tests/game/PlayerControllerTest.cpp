/*
 * Drives the player with a simulated stick and checks state, movement, facing, tools and hit
 * effects. Each test builds its own PlayerTestScene, where the player is already initialised and
 * walks freely without a navmesh. A stick setting takes effect when the next frame runs, while
 * SetState and Receive act at once. Results are read from the player, the animator's parameters,
 * the tools' active flags and the effect manager's list of effects in use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerTestScene.h"
#include "game/presentation/CameraFollow.h"
#include "game/ui/UIManager.h"

using engine::Vector2;
using engine::Vector3;

namespace {

/// The world direction the player faces, on the floor.
Vector3 Facing(const PlayerTestScene& t) {
    // The height part is dropped without scaling the rest back to length 1, which is exact for an
    // upright player.
    Vector3 f = t.Body().Forward();
    return {f.x, 0, f.z};
}

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST(PlayerController, InitializeFindsTheBonesTakesTheStickAndHidesTheTools) {
    PlayerTestScene t;
    ASSERT_NE(t.player->MoneyTarget(), nullptr);
    // The chest hangs under the model and not directly under the player, so finding it takes a
    // search deeper than the direct children.
    EXPECT_EQ(t.player->MoneyTarget()->GetGameObject().Name(), "Chest");
    EXPECT_EQ(t.player->Animator(), t.animator);
    EXPECT_TRUE(t.joystick->IsEnabled());
    EXPECT_FALSE(t.tools->m_handTowel->ActiveSelf());
    EXPECT_FALSE(t.tools->m_bat->ActiveSelf());
    EXPECT_FALSE(t.tools->m_cleaner->ActiveSelf());
    EXPECT_EQ(t.receiver->ReceiverCount(), 1u);
    // Initialised again (a second stage start), it still listens once.
    t.player->Initialize();
    EXPECT_EQ(t.receiver->ReceiverCount(), 1u);
}

TEST(PlayerController, WalksTheWayTheStickPointsAtSpeedTimesTilt) {
    struct Case {
        const char* what;
        Vector2 stick;
        Vector3 facing;
        float speed;
    };
    // In this scene stick x is world x and stick y is world z. In the last row the tilt is the
    // length of (0.6, 0.6), 0.84853, so the player covers 4 * 0.84853, about 3.39 m, in the
    // second.
    const Case cases[] = {
        {"half up", {0, 0.5f}, {0, 0, 1}, 0.5f},
        {"full right", {1, 0}, {1, 0, 0}, 1.0f},
        {"full left", {-1, 0}, {-1, 0, 0}, 1.0f},
        {"down", {0, -0.8f}, {0, 0, -1}, 0.8f},
        {"up and right", {0.6f, 0.6f}, {0.70711f, 0, 0.70711f}, 0.84853f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case gives the same start and facing, so one row's turn cannot help
        // the next.
        PlayerTestScene t;
        Vector3 start = t.Body().Position();
        t.joystick->SetDirect(true, c.stick);
        t.Frames(60); // one second
        EXPECT_EQ(t.player->HumanState(), HumanState::Move);
        ExpectNear(Facing(t), c.facing);
        EXPECT_NEAR(t.animator->GetFloat("Speed"), c.speed, 1e-4f);
        // 4 m/s times the tilt, for one second, the way the player faces.
        ExpectNear(t.Body().Position() - start, c.facing * (4 * c.speed), 2e-3f);
        EXPECT_EQ(t.animator->GetInteger("State"), static_cast<int>(HumanState::Move));
    }
}

TEST(PlayerController, InsideTheDeadZoneItIsMovingButStandsStill) {
    PlayerTestScene t;
    // Walking right first gives the player a facing other than the starting one, so a zero
    // direction that reset it would show.
    t.joystick->SetDirect(true, {1, 0});
    t.Frame();
    Vector3 at = t.Body().Position();
    Vector3 facing = Facing(t);
    t.joystick->SetDirect(true, {0.05f, 0.0f}); // below the stick's dead zone: direction zero
    t.Frames(10);
    EXPECT_EQ(t.player->HumanState(), HumanState::Move);
    EXPECT_EQ(t.animator->GetFloat("Speed"), 0.0f);
    ExpectNear(t.Body().Position(), at, 1e-6f);
    ExpectNear(Facing(t), facing, 1e-6f);
}

TEST(PlayerController, ReleasingTheStickEndsOnlyWalking) {
    PlayerTestScene t;
    t.joystick->SetDirect(true, {0, 1});
    t.Frame();
    t.joystick->SetDirect(false, {});
    t.Frame();
    EXPECT_EQ(t.player->HumanState(), HumanState::Idle);
    EXPECT_NEAR(t.animator->GetFloat("Speed"), 1.0f, 1e-6f) << "Idle takes over; Speed stays";

    // A seat set a work state: letting go of the stick keeps it.
    t.player->SetState(HumanState::Massage, false);
    t.Frames(3);
    EXPECT_EQ(t.player->HumanState(), HumanState::Massage);
    // Touching the stick ends it.
    t.joystick->SetDirect(true, {});
    t.Frame();
    EXPECT_EQ(t.player->HumanState(), HumanState::Move);

    // The camera switching the stick off stops the player on the next frame.
    t.joystick->SetDirect(true, {0, 1});
    t.Frame();
    t.joystick->Enable(false); // as the camera does while it shows a new facility
    // Taken before the frames run, so not even the first frame after switching off may move the
    // player, although the last tilt given was a full one.
    Vector3 at = t.Body().Position();
    t.Frames(2);
    EXPECT_EQ(t.player->HumanState(), HumanState::Idle);
    ExpectNear(t.Body().Position(), at, 1e-6f);
}

TEST(PlayerController, HeightIsForcedBackToTheFloor) {
    PlayerTestScene t;
    t.Body().SetPosition({2, 0.4f, 3}); // lifted onto a step
    t.joystick->SetDirect(true, {0, 1});
    t.Frame();
    EXPECT_EQ(t.Body().Position().y, 0.0f);
    EXPECT_NEAR(t.Body().Position().x, 2, 1e-5f);
    EXPECT_GT(t.Body().Position().z, 3);
    // Standing still touches nothing.
    t.joystick->SetDirect(false, {});
    // With the stick released the next frame is an idle one. The height is corrected only while
    // walking, so 0.4 stays.
    t.Body().SetPosition({2, 0.4f, 3});
    t.Frame();
    EXPECT_EQ(t.Body().Position().y, 0.4f);
}

TEST(PlayerController, ToolsFollowTheState) {
    PlayerTestScene t;
    t.tools->AllControl(true);
    struct Step {
        HumanState state;
        bool cleaner;
    };
    // The steps build on each other, so their order matters: Clean twice shows that a repeated
    // state does not toggle the cleaner, and Clean after Massage that it comes back once put away.
    const Step steps[] = {{HumanState::Clean, true},    {HumanState::Clean, true}, {HumanState::Idle, false},
                          {HumanState::Massage, false}, {HumanState::Clean, true}, {HumanState::Move, false}};
    for (const Step& s : steps) {
        t.player->SetState(s.state, false);
        EXPECT_EQ(t.tools->m_cleaner->ActiveSelf(), s.cleaner) << static_cast<int>(s.state);
        EXPECT_FALSE(t.tools->m_handTowel->ActiveSelf());
        EXPECT_FALSE(t.tools->m_bat->ActiveSelf());
    }
    // Walking off a cleaning spot puts the tool away.
    t.player->SetState(HumanState::Clean, false);
    // Here the state changes inside the frame, because of the stick, and not by a direct SetState
    // call.
    t.joystick->SetDirect(true, {0, 1});
    t.Frame();
    EXPECT_FALSE(t.tools->m_cleaner->ActiveSelf());
}

TEST(PlayerController, HitEventsStartTheirEffectsAtTheToolPoints) {
    PlayerTestScene t;
    // Away from the origin, an effect left at a default place cannot match by chance. With the
    // player unturned the bat point is at (5.3, 1, 5.6).
    t.Body().SetPosition({5, 0, 5});
    t.receiver->Receive("MassageHit");
    ASSERT_EQ(t.manager->UseList().size(), 1u);
    Effect* hit = t.manager->UseList()[0];
    EXPECT_EQ(hit->EffectType(), EffectType::MassageHit);
    ExpectNear(hit->GetTransform().Position(), t.tools->m_batEffectTransform->Position());
    EXPECT_TRUE(EffectTestScene::Particles(hit)->IsPlaying());

    t.receiver->Receive("BathHit");
    ASSERT_EQ(t.manager->UseList().size(), 2u);
    Effect* scrub = t.manager->UseList()[1];
    EXPECT_EQ(scrub->EffectType(), EffectType::BathHit);
    ExpectNear(scrub->GetTransform().Position(), t.tools->m_towelEffectTransform->Position());

    t.receiver->Receive("DoorOpen");
    t.receiver->Receive("massagehit");
    // An unknown name and a known one in the wrong case start nothing: event names must match
    // exactly.
    EXPECT_EQ(t.manager->UseList().size(), 2u);
}

TEST(WeaponController, MissingToolsAreSkipped) {
    PlayerTestScene t;
    // This controller is given no tool and no effect point, so getting through the calls below
    // without a crash is half of the test.
    WeaponController* bare = t.scene.CreateObject("Worker")->AddComponent<WeaponController>();
    bare->Initialize();
    bare->AllControl(true);
    bare->ActiveCleaner(true);
    bare->ActiveMassageHit(); // no effect point: the effect stays where the pool put it
    EXPECT_EQ(t.manager->UseList().size(), 1u);
}
