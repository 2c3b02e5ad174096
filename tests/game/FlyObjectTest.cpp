#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerTestScene.h"
#include "game/money/FlyObject.h"

using engine::Vector3;

namespace {

/// A bundle from the pool with an arc flight, and a target spot.
struct ArcScene : PlayerTestScene {
    engine::GameObject* bundle = nullptr;
    FlyObject* fly = nullptr;
    engine::Transform* target = nullptr;
    int calls = 0;
    engine::GameObject* calledWith = nullptr;

    ArcScene() {
        bundle = objects->GenerateObject(ObjectType::Money);
        fly = bundle->AddComponent<FlyObject>();
        target = &scene.CreateObject("Slot")->GetTransform();
    }
    void Start(Vector3 from, float height, float time) {
        fly->SetFly(from, target, height, time, [this](engine::GameObject& b) {
            ++calls;
            calledWith = &b;
        });
    }
    Vector3 At() const { return bundle->GetTransform().Position(); }
};

} // namespace

TEST(FlyObject, ArcPeaksAtHalfTimeAndLandsAtTheTargetHeight) {
    ArcScene t;
    t.target->SetPosition({2, 0.2f, 0});
    t.target->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    engine::GameObject* pile = t.scene.CreateObject("Pile");
    t.bundle->GetTransform().SetParent(&pile->GetTransform());
    // 0.4 s at 60 frames a second: 24 frames, the apex at frame 12.
    t.Start({0, 1, 0}, 0.4f, 0.4f);
    EXPECT_EQ(t.bundle->GetTransform().Parent(), nullptr) << "leaves its parent";
    EXPECT_NEAR(t.fly->FlyHeight(), 1.4f, 1e-6f) << "0.4 above the higher end";
    float highest = 0;
    int highestFrame = 0;
    for (int i = 1; i <= 24; ++i) {
        t.Frame();
        if (t.At().y > highest) {
            highest = t.At().y;
            highestFrame = i;
        }
        if (i < 24) {
            EXPECT_EQ(t.calls, 0) << "frame " << i;
        }
    }
    EXPECT_NEAR(highest, 1.4f, 1e-4f);
    EXPECT_EQ(highestFrame, 12);
    // Landed: on the target, its child, turned towards its rotation, called back once.
    EXPECT_EQ(t.calls, 1);
    EXPECT_EQ(t.calledWith, t.bundle);
    EXPECT_EQ(t.bundle->GetTransform().Parent(), t.target);
    EXPECT_NEAR(t.At().y, 0.2f, 1e-4f);
    EXPECT_NEAR(t.At().x, 2, 1e-4f);
    EXPECT_FALSE(t.fly->Enabled());
    EXPECT_NEAR(engine::Quaternion::Angle(t.bundle->GetTransform().Rotation(), t.target->Rotation()), 0, 0.1f)
        << "24 frames of 10 degrees cover the 90";
    t.Frames(10);
    EXPECT_EQ(t.calls, 1);
}

TEST(FlyObject, MovingTargetIsFollowedAndCallsBackOnceOnIt) {
    ArcScene t;
    t.target->SetPosition({3, 0, 0});
    t.Start({0, 0.5f, 0}, 0.5f, 0.7f);
    // The target walks away along z at 2 m/s for the whole flight and after it.
    for (int i = 0; i < 60 && t.calls == 0; ++i) {
        t.target->SetPosition(t.target->Position() + Vector3{0, 0, 2 * EffectTestScene::kFrame});
        t.Frame();
        // Horizontally the bundle is always on the line from its start to where the target is now.
        float r = std::min(1.0f, static_cast<float>(i + 1) * EffectTestScene::kFrame / 0.7f);
        EXPECT_NEAR(t.At().x, 3 * r, 2e-3f);
        EXPECT_NEAR(t.At().z, t.target->Position().z * r, 2e-3f);
    }
    EXPECT_EQ(t.calls, 1);
    EXPECT_LT(Vector3::Distance(t.At(), t.target->Position()), 0.1f);
    EXPECT_GT(t.target->Position().z, 1.3f) << "the bundle landed where the target went, not where it was";
    // It rides with the target from then on and is not called again.
    t.target->SetPosition({9, 0, 9});
    t.Frames(5);
    EXPECT_EQ(t.calls, 1);
    EXPECT_LT(Vector3::Distance(t.At(), {9, 0, 9}), 0.1f);
}

TEST(FlyObject, AReusedBundleStartsAfresh) {
    ArcScene t;
    t.target->SetPosition({1, 0, 0});
    t.Start({0, 0, 0}, 0.4f, 0.4f);
    t.Frames(30);
    ASSERT_EQ(t.calls, 1);
    // The callback gives it back; taken again, it flies a new arc from its new start.
    t.target->SetPosition({0, 2, 5});
    t.Start({0, 0, 4}, 1.0f, 0.2f);
    EXPECT_NEAR(t.fly->FlyHeight(), 3.0f, 1e-6f);
    EXPECT_EQ(t.bundle->GetTransform().Parent(), nullptr);
    t.Frames(11);
    EXPECT_EQ(t.calls, 1);
    t.Frames(2);
    EXPECT_EQ(t.calls, 2);
    EXPECT_NEAR(t.At().z, 5, 1e-4f);
}
