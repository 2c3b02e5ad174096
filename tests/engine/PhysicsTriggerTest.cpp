#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

void Record(const Behaviour& self, char sign, const Collider& other) {
    std::string s = self.GetGameObject().Name();
    s += sign;
    s += other.GetGameObject().Name();
    g_events.push_back(std::move(s));
}

/// Writes "Self+Other" on enter and "Self-Other" on exit; may run a hook on enter.
class TriggerLog : public Cloneable<TriggerLog, Behaviour> {
  public:
    std::function<void()> onEnter;
    void OnTriggerEnter(Collider& other) override {
        Record(*this, '+', other);
        if (onEnter) onEnter();
    }
    void OnTriggerExit(Collider& other) override { Record(*this, '-', other); }
};

class PhysicsTrigger : public ::testing::Test {
  protected:
    void SetUp() override {
        g_events.clear();
        scene.Begin();
    }
    void TearDown() override { Layers::Reset(); }

    GameObject* Zone(const std::string& name, Vector3 pos, Vector3 size = {2, 2, 2}) {
        GameObject* o = scene.CreateObject(name);
        o->GetTransform().SetPosition(pos);
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(true);
        o->AddComponent<TriggerLog>();
        return o;
    }
    GameObject* Ball(const std::string& name, Vector3 pos, Transform* parent = nullptr) {
        GameObject* o = scene.CreateObject(name, parent);
        o->GetTransform().SetPosition(pos);
        o->AddComponent<SphereCollider>()->SetRadius(0.5f);
        o->AddComponent<TriggerLog>();
        return o;
    }
    /// One physics step; returns what it dispatched.
    std::vector<std::string> Step() {
        g_events.clear();
        scene.Physics().Step();
        return g_events;
    }

    Scene scene;
    using Events = std::vector<std::string>;
};

} // namespace

TEST_F(PhysicsTrigger, MovingInAndOutEntersAndExitsOnce) {
    Zone("Zone", {0, 0, 0});
    GameObject* ball = Ball("Ball", {5, 0, 0});
    EXPECT_EQ(Step(), Events{});
    ball->GetTransform().SetPosition({1.4f, 0, 0}); // surface 0.1 inside the box
    EXPECT_EQ(Step(), (Events{"Zone+Ball", "Ball+Zone"}));
    EXPECT_EQ(Step(), Events{});
    EXPECT_EQ(scene.Physics().ContactCount(), 1u);
    ball->GetTransform().SetPosition({1.6f, 0, 0});
    EXPECT_EQ(Step(), (Events{"Zone-Ball", "Ball-Zone"}));
    EXPECT_EQ(scene.Physics().ContactCount(), 0u);
}

TEST_F(PhysicsTrigger, ActivationEntersAndDeactivationExitsForTheOtherSide) {
    Zone("Zone", {0, 0, 0});
    GameObject* holder = scene.CreateObject("Holder");
    GameObject* ball = Ball("Ball", {0, 0, 0}, &holder->GetTransform());
    ball->SetActive(false);
    EXPECT_EQ(Step(), Events{});
    ball->SetActive(true);
    EXPECT_EQ(Step(), (Events{"Zone+Ball", "Ball+Zone"}));
    holder->SetActive(false); // the ball goes inactive with its parent and hears nothing
    EXPECT_EQ(Step(), Events{"Zone-Ball"});
    holder->SetActive(true);
    EXPECT_EQ(Step(), (Events{"Zone+Ball", "Ball+Zone"}));
    // Off and on again between two steps changes nothing.
    ball->SetActive(false);
    ball->SetActive(true);
    EXPECT_EQ(Step(), Events{});
}

TEST_F(PhysicsTrigger, DisabledColliderExitsAndOnlyLiveBehavioursHear) {
    GameObject* zone = Zone("Zone", {0, 0, 0});
    GameObject* ball = Ball("Ball", {0, 0, 0});
    EXPECT_EQ(Step().size(), 2u);
    ball->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(Step(), (Events{"Zone-Ball", "Ball-Zone"})); // the ball's object is still live
    zone->GetComponent<TriggerLog>()->SetEnabled(false);
    ball->GetComponent<Collider>()->SetEnabled(true);
    EXPECT_EQ(Step(), Events{"Ball+Zone"});
    // Disabling the trigger side works the same way.
    zone->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(Step(), Events{"Ball-Zone"});
}

