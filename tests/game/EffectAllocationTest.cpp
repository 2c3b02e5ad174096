// Effects in a crowd: once the manager has made them, showing them all at once allocates nothing,
// their lifetimes included. Built into the allocation-counting test program.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "EffectTestScene.h"
#include "app/AllocationCounter.h"

TEST(EffectAllocation, ACrowdOfTimedEffectsStartsItsLifetimesWithoutGrowingTheRoutines) {
    constexpr std::size_t kCrowd = 300;
    EffectTestScene t(1.5f);
    ASSERT_TRUE(t.manager->Reserve(EffectType::Frost, kCrowd));
    std::vector<Effect*> shown;
    shown.reserve(kCrowd);
    const std::uint64_t before = AllocationCounter::Count();
    for (std::size_t i = 0; i < kCrowd; ++i) {
        Effect* e = t.manager->GenerateEffect(EffectType::Frost);
        if (!e) break;
        e->Initialize(EffectParameters{});
        shown.push_back(e);
    }
    const std::uint64_t made = AllocationCounter::Count() - before;
    ASSERT_EQ(shown.size(), kCrowd);
    EXPECT_EQ(made, 0u);
    EXPECT_EQ(t.scene.Routines().ActiveCount(), kCrowd);
    t.RunUntil(1.5); // every lifetime ends together
    EXPECT_TRUE(t.manager->UseList().empty());
}

TEST(EffectAllocation, EffectsMadeAheadForTheStationsComeWithoutAllocating) {
    // A station's share (a shower head's sprays) made at start: the pool's first highs take them.
    constexpr std::size_t kHeads = 40;
    EffectTestScene t(1.5f);
    std::vector<int> heads(kHeads);
    for (const int& head : heads)
        ASSERT_TRUE(t.manager->MakeAhead(EffectType::Shower, 2, &head));
    std::vector<Effect*> shown;
    shown.reserve(2 * kHeads);
    const std::uint64_t before = AllocationCounter::Count();
    for (std::size_t i = 0; i < 2 * kHeads; ++i) {
        Effect* e = t.manager->GenerateEffect(EffectType::Shower);
        if (!e) break;
        e->Initialize(EffectParameters{});
        shown.push_back(e);
    }
    const std::uint64_t made = AllocationCounter::Count() - before;
    ASSERT_EQ(shown.size(), 2 * kHeads);
    EXPECT_EQ(made, 0u);
    EXPECT_EQ(t.manager->AheadCount(EffectType::Shower), 0u);
    t.RunUntil(1.5);
    EXPECT_TRUE(t.manager->UseList().empty());
}
