/*
 * Checks how an Animation component plays one named clip at a time and sends the clip's timed
 * events to the sinks on its object. Play picks a clip and starts it from 0, each frame then steps
 * it by 1/8 s, and DoorEvents records what arrives. The tests follow playback through its end,
 * Stop, a disabled component, a clip change made from inside an event, looping and cloning, and
 * finish with the clips and events that AddClip turns away.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationEventSink.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// The name is stored before the other clip is started, so the log holds DoorOpen even when its
// handler replaces the clip that sent it.
class DoorEvents : public Cloneable<DoorEvents, Behaviour>, public AnimationEventSink {
  public:
    Events events;
    Animation* replayOnOpen = nullptr; // plays "Locker_Close" from inside the "DoorOpen" event
    void OnAnimationEvent(std::string_view name) override {
        events.emplace_back(name);
        if (replayOnOpen && name == "DoorOpen") replayOnOpen->Play("Locker_Close");
    }
};

constexpr float kFrame = 0.125f;

// Two sinks share the door with the Animation and a third sits on a child object, so tests can
// tell delivery to the whole object from delivery to its descendants.
class AnimationClip : public ::testing::Test {
  protected:
    Scene scene;
    Loop loop{scene, 1.0f};
    GameObject* door = scene.CreateObject("Door");
    Animation* animation = door->AddComponent<Animation>();
    DoorEvents* first = door->AddComponent<DoorEvents>();
    DoorEvents* second = door->AddComponent<DoorEvents>();
    DoorEvents* child = scene.CreateObject("Handle", &door->GetTransform())->AddComponent<DoorEvents>();

    void SetUp() override {
        // DoorOpen lies exactly at the clip's end and is listed before Creak, so the tests depend
        // both on sorting and on the last instant being included.
        animation->AddClip({"Locker_Open", 0.5f, false, {{0.5f, "DoorOpen"}, {0, "Creak"}}});
        animation->AddClip({"Locker_Close", 0.5f, false, {{0.25f, "DoorClose"}}});
        scene.Begin();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            loop.RunFrame(kFrame, 0);
    }
};

} // namespace

TEST_F(AnimationClip, ClipPlaysToItsEndOnceAndKeepsItsLastPose) {
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(animation->CurrentClip(), nullptr);
    ASSERT_TRUE(animation->Play("Locker_Open"));
    EXPECT_TRUE(animation->IsPlaying("Locker_Open"));
    EXPECT_FALSE(animation->IsPlaying("Locker_Close"));
    // 0.375 s, just short of the end; the next frame reaches 0.5 s, sends DoorOpen and stops
    // playback.
    Frames(3);
    EXPECT_EQ(first->events, Events{"Creak"});
    EXPECT_TRUE(animation->IsPlaying());
    Frames(1);
    EXPECT_EQ(first->events, (Events{"Creak", "DoorOpen"}));
    EXPECT_EQ(second->events, first->events); // every sink on the object
    EXPECT_TRUE(child->events.empty());       // but not those of other objects
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(animation->CurrentClip()->name, "Locker_Open");
    EXPECT_FLOAT_EQ(animation->NormalizedTime(), 1.0f);
    Frames(4);
    EXPECT_EQ(first->events.size(), 2u);
    // Frames after the end leave the time at 0.5, so the pose is held and nothing is sent twice.
    EXPECT_FLOAT_EQ(animation->Time(), 0.5f);

    animation->Play("Locker_Close");
    Frames(2);
    EXPECT_EQ(first->events.back(), "DoorClose");
    EXPECT_FLOAT_EQ(animation->Time(), 0.25f);
}

TEST_F(AnimationClip, StopHoldsThePoseAndPlayRestarts) {
    animation->Play("Locker_Open");
    Frames(2);
    animation->Stop();
    Frames(4);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(animation->Time(), 0.25f);
    // Stopped at 0.25 s, so DoorOpen at 0.5 s was never reached.
    EXPECT_EQ(first->events, Events{"Creak"});
    animation->Play("Locker_Open"); // from the start again, time-0 event included
    EXPECT_FLOAT_EQ(animation->Time(), 0.0f);
    Frames(1);
    EXPECT_EQ(first->events, (Events{"Creak", "Creak"}));

    Log::SetConsole(false);
    // An unknown name returns false and leaves the running clip and its time as they were.
    EXPECT_FALSE(animation->Play("Locker_Slam"));
    Log::SetConsole(true);
    EXPECT_TRUE(animation->IsPlaying("Locker_Open"));
    EXPECT_FLOAT_EQ(animation->Time(), kFrame);

    // Disabled: frozen.
    animation->SetEnabled(false);
    Frames(8);
    EXPECT_FLOAT_EQ(animation->Time(), kFrame);
    EXPECT_EQ(first->events.size(), 2u);
}

TEST_F(AnimationClip, ClipStartedFromAnEventReplacesTheRestOfTheStep) {
    animation->AddClip(
        {"Locker_Wobble", 1.0f, true, {{0.5f, "DoorOpen"}, {0.5f, "Rattle"}, {0.75f, "Late"}}});
    // The first sink changes the clip while the second has yet to hear of the event, so delivery
    // must not depend on the old clip still being current.
    first->replayOnOpen = animation;
    animation->Play("Locker_Wobble");
    Frames(4); // reaches 0.5: DoorOpen starts the close clip, Rattle of the old clip is not sent
    EXPECT_EQ(first->events, Events{"DoorOpen"});
    EXPECT_EQ(second->events, Events{"DoorOpen"}); // the event itself still reaches every sink
    EXPECT_TRUE(animation->IsPlaying("Locker_Close"));
    // The new clip gets none of the current frame's time. It therefore needs two full frames to
    // reach DoorClose at 0.25 s.
    EXPECT_FLOAT_EQ(animation->Time(), 0.0f);
    Frames(2);
    EXPECT_EQ(first->events, (Events{"DoorOpen", "DoorClose"}));
}

TEST_F(AnimationClip, LoopingClipKeepsPlayingAndFiresEachPass) {
    animation->AddClip({"Locker_Idle", 0.5f, true, {{0.25f, "Tick"}}});
    animation->Play("Locker_Idle");
    // Ticks fall at 0.25, 0.75 and 1.25 s. The run ends exactly on a wrap, so the normalized time
    // reads 0, not 1.
    Frames(12); // 1.5 s: three passes
    EXPECT_EQ(first->events, (Events{"Tick", "Tick", "Tick"}));
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(animation->NormalizedTime(), 0.0f);
}

TEST_F(AnimationClip, CloneCarriesItsOwnClipsAndPlayback) {
    GameObject* prefab = scene.CreateTemplate("Locker");
    auto* a = prefab->AddComponent<Animation>();
    a->AddClip({"Locker_Open", 1.0f, false, {}});
    // Playback is started on the template so that the copy has a current clip to carry over.
    a->Play("Locker_Open");
    GameObject* copy = scene.Instantiate(*prefab);
    auto* b = copy->GetComponent<Animation>();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->CurrentClip(), nullptr);
    // The current clip has to point into the copy's own clip list. A pointer copied as it stands
    // would still lead to the template's clip and depend on the template staying alive.
    EXPECT_EQ(b->CurrentClip(), b->FindClip("Locker_Open")); // not the template's clip
    EXPECT_NE(b->CurrentClip(), a->CurrentClip());
    EXPECT_TRUE(b->IsPlaying());
    Frames(2);
    EXPECT_FLOAT_EQ(b->Time(), 0.25f);
    EXPECT_FLOAT_EQ(a->Time(), 0.0f); // templates do not run
}

TEST_F(AnimationClip, BadClipsAreRefused) {
    Log::SetConsole(false);
    int errors = 0;
    int hook =
        Log::AddHook([&](std::string_view, std::string_view, LogLevel l) { errors += l == LogLevel::Error; });
    EXPECT_FALSE(animation->AddClip({"Locker_Open", 2.0f, false, {}}));
    EXPECT_FALSE(animation->AddClip({"Broken", std::numeric_limits<float>::infinity(), false, {}}));
    // Only the event before time 0 is dropped; the clip is added with the one that is left.
    EXPECT_TRUE(animation->AddClip({"Odd", 1.0f, false, {{-0.5f, "Early"}, {0.5f, "Fine"}}}));
    Log::RemoveHook(hook);
    Log::SetConsole(true);
    // The second Locker_Open, the infinite length and the early event.
    EXPECT_EQ(errors, 3);
    // The first clip of that name stays, with its length of 0.5 and not 2.
    EXPECT_FLOAT_EQ(animation->FindClip("Locker_Open")->length, 0.5f);
    EXPECT_EQ(animation->FindClip("Broken"), nullptr);
    ASSERT_EQ(animation->FindClip("Odd")->events.size(), 1u);
}
