// The mixer: what it plays, how voices add up and are limited, the loops, and the master switch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

using engine::Mixer;
using engine::SoundBank;
using engine::SoundId;

// One bank, built on first use and shared by the tests, so the expected values are read from the
// same samples the mixer plays.
const SoundBank& Bank() {
    static const SoundBank bank;
    return bank;
}

// Each call moves the playing sounds on by `frames` samples, so successive calls give successive
// stretches. The filler 7 lies outside the mixer's range of -1 to 1, so a sample left unwritten
// cannot pass for silence or sound.
std::vector<float> MixOf(Mixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames), 7.0f); // stale data must be overwritten
    m.Mix(out.data(), frames);
    return out;
}

bool Silent(const std::vector<float>& buffer) {
    return std::all_of(buffer.begin(), buffer.end(), [](float v) { return v == 0.0f; });
}

// The gain comes before the clamp, so a sum above 1 is cut only if it is still above 1 after the
// master gain.
float Expected(float sum) {
    return std::clamp(sum * Mixer::kMasterGain, -1.0f, 1.0f);
}

} // namespace

TEST(Mixer, OneSoundPlaysItsSamplesAtItsGainThenTheVoiceEnds) {
    Mixer m(Bank());
    m.SetEnabled(true);
    m.Play(SoundId::Door, 0.5f);
    const std::vector<float>& door = Bank().Samples(SoundId::Door);
    const int first = 300;
    std::vector<float> out = MixOf(m, first);
    for (int i = 0; i < first; ++i)
        ASSERT_FLOAT_EQ(out[i], Expected(door[i] * 0.5f)) << i;
    EXPECT_EQ(m.ActiveVoices(), 1);
    // The rest of the sound, then silence in the same buffer.
    out = MixOf(m, static_cast<int>(door.size()) - first + 100);
    // The voice goes on where the last buffer ended: sample 10 here is sample 310 of the door.
    EXPECT_FLOAT_EQ(out[10], Expected(door[first + 10] * 0.5f));
    EXPECT_TRUE(std::all_of(out.end() - 100, out.end(), [](float v) { return v == 0.0f; }));
    EXPECT_EQ(m.ActiveVoices(), 0);
    EXPECT_TRUE(Silent(MixOf(m, 256)));
}

TEST(Mixer, VoicesAddUpAndTheSumIsKeptWithinOne) {
    Mixer m(Bank());
    m.SetEnabled(true);
    m.Play(SoundId::Door, 0.8f);
    m.Play(SoundId::Purchase, 0.6f);
    const std::vector<float>&door = Bank().Samples(SoundId::Door), &buy = Bank().Samples(SoundId::Purchase);
    std::vector<float> out = MixOf(m, 2000);
    float loudest = 0;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_FLOAT_EQ(out[i], Expected(door[i] * 0.8f + buy[i] * 0.6f)) << i;
        loudest = std::max(loudest, std::fabs(out[i]));
    }
    // Guards the comparison above, which two silent sounds would also pass.
    EXPECT_GT(loudest, 0.1f);
    EXPECT_EQ(m.ActiveVoices(), 2);

    // Many loud sounds at once: clipped, never past one.
    for (int i = 0; i < 12; ++i)
        m.Play(i % 2 ? SoundId::PlayerLevelUp : SoundId::Purchase, 1.0f);
    for (float v : MixOf(m, 4000))
        ASSERT_LE(std::fabs(v), 1.0f);
}

