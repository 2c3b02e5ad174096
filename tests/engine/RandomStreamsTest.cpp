/*
 * Checks that simulation draws (Random) and presentation draws (PresentationRng) come from two
 * streams that one seed restarts together and that otherwise do not touch each other. Both streams
 * are shared by the whole process, so the tests that compare them seed first. The range test seeds
 * a RandomStream object of its own.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/PresentationRng.h"
#include "engine/core/Random.h"
#include "engine/core/RandomStream.h"

using engine::PresentationRng;
using engine::Random;

namespace {

template <class Stream> std::vector<std::uint32_t> Draws(int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Stream::Next());
    return out;
}

} // namespace

TEST(RandomStreams, EachStreamMovesOnlyWhenItIsDrawnFrom) {
    Random::Seed(5);
    const auto simulation = Random::State();
    const auto presentation = PresentationRng::State();
    for (int i = 0; i < 100; ++i) {
        PresentationRng::Next();
        PresentationRng::Range(0, 10);
        PresentationRng::InsideUnitSphere();
    }
    EXPECT_EQ(Random::State(), simulation) << "a presentation draw moved the simulation stream";
    EXPECT_NE(PresentationRng::State(), presentation);

    // Puts both streams back to where they stood when `presentation` was captured, though 300
    // calls have moved that stream since.
    Random::Seed(5);
    for (int i = 0; i < 100; ++i)
        Random::Value();
    EXPECT_EQ(PresentationRng::State(), presentation) << "a simulation draw moved the presentation stream";
}

TEST(RandomStreams, TheSeedAloneDecidesBothStreams) {
    Random::Seed(42);
    const auto simulation = Draws<Random>(16);
    const auto presentation = Draws<PresentationRng>(16);
    EXPECT_NE(simulation, presentation);

    // Whatever was drawn before, seeding again starts both streams over.
    Draws<PresentationRng>(1000);
    Draws<Random>(7);
    Random::Seed(42);
    // Read in the opposite order to the first time: how draws from the two streams interleave does
    // not matter.
    EXPECT_EQ(Draws<PresentationRng>(16), presentation);
    EXPECT_EQ(Draws<Random>(16), simulation);

    Random::Seed(43);
    EXPECT_NE(Draws<PresentationRng>(16), presentation);
    EXPECT_EQ(Random::CurrentSeed(), 43u);
}

TEST(RandomStreams, DrawsStayInTheirRanges) {
    engine::RandomStream s;
    s.Seed(9);
    EXPECT_EQ(s.Range(3, 3), 3);
    // A reversed range gives its first bound, as an empty one does.
    EXPECT_EQ(s.Range(3, -1), 3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int r = s.Range(-2, 4);
        ASSERT_GE(r, -2);
        ASSERT_LT(r, 4);
        seen.insert(r);
        const float v = s.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float f = s.Range(-5.0f, 5.0f);
        ASSERT_GE(f, -5.0f);
        ASSERT_LE(f, 5.0f);
        ASSERT_LE(s.InsideUnitSphere().SqrMagnitude(), 1.0f);
    }
    // -2 to 3 are six values: the upper bound 4 is never drawn, and the others all turn up.
    EXPECT_EQ(seen.size(), 6u);
}
