// The synthesized sounds: there, bounded, quiet at their ends, the same on every start, and distinct.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundBank.h"

namespace {

using engine::SoundBank;
using engine::SoundId;

// The tests below loop over this list, so a sound that is not in it goes unchecked.
constexpr SoundId kAll[] = {SoundId::BundleCollected, SoundId::PaymentStep, SoundId::Purchase,
                            SoundId::PlayerLevelUp,   SoundId::Door,        SoundId::Water};

// The largest distance from zero, or 0 for no samples. A NaN would be passed over by std::max, so
// callers check for finite samples first.
float Peak(const std::vector<float>& s) {
    float most = 0;
    for (float v : s)
        most = std::max(most, std::fabs(v));
    return most;
}

} // namespace

TEST(SoundBank, EverySoundIsAudibleBoundedAndShortAndOneShotsEndInSilence) {
    const SoundBank bank;
    for (SoundId id : kAll) {
        SCOPED_TRACE(static_cast<int>(id));
        const std::vector<float>& s = bank.Samples(id);
        ASSERT_FALSE(s.empty());
        EXPECT_LE(s.size(), static_cast<std::size_t>(2 * bank.SampleRate())) << "longer than two seconds";
        for (float v : s)
            ASSERT_TRUE(std::isfinite(v) && v >= -1.0f && v <= 1.0f) << v;
        EXPECT_GT(Peak(s), 0.2f) << "too quiet to hear";
        // A loop never stops on its last sample; its seam is checked in the next test instead.
        if (SoundBank::Loops(id)) continue;
        // A sound that stops on a loud sample clicks.
        EXPECT_LT(std::fabs(s.front()), 0.05f);
        EXPECT_LT(std::fabs(s.back()), 0.02f);
    }
}

TEST(SoundBank, TheWaterLoopRunsFromItsEndIntoItsStartWithoutAJump) {
    const SoundBank bank;
    ASSERT_TRUE(SoundBank::Loops(SoundId::Water));
    const std::vector<float>& s = bank.Samples(SoundId::Water);
    float steepest = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        steepest = std::max(steepest, std::fabs(s[i] - s[i - 1]));
    // When the loop repeats, the last sample is followed by the first. That step may be no larger
    // than the steepest one inside the sound.
    EXPECT_LE(std::fabs(s.front() - s.back()), steepest);
    // Rules out a constant signal, for which the seam check would pass as 0 <= 0.
    EXPECT_GT(steepest, 0.0f);
    for (SoundId id : kAll) {
        if (id != SoundId::Water) {
            EXPECT_FALSE(SoundBank::Loops(id)) << static_cast<int>(id);
        }
    }
}

TEST(SoundBank, TheSameRateGivesTheSameSamplesAndOtherRatesTheSameLengths) {
    const SoundBank a, b, half(22050);
    EXPECT_EQ(half.SampleRate(), 22050);
    // A rate that is too low is raised to 8000.
    EXPECT_EQ(SoundBank(10).SampleRate(), 8000);
    for (SoundId id : kAll) {
        SCOPED_TRACE(static_cast<int>(id));
        EXPECT_EQ(a.Samples(id), b.Samples(id));
        const double seconds = static_cast<double>(a.Samples(id).size()) / a.SampleRate();
        const double halfSeconds = static_cast<double>(half.Samples(id).size()) / half.SampleRate();
        // Lengths are whole samples, so they cannot match exactly; one sample at 22050 Hz lasts
        // about 0.045 ms, well within the 1 ms allowed.
        EXPECT_NEAR(halfSeconds, seconds, 0.001);
    }
}

TEST(SoundBank, NoTwoSoundsAreAlike) {
    const SoundBank bank;
    // Taking only x < y visits each pair once and never compares a sound with itself.
    for (SoundId x : kAll)
        for (SoundId y : kAll)
            if (x < y) {
                const std::vector<float>&a = bank.Samples(x), &b = bank.Samples(y);
                const std::size_t n = std::min(a.size(), b.size());
                double diff = 0;
                for (std::size_t i = 0; i < n; ++i)
                    diff += std::fabs(a[i] - b[i]);
                // The mean difference per sample over the length both sounds have.
                EXPECT_GT(diff / static_cast<double>(n), 0.01)
                    << static_cast<int>(x) << " and " << static_cast<int>(y);
            }
}