TEST(Mixer, VoicesAreLimitedPerSoundAndInAll) {
    struct Case {
        const char* what;
        std::vector<SoundId> played;
        int voices;
    };
    const Case cases[] = {
        {"six of one kind keep four", std::vector<SoundId>(6, SoundId::BundleCollected),
         Mixer::kMaxSameSound},
        {"three of one kind keep three", std::vector<SoundId>(3, SoundId::PaymentStep), 3},
        {"twenty of five kinds keep sixteen",
         [] {
             std::vector<SoundId> v;
             // Twenty over five kinds is four of each, which the limit per sound allows, so only
             // the limit on all voices can bring the count down to sixteen.
             for (int i = 0; i < 20; ++i)
                 v.push_back(static_cast<SoundId>(i % 5));
             return v;
         }(),
         Mixer::kMaxVoices},
        {"a loop is not played as a one-shot", {SoundId::Water}, 0},
    };
    for (const Case& c : cases) {
        Mixer m(Bank());
        m.SetEnabled(true);
        for (SoundId id : c.played)
            m.Play(id);
        // Sixteen samples are too few for these sounds to run out, so each voice that was let in
        // is still there to count.
        MixOf(m, 16);
        EXPECT_EQ(m.ActiveVoices(), c.voices) << c.what;
    }
}

TEST(Mixer, SwitchedOffItIsSilentAndSwitchingOffMidSoundSilencesTheNextBuffer) {
    Mixer m(Bank());
    EXPECT_FALSE(m.Enabled()) << "off until the saved switch says otherwise";
    // A sound asked for while the mixer is off is dropped, not kept for later, but the loop level
    // set next is remembered.
    m.Play(SoundId::Purchase);
    m.SetLoopLevel(SoundId::Water, 1.0f);
    EXPECT_TRUE(Silent(MixOf(m, 1024)));
    EXPECT_EQ(m.ActiveVoices(), 0);

    m.SetEnabled(true);
    m.Play(SoundId::PlayerLevelUp);
    EXPECT_FALSE(Silent(MixOf(m, 1024)));
    m.SetEnabled(false);
    EXPECT_TRUE(Silent(MixOf(m, 1024))) << "the level-up and the water must stop at once";
    // Switched on again, the cut sound does not come back; the held loop fades in from quiet.
    m.SetEnabled(true);
    // The level goes to 0 before the next buffer, while the loop has not begun to rise again.
    // Anything heard after that could only be the cut level-up sound.
    m.SetLoopLevel(SoundId::Water, 0);
    EXPECT_TRUE(Silent(MixOf(m, 1024)));
    EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(Mixer, ALoopPlaysRoundAndRoundAtItsLevelAndFadesOut) {
    Mixer m(Bank());
    m.SetEnabled(true);
    m.SetLoopLevel(SoundId::Water, 1.0f);
    const std::vector<float>& water = Bank().Samples(SoundId::Water);
    // The ramp is a time in seconds; times the sample rate it gives the length of the fade in
    // samples. The extra 2 covers the fraction lost in the cast and rounding in the fade's last
    // steps.
    const int ramp = static_cast<int>(Mixer::kLoopRamp * static_cast<float>(Bank().SampleRate())) + 2;
    // Past the fade-in and past the loop's end: the samples again from the start.
    const int length = static_cast<int>(water.size());
    // 500 samples more than the loop holds, so the buffer crosses the seam once. Sample length + 7
    // must equal sample 7 at full level, with no gap and no new fade.
    std::vector<float> out = MixOf(m, length + 500);
    for (int i = ramp; i < length; i += 97)
        ASSERT_FLOAT_EQ(out[i], Expected(water[i])) << i;
    for (int i = length; i < length + 500; i += 7)
        ASSERT_FLOAT_EQ(out[i], Expected(water[i - length])) << i;
    EXPECT_LT(std::fabs(out[0]), 0.01f) << "a loop starts from quiet";
    // Half the level, then none: after the fade the loop is silent.
    m.SetLoopLevel(SoundId::Water, 0.5f);
    out = MixOf(m, ramp + 100);
    // The place in the loop keeps moving while the level fades. The first buffer used length + 500
    // samples and this one is ramp + 50 further on, so the remainder by the length gives the
    // sample to expect, now at half level.
    EXPECT_FLOAT_EQ(out[ramp + 50], Expected(water[(length + 500 + ramp + 50) % length] * 0.5f));
    m.SetLoopLevel(SoundId::Water, 0);
    // This buffer takes up the whole fade to 0, so the next one must be exactly silent.
    MixOf(m, ramp);
    EXPECT_TRUE(Silent(MixOf(m, 512)));
}
