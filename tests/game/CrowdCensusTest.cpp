// The head count of the customers in use, by pose and by journey step, as the end-of-run report gives
// it ("customers_in_use", "customers_by_state", "customers_by_journey").

#include <gtest/gtest.h>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "OpenAllCrowd.h"
#include "SessionTestRun.h"
#include "StartUpTestSupport.h"
#include "game/core/GamePaths.h"
#include "game/core/RunReport.h"
#include "game/people/CrowdCensus.h"

namespace {

using nlohmann::json;

// Adds up the counts of a JSON object of name and number pairs: {"Move": 3, "Idle": 2} gives 5, an
// empty object 0.
std::size_t Sum(const json& counts) {
    std::size_t sum = 0;
    for (const auto& [name, n] : counts.items())
        sum += n.get<std::size_t>();
    return sum;
}

TEST(CrowdCensus, TheReportCountsTheCustomersInUseByPoseAndJourneyStep) {
    startup_test::LogCapture log;
    // GamePaths holds these folders for the whole process, so they are kept here and put back at
    // the end for the tests that follow.
    const std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();
    {
        // The inner block ends the crowd's life before the folders are put back.
        open_all::OpenAllCrowd crowd(session_test::ContentDir(), 5, 40, 0.05f, false);
        crowd.StartChores();
        ASSERT_EQ(crowd.Error(), "");
        for (int i = 0; i < 40 * 60; ++i) // 40 s: walking in, queueing, paying, changing
            crowd.Frame();
        const json report = RunReport::Collect(crowd.Session().StateHash());
        // The report is const, and operator[] on a const json must not be given a missing key, so
        // the test stops here if one is absent.
        ASSERT_TRUE(report.contains("customers_in_use") && report.contains("customers_by_state") &&
                    report.contains("customers_by_journey"));
        const auto inUse = report["customers_in_use"].get<std::size_t>();
        EXPECT_EQ(inUse, crowd.InUse());
        // With nobody in use the sums below would match as 0 == 0 and prove nothing.
        EXPECT_GT(inUse, 10u);
        EXPECT_EQ(report["customers_by_state"].size(), CrowdCensus::kPoses) << "every pose named, zeros too";
        EXPECT_EQ(report["customers_by_journey"].size(), CrowdCensus::kSteps);
        // Both groupings split the same customers, so one left out or counted twice makes a sum
        // differ from the head count.
        EXPECT_EQ(Sum(report["customers_by_state"]), inUse);
        EXPECT_EQ(Sum(report["customers_by_journey"]), inUse);
        EXPECT_GT(report["customers_by_state"]["Move"].get<int>(), 0);
        EXPECT_GT(report["customers_by_state"]["Idle"].get<int>(), 0);
        EXPECT_GT(report["customers_by_journey"]["Enter"].get<int>(), 0);
        EXPECT_TRUE(report.contains("state_hash")); // the keys before stay
        EXPECT_TRUE(report.contains("customers_spawned"));
    }
    GamePaths::Set(oldContent, oldSave);
}

TEST(CrowdCensus, WithoutAGameTheCountsAreZero) {
    // Collect is handed only a hash, here 0, and no session is alive in this test.
    const json report = RunReport::Collect(0);
    ASSERT_TRUE(report.contains("customers_in_use") && report.contains("customers_by_state") &&
                report.contains("customers_by_journey"));
    EXPECT_EQ(report["customers_in_use"], 0);
    EXPECT_EQ(Sum(report["customers_by_state"]), 0u);
    EXPECT_EQ(report["customers_by_state"].size(), CrowdCensus::kPoses);
    EXPECT_EQ(Sum(report["customers_by_journey"]), 0u);
}

} // namespace
