#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CustomerTestScene.h"
#include "engine/core/Time.h"
#include "game/people/CustomerStats.h"

namespace {

/// The customer scene with a counter (1000) whose line of three slots never lets anyone go, a second
/// facility (2001) to send customers to, the customer template, and the stats watcher.
struct StatsScene : CustomerTestScene {
    CustomerStats* stats = nullptr;
    Facility* counter = nullptr;
    Facility* other = nullptr;

    StatsScene() {
        counter = AddServing(1000, 1, 3, {5, 0, 10});
        other = AddServing(2001, 1, 2, {5, 0, 15});
        HouseTables({CustomerInfo{}});
        engine::GameObject* customer = scene.CreateTemplate("Customer");
        Dress(scene, customer);
        npc->m_customer = customer;
        Open();
        stats = scene.CreateObject("RunWatch")->AddComponent<CustomerStats>();
        Frame();
    }
    double Now() const { return engine::Time::GameTime(); }
};

} // namespace

TEST(CustomerStats, AWaitRunsFromHoldingASlotUntilTheLineIsLeft) {
    StatsScene s;
    CustomerController* c = s.npc->GenerateCustomer();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->CurrentWaitLine(), StatsScene::Slot(s.counter, 0));
    // Walking to the line is no wait.
    s.Frame();
    EXPECT_EQ(s.stats->LongestWait(s.Now()), 0);
    ASSERT_TRUE(s.RunUntil([&] { return StatsScene::Slot(s.counter, 0)->WaitingHuman() == c; }, 20));
    s.Frame();
    const double since = s.Now();
    s.RunUntil([] { return false; }, 5);
    EXPECT_NEAR(s.stats->LongestWait(s.Now()), s.Now() - since, 2 * StatsScene::kFrame) << "a wait still going counts";
    // Off to the other facility's line: the wait is over and stays what it was.
    c->SetDestination(StatsScene::Slot(s.other, 0), true);
    s.Frame();
    const double waited = s.stats->LongestWait(s.Now());
    EXPECT_NEAR(waited, 5, 3 * StatsScene::kFrame);
    s.RunUntil([] { return false; }, 2);
    EXPECT_EQ(s.stats->LongestWait(s.Now()), waited);
}

TEST(CustomerStats, ServedMeansChangedBackAndStuckMeansAJourneyOverTenMinutes) {
    StatsScene s;
    CustomerController* served = s.npc->GenerateCustomer();
    CustomerController* gaveUp = s.npc->GenerateCustomer();
    s.Frame();
    served->SetState(::CustomerState::UseFacility); // changed at the lockers
    s.Frame();
    served->SetState(::CustomerState::Exit); // changed back
    gaveUp->SetState(::CustomerState::Exit); // left from the counter's line
    s.Frame();
    s.npc->ReturnCustomer(*served);
    s.npc->ReturnCustomer(*gaveUp);
    s.Frame();
    EXPECT_EQ(s.stats->Served(), 1);
    EXPECT_EQ(s.stats->Stuck(s.Now()), 0);

    // A journey of over 600 s counts while it goes on, and once, after it has ended.
    // (The pool hands the served customer out again: a journey of its own, nothing carried over.)
    CustomerController* slow = s.npc->GenerateCustomer();
    EXPECT_EQ(slow, served);
    const double start = s.Now();
    while (s.Now() - start <= CustomerStats::kStuckSeconds - 1)
        s.loop.RunFrame(0.25f, 0);
    EXPECT_EQ(s.stats->Stuck(s.Now()), 0);
    for (int i = 0; i < 8; ++i)
        s.loop.RunFrame(0.25f, 0);
    EXPECT_EQ(s.stats->Stuck(s.Now()), 1);
    slow->SetState(::CustomerState::Exit); // it never changed in this journey
    s.Frame();
    s.npc->ReturnCustomer(*slow);
    s.Frame();
    EXPECT_EQ(s.stats->Stuck(s.Now()), 1);
    EXPECT_EQ(s.stats->Served(), 1);
    // The next journey of a pooled customer is not a stuck one.
    EXPECT_EQ(s.npc->GenerateCustomer(), gaveUp);
    s.Frame();
    EXPECT_EQ(s.stats->Stuck(s.Now()), 1);
    EXPECT_EQ(s.stats->Served(), 1);

    nlohmann::json report;
    CustomerStats::ContributeReport(report);
    EXPECT_EQ(report["customers_spawned"], 4);
    EXPECT_EQ(report["customers_served"], 1);
    EXPECT_EQ(report["customers_stuck"], 1);
    EXPECT_GE(report["longest_wait_s"].get<double>(), 0.0);
}

TEST(CustomerStats, TheWorstJourneyIsTheLongestFromArrivalToLeavingOrToNow) {
    StatsScene s;
    CustomerController* quick = s.npc->GenerateCustomer();
    s.Frame();
    const double start = s.Now();
    s.RunUntil([] { return false; }, 3);
    CustomerController* late = s.npc->GenerateCustomer();
    s.Frame();
    const double lateStart = s.Now();
    s.RunUntil([] { return false; }, 2);
    s.npc->ReturnCustomer(*quick);
    s.Frame();
    const double quickJourney = s.Now() - start;
    EXPECT_NEAR(s.stats->WorstJourney(s.Now()), quickJourney, 2 * StatsScene::kFrame);
    // The later customer, still going, overtakes it and counts up to now.
    s.RunUntil([] { return false; }, 6);
    EXPECT_NEAR(s.stats->WorstJourney(s.Now()), s.Now() - lateStart, 2 * StatsScene::kFrame);
    s.npc->ReturnCustomer(*late);
    s.Frame();
    const double worst = s.stats->WorstJourney(s.Now());
    s.RunUntil([] { return false; }, 2); // nobody on the way: it stays
    EXPECT_EQ(s.stats->WorstJourney(s.Now()), worst);
    nlohmann::json report;
    CustomerStats::ContributeReport(report);
    EXPECT_EQ(report["worst_journey_s"].get<double>(), worst);
}
