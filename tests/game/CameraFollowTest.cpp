#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Joystick.h"
#include "game/presentation/CameraFollow.h"
#include "game/ui/UIManager.h"

using engine::Vector3;
using State = CameraFollow::CameraState;

namespace {

// Frames of 1/16 s keep the glide clocks exact in floating point.
constexpr float kFrame = 1.0f / 16.0f;
const Vector3 kOffset{0, 10, -10};

/// A started scene with the game camera, the screen manager with the joystick, and a player at the
/// origin that the camera follows. Speed 20, glides of 0.5 to 1.0 s, holds of 0.25 s (four frames),
/// a linear glide curve.
struct CameraScene {
    engine::Scene scene;
    engine::Loop loop{scene, kFrame};
    CameraFollow* camera = nullptr;
    engine::Transform* player = nullptr;
    engine::Joystick* joystick = nullptr;

    CameraScene() {
        auto* ui = scene.CreateObject("UIManager")->AddComponent<UIManager>();
        joystick = ui->joystick = scene.CreateObject("Joystick")->AddComponent<engine::Joystick>();
        camera = scene.CreateObject("Main Camera")->AddComponent<CameraFollow>();
        camera->m_moveAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        camera->m_distance = kOffset;
        camera->m_cameraMoveSpeed = 20;
        camera->m_cameraMoveMinMaxTime = {0.5f, 1.0f};
        camera->m_cameraWaitTime = 0.25f;
        player = &scene.CreateObject("Player")->GetTransform();
        scene.Begin();
        camera->SetPlayerTarget(player);
    }

