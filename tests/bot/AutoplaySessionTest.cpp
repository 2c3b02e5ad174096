#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>

#include "../game/SessionTestRun.h"
#include "engine/input/Joystick.h"
#include "game/bot/Autoplay.h"
#include "game/core/RunReport.h"
#include "game/stage/Stage.h"
#include "game/ui/UIManager.h"

namespace {

using nlohmann::json;

constexpr float kFrame = 1.0f / 30.0f;

int FramesOf(double seconds) {
    return static_cast<int>(seconds / kFrame + 0.5);
}

/// Passes the bot's input on and counts what it gave while the stick was switched off.
class WatchedBot : public engine::InputSource {
  public:
    explicit WatchedBot(Autoplay& bot) : m_bot(bot) {}
    const engine::InputRecord& Next(const engine::FrameClock& clock) override {
        const UIManager* ui = UIManager::instance();
        const bool off = ui && ui->Joystick() && !ui->Joystick()->IsEnabled();
        const engine::InputRecord& r = m_bot.Next(clock);
        if (off) {
            ++offFrames;
            if (r.stick.feed != engine::StickFeed::None) ++tiltedWhileOff;
        }
        return r;
    }
    int offFrames = 0, tiltedWhileOff = 0;

  private:
    Autoplay& m_bot;
};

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
    run.session->SetInputSource(nullptr);
    const json r = RunReport::Collect(run.session->StateHash());
    SCOPED_TRACE(r.dump());
    EXPECT_GE(stage->Purchases().size(), 4u); // the counter, the lockers and more
    // It walked everywhere it chose, round the counter and through the doors, and waited out the
    // camera's visits to what it bought instead of taking the still stick for being stuck.
    EXPECT_EQ(bot.GiveUps(), 0u);
    EXPECT_GT(r["customers_served"].get<int>(), 0);
    EXPECT_EQ(r["customers_stuck"], 0);
    EXPECT_GT(r["money_ledger"]["collected"].get<int>(), 0);
    EXPECT_EQ(run.log.Errors(), 0);
}

TEST(Autoplay, LetsGoOfTheStickWhileTheCameraShowsAPurchase) {
    session_test::SessionRun run(2);
    Autoplay bot(run.session->GetScene());
    WatchedBot watched(bot);
    run.session->SetInputSource(&watched);
    run.Frames(FramesOf(20), kFrame); // the counter and the lockers are bought, each with its visit
    run.session->SetInputSource(nullptr);
    EXPECT_GE(run.session->GetScene().FindObjectOfType<Stage>()->Purchases().size(), 2u);
    EXPECT_GT(watched.offFrames, 0);
    EXPECT_EQ(watched.tiltedWhileOff, 0);
    EXPECT_EQ(bot.GiveUps(), 0u);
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
    EXPECT_FALSE(reports[0]["purchases"].empty());
    EXPECT_EQ(reports[0].dump(), reports[1].dump());
}
