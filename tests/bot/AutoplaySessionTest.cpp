/*
 * Lets the bot play whole sessions in place of a player and judges the game by its purchases and
 * report. The bot is the session's input source while frames of a fixed length run; the same seed
 * must then give the same report, state hash included.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>

#include "../game/SessionTestRun.h"
#include "game/bot/Autoplay.h"
#include "game/core/RunReport.h"
#include "game/stage/Stage.h"

namespace {

using nlohmann::json;

constexpr float kFrame = 1.0f / 30.0f;

// Adding 0.5 rounds to the nearest frame: 30 s over the float 1/30 comes out just under 900, and
// plain truncation would give 899.
int FramesOf(double seconds) {
    return static_cast<int>(seconds / kFrame + 0.5);
}

} // namespace

TEST(Autoplay, ANewGameBuysItsFirstLevelWithinHalfAMinuteAndMoreLater) {
    session_test::SessionRun run(1);
    Autoplay bot(run.session->GetScene());
    run.session->SetInputSource(&bot);
    run.Frames(FramesOf(30), kFrame);
    const Stage* stage = run.session->GetScene().FindObjectOfType<Stage>();
    ASSERT_NE(stage, nullptr);
    ASSERT_FALSE(stage->Purchases().empty()) << "nothing bought in 30 s";
    EXPECT_LE(stage->Purchases()[0].t, 30.0);
    EXPECT_EQ(stage->Purchases()[0].facility, 1000);

    run.Frames(FramesOf(9.5 * 60), kFrame);
    // Detached before the bot goes: declared after the run, it is destroyed first.
    run.session->SetInputSource(nullptr);
    const json r = RunReport::Collect(run.session->StateHash());
    SCOPED_TRACE(r.dump());
    EXPECT_GE(stage->Purchases().size(), 4u); // the counter, the lockers and more
    EXPECT_GT(r["customers_served"].get<int>(), 0);
    EXPECT_EQ(r["customers_stuck"], 0);
    EXPECT_GT(r["money_ledger"]["collected"].get<int>(), 0);
    EXPECT_EQ(run.log.Errors(), 0);
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
    json reports[2];
    for (json& report : reports) {
        session_test::SessionRun run(5);
        Autoplay bot(run.session->GetScene());
        run.session->SetInputSource(&bot);
        run.Frames(FramesOf(150), kFrame);
        run.session->SetInputSource(nullptr);
        report = RunReport::Collect(run.session->StateHash());
    }
    // Two games without purchases could agree trivially, so something must have been bought.
    EXPECT_FALSE(reports[0]["purchases"].empty());
    EXPECT_EQ(reports[0].dump(), reports[1].dump());
}
