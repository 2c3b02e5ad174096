// A steady frame of the whole bath house allocates nothing: every pool, list and per-customer book has
// its room once the customers have been going round every facility for a while. Built into a test
// program of its own, which counts every heap allocation (app/AllocationCounter.cpp replaces the
// global operator new there, and only there).

#include <gtest/gtest.h>

#include <cstdint>

#include "OpenAllCrowd.h"
#include "SessionTestRun.h"
#include "StartUpTestSupport.h"
#include "app/AllocationCounter.h"
#include "game/data/UserDataManager.h"

namespace {

int* volatile g_sink = nullptr; // stored through, so the allocation cannot be left out

/// Allocations in `frames` frames after the crowd of `limit` (0: the stage's own) arriving every
/// `spawnInterval` seconds has settled for `settleFrames`, leaving out the frames that write the save
/// (at most one every few seconds, each a disk write of the whole record); `saves` gets their count.
std::uint64_t AllocationsOfSteadyFrames(int limit, float spawnInterval, int settleFrames, int frames,
                                        int& saves) {
    startup_test::LogCapture log; // a log line would allocate; there should be none
    open_all::OpenAllCrowd crowd(session_test::ContentDir(), 7, limit, spawnInterval, false);
    crowd.Fill(settleFrames);
    EXPECT_EQ(crowd.Error(), "");
    engine::SaveStore& store = crowd.Scene().FindObjectOfType<UserDataManager>()->Store();
    const std::size_t lines = log.Lines().size();
    std::uint64_t made = 0;
    saves = 0;
    for (int i = 0; i < frames; ++i) {
        const std::uint64_t before = AllocationCounter::Count(), writes = store.WriteCount();
        crowd.Frame();
        if (store.WriteCount() != writes)
            ++saves;
        else
            made += AllocationCounter::Count() - before;
    }
    EXPECT_EQ(log.Lines().size(), lines) << (log.Lines().size() > lines ? log.Lines()[lines].text : "");
    return made;
}

} // namespace

TEST(SteadyFrameAllocation, TheCountingOperatorNewSeesAnAllocation) {
    const std::uint64_t before = AllocationCounter::Count();
    g_sink = new int(3);
    const std::uint64_t after = AllocationCounter::Count();
    delete g_sink;
    EXPECT_EQ(after - before, 1u);
}

TEST(SteadyFrameAllocation, TheWholeBathHouseAtItsOwnLimitAllocatesNothingOnceEveryFacilityIsBusy) {
    // Eight minutes: the customers have paid, changed and gone round the facilities, the piles have
    // been collected (the saved money changes, so the game saves every 5 s).
    int saves = 0;
    EXPECT_EQ(AllocationsOfSteadyFrames(0, 0.01f, 8 * 60 * 60, 60 * 60, saves), 0u);
    EXPECT_GT(saves, 0);
    EXPECT_LE(saves, 60 / 5 + 1) << "the game saves every 5 s at the most";
}

TEST(SteadyFrameAllocation, ACrowdOf400AllocatesNothingOnceItHasGoneRoundTheHouse) {
    // The whole bath house held at 400 customers (one comes each frame while there is room): the
    // emoji over their heads, the bundles on the piles and in flight peak far above what the house's
    // own limit ever needs. Three minutes of play, then a minute with none.
    int saves = 0;
    EXPECT_EQ(AllocationsOfSteadyFrames(400, 0.01f, 3 * 60 * 60, 60 * 60, saves), 0u);
    EXPECT_GT(saves, 0);
}
