/*
 * Checks the characters' shared behaviour, the walking built on it, and the relay for animation
 * events. A character sends its state to the animator on its model; the AI version also steers a
 * navigation agent and a path seeker, tested on a small floor with a tagged doorway. Initialize is
 * called before use, since it finds the components the other calls work on. The relay tests cover
 * the order of subscribers and changes made to the list during a call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationEventSink.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"
#include "engine/nav/NavSystem.h"
#include "game/people/AIController.h"
#include "game/people/AnimationReceiver.h"
#include "game/people/HumanContoller.h"

using namespace engine;

namespace {

/// A character as the templates build it: root with the behaviour, a model child with the animator,
/// a shadow child.
template <class T> T* MakeCharacter(Scene& scene, GameObject*& model) {
    GameObject* root = scene.CreateObject("Character");
    // The model is created before the shadow, which makes it child 0 and the shadow child 1. The
    // clone test finds the copy's parts by these numbers, so the order must stay.
    model = scene.CreateObject("Model", &root->GetTransform());
    model->AddComponent<Animator>();
    GameObject* shadow = scene.CreateObject("Shadow", &root->GetTransform());
    T* c = root->AddComponent<T>();
    c->m_shadow = shadow;
    return c;
}

std::vector<Vector2> Rect(float x0, float z0, float x1, float z1) {
    // The corners go round the rectangle in order, with the floor's z held in the second component
    // of each Vector2.
    return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

} // namespace

// The state and the trigger go out together when the state differs from the current one or when
// `force` is set. Asking for Move twice sends once; a forced repeat sends again, which restarts
// the animation change.
TEST(HumanContoller, SetStateSendsStateAndTriggerOnlyOnChangeOrForce) {
    Scene scene;
    GameObject* model = nullptr;
    HumanContoller* h = MakeCharacter<HumanContoller>(scene, model);
    scene.Begin();
    h->Initialize();
    Animator* animator = model->GetComponent<Animator>();
    ASSERT_EQ(h->Animator(), animator) << "found on the model below the character";
    EXPECT_EQ(h->HumanState(), HumanState::Idle);

    struct Step {
        HumanState state;
        bool force;
        bool sends;
    };
    const Step steps[] = {
        {HumanState::Move, false, true}, {HumanState::Move, false, false},
        {HumanState::Move, true, true},  {HumanState::Idle, false, true},
        {HumanState::Idle, true, true},  {HumanState::HappyWalk03, false, true},
    };
    for (const Step& s : steps) {
        // Both parameters are reset before each step, so whatever is found afterwards was sent by
        // this step; a skipped send leaves the -1 behind.
        animator->SetInteger("State", -1);
        animator->ResetTrigger("ChangeState");
        h->SetState(s.state, s.force);
        EXPECT_EQ(h->HumanState(), s.state);
        EXPECT_EQ(animator->GetInteger("State"), s.sends ? static_cast<int>(s.state) : -1);
        EXPECT_EQ(animator->IsTriggerSet("ChangeState"), s.sends);
    }
}

TEST(HumanContoller, ShadowAndMissingAnimator) {
    Scene scene;
    GameObject* root = scene.CreateObject("Bare");
    GameObject* shadow = scene.CreateObject("Shadow", &root->GetTransform());
    HumanContoller* h = root->AddComponent<HumanContoller>();
    h->m_shadow = shadow;
    scene.Begin();
    h->Initialize();
    h->ActiveShadow(false);
    EXPECT_FALSE(shadow->ActiveSelf());
    h->ActiveShadow(true);
    EXPECT_TRUE(shadow->ActiveSelf());

    int errors = 0;
    Log::SetConsole(false);
    // The hook captures `errors` by reference, so it has to be removed before that local goes out
    // of scope.
    int hook =
        Log::AddHook([&](std::string_view, std::string_view, LogLevel l) { errors += l == LogLevel::Error; });
    EXPECT_EQ(h->Animator(), nullptr);
    h->SetState(HumanState::Move, false); // nothing to send it to: logged, no crash
    h->SetState(HumanState::Idle, false);
    Log::RemoveHook(hook);
    Log::SetConsole(true);
    // Both calls change the state and find no animator, yet only one error is logged, so a
    // character without a model does not flood the log.
    EXPECT_EQ(errors, 1);
}

TEST(HumanContoller, CloneKeepsItsOwnShadowAndAnimator) {
    Scene scene;
    GameObject* model = nullptr;
    AIController* original = MakeCharacter<AIController>(scene, model);
    original->GetGameObject().AddComponent<NavAgent>();
    original->GetGameObject().AddComponent<NavSeeker>();
    // Initialized before the copy is made, so the original already holds pointers to its own
    // components. The copy must end up with its own and not share these.
    original->Initialize(0);
    GameObject* copy = scene.Instantiate(original->GetGameObject());
    auto* c = copy->GetComponent<AIController>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_shadow, &copy->GetTransform().GetChild(1)->GetGameObject());
    EXPECT_EQ(c->Animator(), copy->GetTransform().GetChild(0)->GetGameObject().GetComponent<Animator>());
    EXPECT_EQ(c->AI(), copy->GetComponent<NavAgent>());
    EXPECT_EQ(c->Seeker(), copy->GetComponent<NavSeeker>());
}

// A character with agent and seeker on a real navigation mesh, driven by a loop of fixed frames.
// Tests call Initialize themselves, because its tag argument is part of what is tested.
class AIControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        system = scene.CreateObject("Navigation")->AddComponent<NavSystem>();
        NavFloor f;
        // The Hall covers x 0 to 20 and z 0 to 6, and the Wing joins it along z = 6 for x 0 to 6.
        // The Door band from z 5 to 7 spans that whole border, so no route into the Wing avoids
        // it.
        f.areas = {{"Hall", Rect(0, 0, 20, 6), 0, 0}, {"Wing", Rect(0, 6, 6, 14), 0, 0}};
        f.regions = {{"Door", {Rect(0, 5, 6, 7)}, 12}};
        // ASSERT returns from the function, which GoogleTest allows in SetUp but not in a
        // constructor.
        ASSERT_TRUE(system->Build(f));
        GameObject* model = nullptr;
        ai = MakeCharacter<AIController>(scene, model);
        animator = model->GetComponent<Animator>();
        ai->GetGameObject().AddComponent<NavAgent>();
        ai->GetGameObject().AddComponent<NavSeeker>();
        ai->GetGameObject().GetTransform().SetPosition({2, 0, 2});
        target = &scene.CreateObject("Slot")->GetTransform();
        scene.Begin();
    }
    // Runs 60 frames a second until the agent has arrived or the time is up; true means arrival.
    // The check follows the frame, so at least one frame runs for any positive time.
    bool Walk(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            loop.RunFrame(1.0f / 60, 0);
            if (ai->AI()->ReachedDestination()) return true;
        }
        return false;
    }
    Vector3 Pos() const { return ai->GetGameObject().GetTransform().Position(); }

    Scene scene;
    // The loop is built from the scene, so it has to be declared after it: members are initialized
    // in the order of declaration.
    Loop loop{scene, 0.02f};
    NavSystem* system = nullptr;
    AIController* ai = nullptr;
    Animator* animator = nullptr;
    Transform* target = nullptr;
};

TEST_F(AIControllerTest, InitializeStopsTheAgentAndMasksAlwaysHoldGround) {
    ai->Initialize(0);
    ASSERT_NE(ai->AI(), nullptr) << "found on the character";
    ASSERT_NE(ai->Seeker(), nullptr);
    EXPECT_FALSE(ai->AI()->IsOn());
    EXPECT_FALSE(ai->AI()->CanMove());
    EXPECT_EQ(ai->Seeker()->TraversableTags(), 1u) << "stage tag 0 still crosses Ground";
    ai->Initialize(12);
    EXPECT_EQ(ai->Seeker()->TraversableTags(), 13u);
    // The argument is a bit mask, and bit 0, the Ground, is always added: 12 is binary 1100 and
    // becomes 1101, which is 13, while 1 already has the bit and stays 1.
    const std::pair<int, NavMask> masks[] = {{0, 1}, {12, 13}, {1, 1}, {1 << 9, (1 << 9) | 1}};
    for (auto [tag, mask] : masks) {
        ai->SetGraphUpdateTag(tag);
        EXPECT_EQ(ai->Seeker()->TraversableTags(), mask) << tag;
    }
}

TEST_F(AIControllerTest, SetDestinationWalksThereAndClearStops) {
    ai->Initialize(0);
    target->SetPosition({15, 0, 3});
    ai->SetDestination(target, true);
    EXPECT_TRUE(ai->AI()->IsOn());
    EXPECT_TRUE(ai->AI()->CanMove());
    EXPECT_EQ(ai->AI()->Destination(), (Vector3{15, 0, 3}));
    EXPECT_EQ(ai->HumanState(), HumanState::Move);
    EXPECT_EQ(animator->GetInteger("State"), 1);
    EXPECT_TRUE(Walk(10));

    // Without the move animation the state is left alone.
    ai->SetState(HumanState::Bow, false);
    target->SetPosition({3, 0, 3});
    ai->SetDestination(target, false);
    EXPECT_EQ(ai->HumanState(), HumanState::Bow);
    // One frame lets the agent set off for the new target, so Clear has a walk to stop.
    loop.RunFrame(1.0f / 60, 0);
    ai->Clear();
    EXPECT_FALSE(ai->AI()->IsOn());
    EXPECT_FALSE(ai->AI()->CanMove());
    Vector3 stopped = Pos();
    // False for the whole second: a cleared agent does not report an arrival, and the exact
    // comparison below allows no drift.
    EXPECT_FALSE(Walk(1));
    EXPECT_EQ(Pos(), stopped);
}

TEST_F(AIControllerTest, GraphTagOpensTheWingOnlyWithItsBit) {
    ai->Initialize(0);
    // Only now does the band carry tag 12. The seeker's mask is 1, Ground alone, so the way into
    // the Wing is closed to it.
    system->Mesh().ApplyRegion("Door");
    target->SetPosition({3, 0, 12});
    ai->SetDestination(target, false);
    EXPECT_FALSE(Walk(1));
    EXPECT_TRUE(ai->AI()->IsUnreachable());
    // Bit 12 opens the doorway. The destination is not set again, so the agent has to find the new
    // route by itself.
    ai->SetGraphUpdateTag(1 << 12);
    EXPECT_TRUE(Walk(10));
}

TEST_F(AIControllerTest, SetPositionTeleportsAndDropsThePath) {
    ai->Initialize(0);
    target->SetPosition({18, 0, 3});
    ai->SetDestination(target, true);
    // One frame gives the agent time to start on the way to (18, 3) before it is moved.
    loop.RunFrame(1.0f / 60, 0);
    ai->SetPosition({16, 0, 4}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Pos(), (Vector3{16, 0, 4}));
    EXPECT_NEAR(ai->GetGameObject().GetTransform().EulerAngles().y, 90, 0.01f);
    // The destination survives the teleport: it is still about 2.2 units away, so the agent must
    // not report arrival yet.
    EXPECT_FALSE(ai->AI()->ReachedDestination());
    // From the new place it is well under a second away; the old path would take five.
    EXPECT_TRUE(Walk(1.0f));
}

TEST(AnimationReceiver, RelaysEventsToSubscribersInOrder) {
    Scene scene;
    GameObject* door = scene.CreateObject("LockerDoor");
    AnimationReceiver* r = door->AddComponent<AnimationReceiver>();
    scene.Begin();
    std::vector<std::string> heard;
    r->Receive("DoorOpen"); // nobody subscribed: ignored
    AnimationReceiver::Subscription a =
        r->AddReceiver([&](std::string_view e) { heard.push_back("a:" + std::string(e)); });
    r->AddReceiver([&](std::string_view e) { heard.push_back("b:" + std::string(e)); });
    SendAnimationEvent(*door, "DoorOpen"); // how the clips' events arrive
    // Removing by the returned subscription drops only the first subscriber, so the close event
    // reaches "b" alone.
    r->RemoveReceiver(a);
    r->Receive("DoorClose");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:DoorOpen", "b:DoorOpen", "b:DoorClose"}));
    r->Clear();
    EXPECT_EQ(r->ReceiverCount(), 0u);
    r->Receive("MassageHit");
    EXPECT_EQ(heard.size(), 3u);
}

TEST(AnimationReceiver, SubscribersMayChangeTheListWhileCalled) {
    Scene scene;
    AnimationReceiver* r = scene.CreateObject("Model")->AddComponent<AnimationReceiver>();
    int once = 0, later = 0;
    AnimationReceiver::Subscription self = 0;
    // The id is captured by reference because it is only known once AddReceiver has returned; by
    // the time an event arrives it is set. The subscriber then removes itself and adds another in
    // the middle of the delivery.
    self = r->AddReceiver([&](std::string_view) {
        ++once;
        r->RemoveReceiver(self);
        r->AddReceiver([&](std::string_view) { ++later; });
    });
    r->Receive("BathHit");
    EXPECT_EQ(once, 1);
    EXPECT_EQ(later, 0) << "a newcomer hears from the next event on";
    r->Receive("BathHit");
    EXPECT_EQ(once, 1);
    EXPECT_EQ(later, 1);
    // A copy (a template instantiated) starts without subscribers.
    AnimationReceiver copy(*r);
    EXPECT_EQ(copy.ReceiverCount(), 0u);
}
