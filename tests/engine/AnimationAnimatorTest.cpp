/*
 * Checks how an Animator moves between the states of a controller, steps the clip of the current
 * state and sends its timed events. The test sets an integer and a trigger, the next frame takes
 * them up, and events go to sinks on the animator's own object, where EventLog records them.
 * Further tests cover the bone lookup with its cache, what a clone shares and what it must find
 * anew, and which states and events a controller refuses. Animator tests run in frames of 1/8 s,
 * so event times are met exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationEventSink.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Receives events only because it sits on the same object as the Animator.
class EventLog : public Cloneable<EventLog, Behaviour>, public AnimationEventSink {
  public:
    std::vector<std::string> events;
    void OnAnimationEvent(std::string_view name) override { events.emplace_back(name); }
};

using Events = std::vector<std::string>;

// Idle is added first, which makes it the default state. The state numbers have gaps, so they are
// keys, not positions. Idle's events are listed out of time order on purpose, since AddState sorts
// them. The result is const and shared, so several animators can use one controller.
std::shared_ptr<const AnimatorController> MakeController() {
    auto c = std::make_shared<AnimatorController>("Human");
    c->AddState(0, {"Idle", 1.0f, true, {{0.5f, "IdleMid"}, {0, "IdleStart"}}});
    c->AddState(3, {"Massage", 1.0f, true, {{0.25f, "MassageHit"}}});
    c->AddState(5, {"Bow", 0.5f, false, {{0.5f, "BowEnd"}}});
    return c;
}

// Frames of 1/8 s so that every time below is exact in floating point.
constexpr float kFrame = 0.125f;

// The members are initialised in the order they are declared and each uses earlier ones, so scene
// has to stay first; it is also destroyed last.
class AnimationAnimator : public ::testing::Test {
  protected:
    Scene scene;
    Loop loop{scene, 1.0f};
    GameObject* model = scene.CreateObject("Model");
    Animator* animator = model->AddComponent<Animator>();
    EventLog* log = model->AddComponent<EventLog>();

    // The controller is set before any frame runs, so tests start in Idle at time 0 with nothing
    // sent yet.
    void SetUp() override {
        animator->SetController(MakeController());
        scene.Begin();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            loop.RunFrame(kFrame, 0);
    }
    // The integer only selects a state and the trigger makes the animator act on it. Nothing
    // switches until the next frame, so callers follow this with Frames.
    void ChangeState(int state) {
        animator->SetInteger("State", state);
        animator->SetTrigger("ChangeState");
    }
};

} // namespace

TEST_F(AnimationAnimator, TriggerSwitchesToTheSelectedStateFromTimeZero) {
    EXPECT_EQ(animator->CurrentState(), 0);
    ASSERT_NE(animator->CurrentClip(), nullptr);
    EXPECT_EQ(animator->CurrentClip()->name, "Idle");
    Frames(3);
    animator->SetInteger("State", 3); // no trigger: nothing changes
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), 0);
    // The frame that saw State = 3 without a trigger still advanced Idle: four frames, 0.5 s.
    EXPECT_FLOAT_EQ(animator->StateTime(), 4 * kFrame);

    animator->SetTrigger("ChangeState");
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), 3);
    EXPECT_EQ(animator->CurrentClip()->name, "Massage");
    EXPECT_FLOAT_EQ(animator->StateTime(), kFrame); // entered at 0, then stepped this frame
    EXPECT_FALSE(animator->IsTriggerSet("ChangeState"));

    // A selected state the controller lacks: logged, the trigger is used up, the state stays.
    Log::SetConsole(false);
    // The hook counts warnings even with the console switched off. Both the hook and the console
    // setting are global, so they are put back before the test goes on.
    int warnings = 0;
    int hook = Log::AddHook(
        [&](std::string_view, std::string_view, LogLevel l) { warnings += l == LogLevel::Warning; });
    ChangeState(42);
    Frames(1);
    Log::RemoveHook(hook);
    Log::SetConsole(true);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(animator->CurrentState(), 3);
    // The failed switch does not disturb playback: Massage goes on from 0.125 s to 0.25 s instead
    // of restarting.
    EXPECT_FLOAT_EQ(animator->StateTime(), 2 * kFrame);
    EXPECT_FALSE(animator->IsTriggerSet("ChangeState"));

    // Re-selecting the current state restarts it.
    Frames(2);
    ChangeState(3);
    Frames(1);
    // Massage had reached 0.5 s. The restart sets it to 0 and the same frame then steps it by
    // 0.125 s.
    EXPECT_FLOAT_EQ(animator->StateTime(), kFrame);
}

TEST_F(AnimationAnimator, ParametersByNameReadZeroUntilSet) {
    EXPECT_EQ(animator->GetInteger("Nope"), 0);
    EXPECT_EQ(animator->GetFloat("Speed"), 0);
    EXPECT_FALSE(animator->GetBool("Sitting"));
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
    animator->SetFloat("Speed", 2.5f);
    animator->SetFloat("CleanSpeed", 1.5f);
    // Setting Speed again must replace its value and leave CleanSpeed alone, even though one name
    // ends with the other.
    animator->SetFloat("Speed", 3.0f);
    animator->SetBool("Sitting", true);
    animator->SetInteger("State", 7);
    animator->SetTrigger("Jump");
    EXPECT_EQ(animator->GetFloat("Speed"), 3.0f);
    EXPECT_EQ(animator->GetFloat("CleanSpeed"), 1.5f);
    EXPECT_TRUE(animator->GetBool("Sitting"));
    EXPECT_EQ(animator->GetInteger("State"), 7);
    EXPECT_EQ(animator->GetInteger("Speed"), 0); // kinds are kept apart
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
    animator->ResetTrigger("Jump");
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
}

TEST_F(AnimationAnimator, EventsFireOncePerCrossingIncludingTimeZeroAndLoopWraps) {
    Frames(1);
    EXPECT_EQ(log->events, Events{"IdleStart"}); // the event at 0 fires on entering
    Frames(3);
    EXPECT_EQ(log->events, (Events{"IdleStart", "IdleMid"})); // reached 0.5 exactly
    Frames(1);
    EXPECT_EQ(log->events.size(), 2u);
    Frames(3); // 1.0: wraps to 0
    Frames(8);
    // After 16 frames, 2 s in all, the start event has fired at 0, 1 and 2 s and the middle one at
    // 0.5 and 1.5 s. Landing exactly on the end of a pass already counts as the start of the next.
    EXPECT_EQ(log->events, (Events{"IdleStart", "IdleMid", "IdleStart", "IdleMid", "IdleStart"}));

    // A step longer than a pass fires each event once per pass crossed: 2.5 s from a fresh start.
    log->events.clear();
    // Selecting Idle again puts the time back to 0, so the long step covers 0 to 2.5 s: starts at
    // 0, 1 and 2, middles at 0.5, 1.5 and 2.5. The time left within the pass is 0.5.
    ChangeState(0);
    animator->SetSpeed(20);
    Frames(1);
    EXPECT_EQ(log->events, (Events{"IdleStart", "IdleMid", "IdleStart", "IdleMid", "IdleStart", "IdleMid"}));
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.5f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
}

TEST_F(AnimationAnimator, StateThatDoesNotLoopHoldsItsEnd) {
    ChangeState(5);
    Frames(3);
    // Besides BowEnd not being due at 0.375 s, this shows that the trigger is taken before the
    // step: had Idle been stepped first, IdleStart would be here.
    EXPECT_TRUE(log->events.empty());
    Frames(1); // 0.5 s: the end
    EXPECT_EQ(log->events, Events{"BowEnd"});
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);
    Frames(5);
    // The time stays at the end, and an event lying exactly there must not fire again on each
    // later frame.
    EXPECT_EQ(log->events, Events{"BowEnd"});
    EXPECT_EQ(animator->CurrentState(), 5);
}

TEST_F(AnimationAnimator, DisabledAnimatorFreezesAndFiresNothing) {
    ChangeState(3);
    Frames(1);
    log->events.clear();
    animator->SetEnabled(false);
    // Parameters can be set while the animator is disabled. They are stored and wait for the next
    // frame in which it runs.
    ChangeState(5);
    Frames(8); // would cross MassageHit and switch states
    EXPECT_TRUE(log->events.empty());
    EXPECT_EQ(animator->CurrentState(), 3);
    EXPECT_FLOAT_EQ(animator->StateTime(), kFrame);

    animator->SetEnabled(true); // the pending trigger is taken on the first frame back
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), 5);

    // Switched off by a handler: the rest of that step's events are not sent.
    auto c = std::make_shared<AnimatorController>();
    // Both events are due at time 0, so they belong to the same step and the first one's handler
    // can stop the second.
    c->AddState(1, {"Hits", 1.0f, false, {{0, "A"}, {0, "B"}}});
    animator->SetController(c);
    struct Stopper : Cloneable<Stopper, Behaviour>, AnimationEventSink {
        Animator* animator = nullptr;
        void OnAnimationEvent(std::string_view) override { animator->SetEnabled(false); }
    };
    model->AddComponent<Stopper>()->animator = animator;
    log->events.clear();
    Frames(1);
    // The log gets A, Stopper disables the animator during that same event, and B is dropped
    // although it was already due.
    EXPECT_EQ(log->events, Events{"A"});
}

TEST_F(AnimationAnimator, BonesAreFoundByNameAmongDescendantsAndCached) {
    Transform* armature = &scene.CreateObject("Armature", &model->GetTransform())->GetTransform();
    Transform* hips = &scene.CreateObject("Hips", armature)->GetTransform();
    Transform* spine = &scene.CreateObject("Spine", hips)->GetTransform();
    Transform* chest = &scene.CreateObject("Chest", spine)->GetTransform();
    // Neck is made only to put Head one level deeper; the search has to go through the whole
    // subtree, not just direct children.
    Transform* head =
        &scene.CreateObject("Head", &scene.CreateObject("Neck", chest)->GetTransform())->GetTransform();
    Transform* hand = &scene.CreateObject("LeftHand", chest)->GetTransform();
    EXPECT_EQ(animator->GetBoneTransform(HumanBone::Hips), hips);
    EXPECT_EQ(animator->GetBoneTransform(HumanBone::Chest), chest);
    EXPECT_EQ(animator->GetBoneTransform(HumanBone::Head), head);
    EXPECT_EQ(animator->GetBoneTransform(HumanBone::LeftHand), hand);
    Log::SetConsole(false);
    EXPECT_EQ(animator->GetBoneTransform(HumanBone::RightFoot), nullptr);
    Log::SetConsole(true);
    // A second search by name would now fail, so getting the same transform back proves that the
    // first result was kept.
    chest->GetGameObject().SetName("Renamed");
    EXPECT_EQ(animator->GetBoneTransform(HumanBone::Chest), chest);
}

TEST(AnimationAnimatorClone, CloneFindsItsOwnBonesAndKeepsItsParameters) {
    Scene scene;
    GameObject* prefab = scene.CreateTemplate("Customer");
    GameObject* model = scene.CreateObject("Model", &prefab->GetTransform());
    scene.CreateObject("Chest", &scene.CreateObject("Hips", &model->GetTransform())->GetTransform());
    auto* animator = model->AddComponent<Animator>();
    animator->SetController(MakeController());
    animator->SetInteger("State", 5);
    // The lookup is made before the copy on purpose. A clone that took over the filled cache would
    // return the template's chest and move the wrong skeleton.
    Transform* prefabChest = animator->GetBoneTransform(HumanBone::Chest); // fills the cache
    ASSERT_NE(prefabChest, nullptr);

    GameObject* copy = scene.Instantiate(*prefab);
    auto* copied = copy->GetComponentInChildren<Animator>(true);
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, animator);
    Transform* chest = copied->GetBoneTransform(HumanBone::Chest);
    ASSERT_NE(chest, nullptr);
    EXPECT_NE(chest, prefabChest);
    EXPECT_TRUE(chest->IsChildOf(copy->GetTransform()));
    EXPECT_EQ(copied->GetInteger("State"), 5);
    // The controller is shared, not copied, which is why the two clip pointers below are equal as
    // well.
    EXPECT_EQ(copied->Controller(), animator->Controller());
    EXPECT_EQ(copied->CurrentClip(), animator->CurrentClip()); // the shared controller's clip
}

TEST(AnimationController, RefusesDuplicateStatesAndBadClips) {
    Log::SetConsole(false);
    int errors = 0;
    int hook =
        Log::AddHook([&](std::string_view, std::string_view, LogLevel l) { errors += l == LogLevel::Error; });
    AnimatorController c("Human");
    // The clip is 1 s long, so Late at 1.5 s is dropped with an error, but the state itself is
    // still accepted.
    EXPECT_TRUE(c.AddState(2, {"Walk", 1, true, {{0.75f, "Step"}, {1.5f, "Late"}, {0.25f, "Step"}}}));
    EXPECT_FALSE(c.AddState(2, {"Other", 1, false, {}}));
    EXPECT_FALSE(c.AddState(4, {"Broken", -1, false, {}}));
    // A length of 0 is allowed, unlike a negative one, and logs no error; the loop flag is simply
    // turned off.
    EXPECT_TRUE(c.AddState(6, {"Pose", 0, true, {}}));
    Log::RemoveHook(hook);
    Log::SetConsole(true);
    EXPECT_EQ(errors, 3); // the late event, the duplicate, the negative length
    // States 2 and 6. The refused duplicate did not replace Walk either, as its events below show.
    EXPECT_EQ(c.StateCount(), 2u);
    EXPECT_EQ(c.DefaultState(), 2); // the first state added
    const AnimationClipData* walk = c.FindState(2);
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->events.size(), 2u); // sorted, the one past the end dropped
    EXPECT_EQ(walk->events[0].time, 0.25f);
    EXPECT_FALSE(c.FindState(6)->loop); // nothing to loop over
    c.SetDefaultState(6);
    EXPECT_EQ(c.DefaultState(), 6);
}