TEST_F(PhysicsTrigger, AllPairsAreFoundBeforeAnyHookRuns) {
    GameObject* first = Zone("First", {0, 0, 0});
    Zone("Second", {0, 0, 2.2f});
    GameObject* ball = Ball("Ball", {0, 0, 1.1f});   // inside both
    GameObject* ghost = Ball("Ghost", {0, 0, 2.8f}); // inside Second only
    ghost->SetActive(false);
    // First's hook takes the ball out and brings the ghost in, in the middle of the dispatch.
    first->GetComponent<TriggerLog>()->onEnter = [&] {
        ball->SetActive(false);
        ghost->SetActive(true);
    };
    // Second still hears of the ball, found before the hook ran; the ghost waits for the next step.
    EXPECT_EQ(Step(), (Events{"First+Ball", "Second+Ball"}));
    first->GetComponent<TriggerLog>()->onEnter = nullptr;
    // Exits come before enters, each in the order the colliders registered.
    EXPECT_EQ(Step(), (Events{"First-Ball", "Second-Ball", "Second+Ghost", "Ghost+Second"}));
}

TEST_F(PhysicsTrigger, CollidersAddedByAHookJoinAtTheNextStep) {
    GameObject* zone = Zone("Zone", {0, 0, 0});
    Ball("Ball", {0, 0, 0});
    GameObject* late = scene.CreateObject("Late");
    late->AddComponent<TriggerLog>();
    zone->GetComponent<TriggerLog>()->onEnter = [&] {
        if (!late->GetComponent<Collider>()) late->AddComponent<SphereCollider>();
    };
    EXPECT_EQ(Step(), (Events{"Zone+Ball", "Ball+Zone"}));
    EXPECT_EQ(Step(), (Events{"Zone+Late", "Late+Zone"}));
}

TEST_F(PhysicsTrigger, PairRules) {
    // Two solid bodies never report; a trigger and a body on the same object never pair.
    Ball("Solid1", {10, 0, 0});
    Ball("Solid2", {10, 0, 0.2f});
    GameObject* self = Zone("Self", {20, 0, 0});
    self->AddComponent<SphereCollider>();
    EXPECT_EQ(Step(), Events{});
    // Two triggers pair once, and both hear.
    Zone("T1", {30, 0, 0});
    Zone("T2", {31, 0, 0});
    EXPECT_EQ(Step(), (Events{"T1+T2", "T2+T1"}));
}

TEST_F(PhysicsTrigger, LayerMatrixFiltersPairs) {
    Layers::SetName(8, "Player");
    Layers::SetName(9, "Trigger");
    GameObject* zone = Zone("Zone", {0, 0, 0});
    zone->SetLayer(Layers::NameToLayer("Trigger"));
    GameObject* ball = Ball("Ball", {0, 0, 0});
    ball->SetLayer(Layers::NameToLayer("Player"));
    Layers::SetInteract(8, 9, false);
    EXPECT_FALSE(Layers::Interact(9, 8));
    EXPECT_TRUE(Layers::Interact(8, 8));
    EXPECT_EQ(Step(), Events{});
    Layers::SetInteract(9, 8, true);
    EXPECT_EQ(Step(), (Events{"Zone+Ball", "Ball+Zone"}));
    // Moving the ball to a layer that does not interact ends the contact.
    Layers::SetInteract(0, 9, false);
    ball->SetLayer(0);
    EXPECT_EQ(Step(), (Events{"Zone-Ball", "Ball-Zone"}));
}

TEST_F(PhysicsTrigger, TemplatesStayOutAndClonesTakePart) {
    GameObject* prefab = scene.CreateTemplate("Pad");
    auto* box = prefab->AddComponent<BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({3, 1, 3});
    box->SetCenter({0, 0.5f, 0});
    prefab->AddComponent<TriggerLog>();
    GameObject* inner = scene.CreateObject("PadRim", &prefab->GetTransform());
    inner->AddComponent<SphereCollider>();
    Ball("Ball", {0, 0.8f, 0}); // inside the template's volume
    EXPECT_EQ(scene.Physics().ColliderCount(), 1u);
    EXPECT_EQ(Step(), Events{});

    GameObject* pad = scene.Instantiate(*prefab);
    auto* copy = pad->GetComponent<BoxCollider>();
    EXPECT_TRUE(copy->IsTrigger());
    EXPECT_EQ(copy->Size(), (Vector3{3, 1, 3}));
    EXPECT_EQ(copy->Center(), (Vector3{0, 0.5f, 0}));
    EXPECT_EQ(scene.Physics().ColliderCount(), 3u);
    // The rim, a solid ball under the pad, is another object, so it meets the pad too.
    EXPECT_EQ(Step(), (Events{"Ball+Pad", "Pad+Ball", "Pad+PadRim"}));
}

TEST(PhysicsWorldLifetime, CollidersLeaveTheirWorldWhenTheSceneGoes) {
    // Torn down with contacts live; the sanitizer build checks that nothing dangles.
    auto scene = std::make_unique<Scene>();
    scene->Begin();
    for (int i = 0; i < 4; ++i) {
        GameObject* o = scene->CreateObject(std::string(1, char('a' + i)));
        auto* c = o->AddComponent<SphereCollider>();
        c->SetTrigger(i % 2 == 0);
    }
    scene->Physics().Step();
    EXPECT_EQ(scene->Physics().ContactCount(), 5u); // every pair but the one of the two solids
    scene.reset();
}
