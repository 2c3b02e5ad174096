// A steady frame of the whole bath house allocates nothing: every pool, list and per-customer book has
// its room once the crowd has come and every facility has been busy for a while. Built into a test
// program of its own, which counts every heap allocation (app/AllocationCounter.cpp replaces the
// global operator new there, and only there).

#include <gtest/gtest.h>

#include <cstdint>

#include "OpenAllCrowd.h"
#include "SessionTestRun.h"
#include "StartUpTestSupport.h"
#include "app/AllocationCounter.h"

namespace {

int* volatile g_sink = nullptr; // stored through, so the allocation cannot be left out

/// Allocations in `frames` frames after the crowd of `limit` (0: the stage's own) has settled.
std::uint64_t AllocationsOfSteadyFrames(int limit, int settleFrames, int frames) {
    startup_test::LogCapture log; // a log line would allocate; there should be none
    open_all::OpenAllCrowd crowd(session_test::ContentDir(), 7, limit, 0.01f, false);
    crowd.Fill(settleFrames);
    EXPECT_EQ(crowd.Error(), "");
    const std::size_t lines = log.Lines().size();
    const std::uint64_t before = AllocationCounter::Count();
    for (int i = 0; i < frames; ++i)
        crowd.Frame();
    const std::uint64_t made = AllocationCounter::Count() - before;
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

TEST(SteadyFrameAllocation, TheWholeBathHouseAtItsOwnLimitAllocatesNothing) {
    EXPECT_EQ(AllocationsOfSteadyFrames(0, 60 * 60, 60 * 60), 0u);
}

TEST(SteadyFrameAllocation, ACrowdOfOneHundredFiftyAllocatesNothing) {
    EXPECT_EQ(AllocationsOfSteadyFrames(150, 60 * 60, 30 * 60), 0u);
}