    engine::Transform* Spot(const std::string& name, Vector3 at) {
        engine::Transform* t = &scene.CreateObject(name)->GetTransform();
        t->SetPosition(at);
        return t;
    }
    void Frame() { loop.RunFrame(kFrame, 0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    /// Runs frames until the camera is in `state` (at most `limit` frames); the frame number.
    int RunUntil(State state, int limit = 200) {
        for (int i = 0; i < limit && camera->State() != state; ++i)
            Frame();
        return static_cast<int>(engine::Time::FrameCount());
    }
    Vector3 Position() const { return camera->GetTransform().Position(); }
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

} // namespace

TEST(CameraFollow, GlideTimeIsTheDistanceOverTheSpeedWithinTheLimits) {
    struct Case {
        float distance, moveTime;
    };
    for (Case c : {Case{30, 1.0f}, Case{8, 0.5f}, Case{15, 0.75f}}) {
        SCOPED_TRACE(c.distance);
        CameraScene s;
        s.camera->RegistCameraTarget(s.Spot("New", {c.distance, 0, 0}), nullptr);
        s.RunUntil(State::Move);
        EXPECT_FLOAT_EQ(s.camera->CurrentCameraData().MoveTime, c.moveTime);
        // The glide takes exactly that long: the last frame of it lands on the spot.
        const int frames = static_cast<int>(std::lround(c.moveTime / kFrame));
        s.Frames(frames - 1);
        EXPECT_EQ(s.camera->State(), State::Move);
        s.Frame();
        EXPECT_EQ(s.camera->State(), State::Lock);
        ExpectNear(s.Position(), Vector3{c.distance, 0, 0} + kOffset);
    }
}

TEST(CameraFollow, FollowsThePlayerAtTheOffsetWithoutTouchingTheRotation) {
    CameraScene s;
    s.camera->GetTransform().SetEulerAngles({50, 0, 0});
    const engine::Quaternion rotation = s.camera->GetTransform().Rotation();
    for (int i = 0; i < 5; ++i) {
        s.player->SetPosition({float(i), 0, 2.0f * i});
        s.Frame();
        ExpectNear(s.Position(), s.player->Position() + kOffset);
    }
    EXPECT_EQ(s.camera->State(), State::Lock);
    EXPECT_EQ(s.camera->QueuedCount(), 0u);
    EXPECT_EQ(s.camera->GetTransform().Rotation(), rotation);
}

TEST(CameraFollow, TwoVisitsQueuedInOneFrameAreServedInTurnThenTheCameraReturns) {
    CameraScene s;
    const Vector3 a{10, 0, 0}, b{10, 0, 15};
    std::vector<std::string> log;
    auto arrived = [&](const char* name, Vector3 spot) {
        return [&s, &log, name, spot] {
            // Runs in the arrival frame, after the camera has been placed for it.
            ExpectNear(s.Position(), spot + kOffset);
            log.push_back(std::string(name) + "@" + std::to_string(engine::Time::FrameCount()));
        };
    };
    s.camera->RegistCameraTarget(s.Spot("A", a), arrived("A", a));
    s.camera->RegistCameraTarget(s.Spot("B", b), arrived("B", b));
    s.joystick->Press({100, 100});
    s.joystick->Drag({200, 100});
    ASSERT_TRUE(s.joystick->TouchDown());

    // Frame 1 ends the initial countdown; frame 2 takes A (10 units: 0.5 s, frames 3 to 10). From then
    // on the player cannot walk: a held stick is dropped and new presses are ignored.
    EXPECT_EQ(s.RunUntil(State::Move), 2);
    EXPECT_FALSE(s.joystick->IsEnabled());
    EXPECT_FALSE(s.joystick->TouchDown());
    EXPECT_EQ(s.camera->QueuedCount(), 1u);
    s.Frames(4); // half way, on a straight line
    ExpectNear(s.Position(), a * 0.5f + kOffset);
    EXPECT_EQ(s.RunUntil(State::Lock), 10);
    EXPECT_EQ(log, std::vector<std::string>{"A@10"});

    // The hold: 0.25 s filled to whole frames plus one, the camera staying put; then B (15 units).
    for (int i = 0; i < 5; ++i) {
        s.Frame();
        ASSERT_EQ(s.camera->State(), State::Lock) << i;
        ASSERT_FALSE(s.joystick->IsEnabled()) << i;
        ExpectNear(s.Position(), a + kOffset);
    }
    s.Frame();
    EXPECT_EQ(engine::Time::FrameCount(), 16u);
    EXPECT_EQ(s.camera->State(), State::Move);
    EXPECT_FLOAT_EQ(s.camera->CurrentCameraData().MoveTime, 0.75f);
    EXPECT_EQ(s.RunUntil(State::Lock), 28);
    EXPECT_EQ(log, (std::vector<std::string>{"A@10", "B@28"}));

    // After B's hold the way back to the player is queued, and taken one frame later.
    EXPECT_EQ(s.RunUntil(State::Move), 35);
    EXPECT_EQ(s.camera->CurrentCameraData().CameraTarget, s.player);
    s.joystick->Press({100, 100});
    EXPECT_FALSE(s.joystick->TouchDown());
    EXPECT_FALSE(s.joystick->IsEnabled());
    EXPECT_EQ(s.RunUntil(State::Lock), 50); // about 18 units: 0.9 s, fifteen frames
    EXPECT_TRUE(s.joystick->IsEnabled());   // the arrival back hands the stick back
    ExpectNear(s.Position(), kOffset);
    EXPECT_EQ(s.camera->Target(), s.player);
    s.Frames(30);
    EXPECT_EQ(s.camera->State(), State::Lock);
    EXPECT_EQ(log.size(), 2u);
}

TEST(CameraFollow, AVisitQueuedLaterWaitsForTheHoldAndAMovingTargetIsFollowed) {
    CameraScene s;
    engine::Transform* a = s.Spot("A", {10, 0, 0});
    int arrivals = 0;
    s.camera->RegistCameraTarget(a, [&] { ++arrivals; });
    s.RunUntil(State::Move);
    // The spot moves during the glide: the end point follows it.
    a->SetPosition({12, 0, 0});
    s.RunUntil(State::Lock);
    ExpectNear(s.Position(), Vector3{12, 0, 0} + kOffset);

    // A visit queued during the hold starts only when the hold is over, without a way back between.
    s.Frame();
    s.camera->RegistCameraTarget(s.Spot("B", {12, 0, 20}), nullptr); // no callback: it simply holds
    s.Frames(4);
    EXPECT_EQ(s.camera->State(), State::Lock);
    s.Frame();
    EXPECT_EQ(s.camera->State(), State::Move);
    EXPECT_EQ(s.camera->CurrentCameraData().CameraTarget->GetGameObject().Name(), "B");
    s.RunUntil(State::Lock);
    EXPECT_EQ(arrivals, 1);
}

TEST(CameraFollow, SetPlayerTargetDuringAGlideOnlyRecordsThePlayer) {
    CameraScene s;
    s.camera->RegistCameraTarget(s.Spot("A", {10, 0, 0}), nullptr);
    s.RunUntil(State::Move);
    engine::Transform* newPlayer = s.Spot("Player2", {-5, 0, 0});
    s.camera->SetPlayerTarget(newPlayer);
    EXPECT_EQ(s.camera->State(), State::Move);
    EXPECT_EQ(s.camera->CurrentCameraData().CameraTarget->GetGameObject().Name(), "A");
    s.RunUntil(State::Lock);
    EXPECT_EQ(s.camera->Target()->GetGameObject().Name(), "A");
    s.RunUntil(State::Move);
    EXPECT_EQ(s.camera->CurrentCameraData().CameraTarget, newPlayer);
    s.RunUntil(State::Lock);
    ExpectNear(s.Position(), Vector3{-5, 0, 0} + kOffset);
}

TEST(CameraFollowFit, TheFittedViewCentresOnWhatTheCameraFollowsOnEveryShape) {
    engine::Scene scene;
    engine::Loop loop{scene, kFrame};
    engine::GameObject* o = scene.CreateObject("Main Camera");
    o->GetTransform().SetEulerAngles({55, 0, 0});
    auto* lens = o->AddComponent<engine::Camera>();
    lens->SetViewFit(engine::ViewFitSettings{}); // no hall to keep in: nothing slides the view aside
    auto* follow = o->AddComponent<CameraFollow>();
    follow->m_distance = {0, 12, -10};
    engine::Transform* player = &scene.CreateObject("Player")->GetTransform();
    player->SetPosition({3, 0, 14});
    scene.Begin();
    follow->SetPlayerTarget(player);
    loop.RunFrame(kFrame, 0);
    for (auto [width, height] : {std::pair{1920, 1080}, {720, 1280}, {1280, 300}}) {
        lens->SetScreenSize(width, height);
        const Vector3 p = lens->WorldToScreenPoint(player->Position());
        EXPECT_NEAR(p.x, width * 0.5f, 1.0f) << width << "x" << height;
        EXPECT_NEAR(p.y, height * 0.5f, 1.0f) << width << "x" << height;
    }
}
