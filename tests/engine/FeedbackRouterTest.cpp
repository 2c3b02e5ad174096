// What a frame's sound and rumble requests become, under the player's two switches.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/audio/AudioEvents.h"
#include "engine/audio/FeedbackRouter.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/Mixer.h"

namespace {

using engine::FeedbackRouter;
using engine::Mixer;
using engine::SoundId;

// One bank serves all the tests. It is static, so it outlives every mixer that is built on it.
const engine::SoundBank& Bank() {
    static const engine::SoundBank bank;
    return bank;
}

/// A rumble device that keeps every call.
struct RecordingRumble : engine::HapticSink {
    std::vector<std::pair<float, int>> calls;
    void Rumble(float strength, int ms) override { calls.emplace_back(strength, ms); }
};

// Mixes the given number of frames, one float per frame, and tells whether all are exactly zero.
// This is not a passive look: it moves the mixer forward, so calls in a row hear successive
// stretches of sound.
bool Silent(Mixer& m, int frames = 1024) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    m.Mix(out.data(), frames);
    return std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; });
}

} // namespace

TEST(FeedbackRouter, RumbleReachesTheDeviceOnlyWhileTheHapticSwitchIsOnAndSwitchingOffStopsIt) {
    using Calls = std::vector<std::pair<float, int>>;
    // One frame's input: the state of the haptic switch at its end, and the rumbles asked for
    // before that.
    struct Frame {
        bool hapticOn;
        std::vector<std::pair<float, int>> asked;
    };
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        Calls expected;
    };
    const Case cases[] = {
        {"on: the request goes out", {{true, {{0.35f, 120}}}}, {{0.35f, 120}}},
        {"off: no call at all", {{false, {{0.35f, 120}}}, {false, {{0.6f, 260}}}, {false, {}}}, {}},
        {"on: the strongest of a frame, once",
         {{true, {{0.35f, 120}, {0.6f, 260}, {0.2f, 500}}}},
         {{0.6f, 260}}},
        {"on, then off: the running rumble is stopped, once",
         {{true, {{0.6f, 260}}}, {false, {}}, {false, {{0.35f, 120}}}},
         {{0.6f, 260}, {0, 0}}},
        {"on with nothing asked: no call", {{true, {}}, {true, {}}}, {}},
    };
    for (const Case& c : cases) {
        RecordingRumble device;
        // The router has no mixer here, and the sound tests give it no rumble device; either side
        // works without the other.
        FeedbackRouter router(nullptr, &device);
        for (const Frame& f : c.frames) {
            for (auto [strength, ms] : f.asked)
                router.Rumble(strength, ms);
            // EndFrame is where requests are settled. Of 0.35, 0.6 and 0.2 in one frame only the
            // 0.6 goes out, with its own 260 ms, not the longest duration. Switching off after a
            // rumble sends one call of strength 0 and length 0 as the stop.
            router.EndFrame(false, f.hapticOn);
        }
        EXPECT_EQ(device.calls, c.expected) << c.what;
    }
}

TEST(FeedbackRouter, SoundsOfAFramePlayOnlyWithTheSoundSwitchOnAndOffSilencesAtOnce) {
    Mixer mixer(Bank());
    FeedbackRouter router(&mixer, nullptr);
    router.Play(SoundId::Purchase);
    router.EndFrame(false, false);
    EXPECT_TRUE(Silent(mixer)) << "asked for with sound off";
    // Sound is on now, but the purchase was dropped when the previous frame ended with sound off.
    router.EndFrame(true, false);
    EXPECT_TRUE(Silent(mixer)) << "a request of an earlier frame is not kept for later";

    router.Play(SoundId::Purchase);
    router.Play(SoundId::Purchase); // the same frame: one sound
    router.EndFrame(true, false);
    EXPECT_FALSE(Silent(mixer));
    // Two plays of the same sound within a frame are merged, so only one voice runs.
    EXPECT_EQ(mixer.ActiveVoices(), 1);
    // The voice is still running here, so the silence that follows comes from the switch and not
    // from the sound having ended.
    router.EndFrame(false, false);
    EXPECT_TRUE(Silent(mixer));
}

TEST(FeedbackRouter, WaterPlaysWhileHeldLouderForMoreHeadsAndStopsWhenNobodyHoldsIt) {
    // The level is 0 for no holders, rises with their number and is capped at 1, so a crowd of 50
    // gets no more than full volume.
    EXPECT_EQ(FeedbackRouter::LoopLevel(0), 0.0f);
    EXPECT_GT(FeedbackRouter::LoopLevel(1), 0.0f);
    EXPECT_GT(FeedbackRouter::LoopLevel(3), FeedbackRouter::LoopLevel(1));
    EXPECT_EQ(FeedbackRouter::LoopLevel(50), 1.0f);

    Mixer mixer(Bank());
    FeedbackRouter router(&mixer, nullptr);
    // A hold lasts for one frame only and has to be repeated in each frame for the loop to go on.
    router.HoldLoop(SoundId::Water);
    router.EndFrame(true, false);
    EXPECT_FALSE(Silent(mixer, 8192));
    router.EndFrame(true, false); // nobody held it this frame
    // Length of the loop's fade in samples: ramp time times sample rate, plus 2 to cover
    // truncation and rounding. This stretch is mixed and discarded, because the water may still be
    // heard while it fades.
    const int fade = static_cast<int>(Mixer::kLoopRamp * static_cast<float>(Bank().SampleRate())) + 2;
    std::vector<float> out(static_cast<std::size_t>(fade));
    mixer.Mix(out.data(), fade);
    EXPECT_TRUE(Silent(mixer));

    router.HoldLoop(SoundId::Water);
    router.EndFrame(true, false);
    EXPECT_FALSE(Silent(mixer, 8192));
    router.HoldLoop(SoundId::Water);
    router.EndFrame(false, false);
    EXPECT_TRUE(Silent(mixer)) << "sound off stops the water at once, held or not";
}

TEST(FeedbackRouter, WithoutASinkTheGamesRequestsGoNowhereAndWithOneTheyReachIt) {
    RecordingRumble device;
    Mixer mixer(Bank());
    FeedbackRouter router(&mixer, &device);
    // The sinks are global, so the test first makes sure that no other test left one set.
    ASSERT_EQ(engine::AudioEvents::Sink(), nullptr);
    ASSERT_EQ(engine::Haptics::Sink(), nullptr);
    engine::AudioEvents::Play(SoundId::Door); // nowhere to go: nothing happens
    engine::Haptics::Rumble(0.5f, 100);

    engine::AudioEvents::SetSink(&router);
    engine::Haptics::SetSink(&router);
    engine::AudioEvents::Play(SoundId::Door);
    engine::Haptics::Rumble(0.5f, 100);
    // The requests already lie in the router, so the sinks can be cleared before the frame ends.
    // They must be cleared before the router goes out of scope, or the globals would point to a
    // dead object.
    engine::AudioEvents::SetSink(nullptr);
    engine::Haptics::SetSink(nullptr);
    router.EndFrame(true, true);
    // EndFrame only hands the sound over; the voice starts when the mixer next mixes, which the
    // Silent call below does.
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    EXPECT_FALSE(Silent(mixer));
    EXPECT_EQ(mixer.ActiveVoices(), 1);
    EXPECT_EQ(device.calls, (std::vector<std::pair<float, int>>{{0.5f, 100}}));
}
