// The stress house (bench/stress-house, made from content/ into the build folder) that the crowd
// benchmarks load with --content: it passes the game's content checks, and with every facility open it
// takes its customers in (they pay, change and go round the facilities) instead of turning most of them
// away at a full counter line.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "OpenAllCrowd.h"
#include "StartUpTestSupport.h"
#include "game/core/GamePaths.h"
#include "game/people/CrowdCensus.h"
#include "game/people/NPCManager.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/stage/Stage.h"

#ifndef BATHHOUSE_STRESS_HOUSE_DIR
#error "the build gives the stress house's folder"
#endif

namespace {

/// The whole stress house open, customers arriving every `spawnInterval` s up to `limit`, for `seconds`.
CrowdCensus CensusAfter(const std::string& contentDir, int limit, float spawnInterval, double seconds,
                        std::string& error) {
    startup_test::LogCapture log;
    const std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();
    CrowdCensus census;
    {
        open_all::OpenAllCrowd crowd(contentDir, 3, limit, spawnInterval, false);
        crowd.StartChores();
        error = crowd.Error();
        if (error.empty()) {
            for (double t = 0; t < seconds; t += open_all::OpenAllCrowd::kFrame)
                crowd.Frame();
            census = CrowdCensus::Take(*crowd.Scene().FindObjectOfType<NPCManager>());
        }
    }
    GamePaths::Set(oldContent, oldSave);
    return census;
}

TEST(StressHouse, LoadsPassesTheContentChecksAndTakesItsCustomersIn) {
    // 200 customers at most, one every 0.4 s (as crowd_bench fills it): in 100 s the house is full,
    // and the crowd is inside it, not in the street.
    std::string error;
    const CrowdCensus census = CensusAfter(BATHHOUSE_STRESS_HOUSE_DIR, 200, 0.4f, 100.0, error);
    ASSERT_EQ(error, "");
    EXPECT_GE(census.InUse(), 190u);
    const std::size_t arriving = census.Count(CustomerState::Enter),
                      leaving = census.Count(CustomerState::Exit);
    const std::size_t inside = census.InUse() - arriving - leaving; // paid, changed, at the facilities
    EXPECT_GE(inside, census.InUse() / 2) << arriving << " arriving, " << leaving << " leaving";
    EXPECT_LE(leaving, census.InUse() / 10) << "customers turned away walk home through the street";
    // Sitting and bathing as well as walking and queueing.
    EXPECT_GT(census.Count(HumanState::Move), 0u);
    EXPECT_GT(census.Count(HumanState::Idle), 0u);
    EXPECT_GT(census.Count(HumanState::Swimming) + census.Count(HumanState::SpaSeat01) +
                  census.Count(HumanState::SpaSeat02) + census.Count(HumanState::SaunaSeat) +
                  census.Count(HumanState::GamaSeat),
              0u);
}

TEST(StressHouse, LockerRoomLineHasRoomForTheWalkersOfTenThousand) {
    // The counter serves only while every customer holding a place in the locker room's line or walking
    // to one has a place of its own. With ten thousand inside, about 2.5 customers a second walk there
    // from the counter (some 40 m, 10 s) and as many from the far rooms to change before leaving (up
    // to 100 m, 25 s): about 90 at once. Fewer places, and those leaving starve the counter.
    startup_test::LogCapture log;
    const std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();
    std::size_t places = 0;
    {
        open_all::OpenAllCrowd crowd(BATHHOUSE_STRESS_HOUSE_DIR, 3, 10000, 0.4f, false);
        crowd.StartChores();
        ASSERT_EQ(crowd.Error(), "");
        for (int i = 0; i < 60; ++i) // the lines are laid out as the facilities start
            crowd.Frame();
        const Stage* stage = crowd.Scene().FindObjectOfType<Stage>();
        ASSERT_NE(stage, nullptr);
        const Facility* room = stage->GetFacility(FacilityType::Locker);
        ASSERT_NE(room, nullptr);
        ASSERT_NE(room->GetWaitingLineConroller(), nullptr);
        places = room->GetWaitingLineConroller()->WaitingLineList().size();
    }
    GamePaths::Set(oldContent, oldSave);
    EXPECT_GE(places, 100u);
}

} // namespace
