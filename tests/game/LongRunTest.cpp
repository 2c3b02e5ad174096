#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "ClosedLoopPlayer.h"
#include "SessionTestRun.h"
#include "game/core/RunReport.h"
#include "game/money/MoneyLedger.h"

namespace {

using nlohmann::json;

// A frame of 1/30 s: twice the default, and the game stays the same game (a fixed physics step).
constexpr float kFrame = 1.0f / 30.0f;

/// `seconds` of game time of a new game played by the closed-loop player, every frame checked
/// (SessionRun), with the stage's customer limit or `customerLimit`; the end-of-run report.
json Play(std::uint64_t seed, double seconds, int customerLimit = 0) {
    session_test::SessionRun run(seed, [customerLimit](engine::Scene& scene) {
        if (customerLimit > 0) scene.FindObjectOfType<Stage>()->SetCustomerLimitOverride(customerLimit);
    });
    long_run::ClosedLoopPlayer player(run.session->GetScene());
    run.session->SetInputSource(&player);
    run.Frames(static_cast<int>(seconds / kFrame), kFrame);
    run.session->SetInputSource(nullptr);
    json report = RunReport::Collect(run.session->StateHash());
    report["errors"] = run.log.Errors();
    return report;
}

class LongRun : public testing::TestWithParam<std::uint64_t> {};

} // namespace

TEST_P(LongRun, TwentyMinutesOfCustomersKeepEveryRule) {
    const json r = Play(GetParam(), 20 * 60);
    SCOPED_TRACE(r.dump(1));
    EXPECT_EQ(r["facilities"]["1000"], 1);
    EXPECT_EQ(r["facilities"]["1001"], 1);
    EXPECT_GT(r["customers_served"].get<int>(), 0);
    EXPECT_EQ(r["customers_stuck"], 0);
    // Everything the player spent came from what it collected from customers and its start money.
    const json& ledger = r["money_ledger"];
    EXPECT_EQ(ledger["start"].get<int>() + ledger["collected"].get<int>() - ledger["spent"].get<int>(),
              r["money"].get<int>());
    EXPECT_LE(ledger["collected"].get<int>(), ledger["paid_by_customers"].get<int>());
    EXPECT_GT(ledger["collected"].get<int>(), 0);
    EXPECT_EQ(r["errors"], 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LongRun, testing::Values(3u, 8u, 21u));

TEST(LongRun, TheSameSeedPlaysTheSameCrowdedGame) {
    // A bath house fuller than the stage allows, so that the lines are long and pulled forward often.
    const json first = Play(8, 4 * 60, 14);
    const json second = Play(8, 4 * 60, 14);
    EXPECT_GT(first["customers_spawned"].get<int>(), 14);
    EXPECT_EQ(first["state_hash"], second["state_hash"]);
    EXPECT_EQ(first.dump(), second.dump());
    EXPECT_EQ(first["errors"], 0);
}
