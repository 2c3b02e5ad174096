// Sound never changes the game: the same seeded game, played with sound and vibration on and heard by
// a sink, or with both off and no sink, ends in the same state.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ClosedLoopPlayer.h"
#include "FeedbackRecorder.h"
#include "SessionTestRun.h"
#include "game/core/GameManager.h"
#include "game/core/RunReport.h"
#include "game/data/UserDataManager.h"

namespace {

/// Three minutes of a new game played by the closed-loop player with both switches at `on`.
nlohmann::json Play(bool on) {
    session_test::SessionRun run(3);
    long_run::ClosedLoopPlayer player(run.session->GetScene());
    run.session->SetInputSource(&player);
    // The switches as the options popup sets them, once the saved records are loaded.
    int frames = 0;
    for (; frames < 600 && GameManager::instance()->GameStep() != GameStep::InGame; ++frames)
        run.Frames(1, 1.0f / 30.0f);
    EXPECT_EQ(GameManager::instance()->GameStep(), GameStep::InGame);
    UserDataManager::instance()->SetSound(on);
    UserDataManager::instance()->SetHaptic(on);
    run.Frames(3 * 60 * 30 - frames, 1.0f / 30.0f);
    run.session->SetInputSource(nullptr);
    EXPECT_EQ(UserDataManager::instance()->Sound(), on);
    nlohmann::json report = RunReport::Collect(run.session->StateHash());
    return report;
}

} // namespace

TEST(SoundStateHash, TheSameGameWithSoundOnAndHeardOrOffAndUnheardEndsTheSame) {
    const nlohmann::json quiet = Play(false);
    nlohmann::json heardGame;
    {
        FeedbackRecorder heard;
        heardGame = Play(true);
        EXPECT_GE(heard.Count(engine::SoundId::Purchase), 2) << "the counter and the locker room bought";
        EXPECT_GT(heard.Count(engine::SoundId::PaymentStep), 10);
        EXPECT_GT(heard.Count(engine::SoundId::BundleCollected), 0);
        EXPECT_GT(heard.Count(engine::SoundId::Door), 0);
        EXPECT_FALSE(heard.rumbles.empty());
    }
    EXPECT_EQ(heardGame["state_hash"], quiet["state_hash"]);
    EXPECT_EQ(heardGame.dump(), quiet.dump());
}
