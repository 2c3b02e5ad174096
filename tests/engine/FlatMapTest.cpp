/*
 * Checks that the map keeps entries in the order they were added, through updates and erasures,
 * and that it stays within reserved storage without moving.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/FlatMap.h"

using engine::FlatMap;

namespace {

std::vector<std::pair<int, float>> Entries(const FlatMap<int, float>& m) {
    return {m.begin(), m.end()};
}

} // namespace

TEST(FlatMap, KeepsEntriesInTheOrderAddedAndErasesWithoutReorderingTheRest) {
    FlatMap<int, float> m;
    m[30] = 3;
    m[10] = 1;
    m[20] = 2;
    m[10] += 5; // present: changed in place, not added again
    EXPECT_EQ(Entries(m), (std::vector<std::pair<int, float>>{{30, 3}, {10, 6}, {20, 2}}));
    EXPECT_EQ(m.count(10), 1u);
    EXPECT_EQ(m.count(40), 0u);
    EXPECT_EQ(m.find(40), m.end());
    ASSERT_NE(m.find(20), m.end());
    EXPECT_EQ(m.find(20)->second, 2);

    EXPECT_EQ(m.erase(30), 1u);
    EXPECT_EQ(m.erase(30), 0u);
    EXPECT_EQ(Entries(m), (std::vector<std::pair<int, float>>{{10, 6}, {20, 2}}));
    // Erasing through an iterator returns the entry that followed, here the one with key 20.
    const auto next = m.erase(m.find(10));
    ASSERT_NE(next, m.end());
    EXPECT_EQ(next->first, 20);
    EXPECT_EQ(m.size(), 1u);
    m[50]; // a new key gets a value-initialised value
    EXPECT_EQ(m.find(50)->second, 0.0f);
}

TEST(FlatMap, ReservedRoomIsKeptThroughAddsErasesAndClear) {
    FlatMap<int, float> m;
    m.reserve(8);
    m[0] = 0;
    // The address of the first entry stands for the storage, so one entry has to exist before it
    // can be taken.
    const auto* storage = &*m.begin();
    const std::size_t room = m.capacity();
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 8; ++k)
            m[k] = static_cast<float>(k);
        // Keys 0 to 7 fill the 8 reserved places, so one must go before key 100 is added, or the
        // map could outgrow its room.
        m.erase(3);
        m[100] = 1;
        m.clear();
        EXPECT_TRUE(m.empty());
    }
    m[1] = 1;
    EXPECT_EQ(m.capacity(), room);
    EXPECT_EQ(&*m.begin(), storage); // never moved: nothing was allocated after reserve
}
