// A game recorded with scripted input replays to the same state, from the save it started with.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "../game/StartUpTestSupport.h"
#include "app/Options.h"
#include "app/ReplaySetup.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputApplier.h"
#include "engine/input/ReplayHeader.h"
#include "engine/input/ReplayReader.h"
#include "engine/input/ReplayWriter.h"
#include "engine/input/ScriptedInput.h"
#include "engine/save/SaveStore.h"
#include "game/core/GameSession.h"
#include "game/core/ReplayPlayer.h"
#include "game/data/UserDataManager.h"

using startup_test::LogCapture;
using startup_test::TempDir;

namespace {

// At the 1/60 s step Play uses, 240 frames make four seconds. The count has to stay well above
// 200, where the last stick hold in Script begins, and above 151, where Play lifts its pause, or
// those parts of the run are never reached.
constexpr int kFrames = 240;

struct Outcome {
    std::uint64_t hash = 0;
    // Stays -1 when the scene holds no UserDataManager, so a missing object cannot pass for an
    // empty purse.
    int money = -1;
    std::uint64_t frames = 0;
};

/// The player: walks in a circle with the keys, drags the stick, taps the options button, presses
/// Escape twice and ends holding the stick down and to the right.
void Script(engine::Scene& scene, const engine::FrameClock& clock, engine::InputRecord& r) {
    const std::uint64_t f = clock.frame;
    if (f >= 10 && f < 60) {
        // The angle grows by 0.3 radians a frame, so a full turn takes about 21 frames and the 50
        // frames make roughly 2.4 circles.
        const float a = static_cast<float>(f) * 0.3f;
        r.stick.feed = engine::StickFeed::Direct;
        r.stick.direction = {std::cos(a), std::sin(a)};
    } else if (f >= 70 && f < 100) {
        r.stick.feed = engine::StickFeed::Pointer;
        // Pressed is set on the first frame of the drag alone. The origin stays put while the
        // point moves away from it: at frame 99 it has gone 29 steps, to about (611.7, 210.1).
        r.stick.pressed = f == 70;
        r.stick.origin = {400, 300};
        r.stick.point = {400 + static_cast<float>(f - 70) * 7.3f, 300 - static_cast<float>(f - 70) * 3.1f};
    } else if (f >= 200) {
        r.stick.feed = engine::StickFeed::Direct;
        r.stick.direction = {0.6f, -0.8f};
    }
    // The tap carries the serial and the path of the button as well as a position. The button is
    // looked up in the running scene, and if it is not there the frame simply gets no tap.
    if (f == 110)
        if (engine::GameObject* button = scene.FindObject("OptionButton"))
            r.taps.push_back({button->Serial(), engine::InputApplier::PathOf(*button), {860, 480}});
    if (f == 130 || f == 150) r.back = true;
}

// The one `options` object feeds both the recorded header and the session settings, so the two
// cannot disagree about seed, content or save folder. The recording lies in a second temporary
// folder, apart from the save.
class ReplayRun : public ::testing::Test {
  protected:
    ReplayRun() {
        options.headless = true;
        options.seed = 5;
        options.contentDir = std::string(BATHHOUSE_SOURCE_DIR) + "/content";
        options.saveDir = save.Path();
        options.recordFile = files.File("run.jsonl");
    }
    GameSession::Settings Settings() const {
        GameSession::Settings s;
        s.contentDir = options.contentDir;
        s.saveDir = options.saveDir;
        s.seed = options.seed;
        return s;
    }
    // Recorded and replayed runs both end here, so their hashes are taken at the same point, after
    // Quit. Money is read from the scene, which is still there after quitting.
    static Outcome Finish(GameSession& session, std::uint64_t frames) {
        session.Quit();
        const UserDataManager* data = session.GetScene().FindObjectOfType<UserDataManager>();
        return {session.StateHash(), data ? data->Money() : -1, frames};
    }
    /// A run of kFrames frames, scripted or without input, recorded when `record`.
    Outcome Play(bool scripted, bool record) {
        // Declared before the session, which is given a pointer to it, so the writer outlives the
        // session.
        engine::ReplayWriter writer;
        std::string error;
        std::vector<std::string> warnings;
        // The header is made before the session exists, so it describes the save folder as it was
        // before this run could change it.
        if (record) {
            engine::ReplayHeader header;
            EXPECT_TRUE(ReplaySetup::MakeHeader(options, Settings(), header, warnings, error)) << error;
            EXPECT_TRUE(writer.Open(options.recordFile, header, error)) << error;
        }
        GameSession session(Settings());
        EXPECT_TRUE(session.Load(error)) << error;
        // Attached between Load and Begin, so the recorder is in place before the game begins.
        if (record) session.SetRecorder(&writer);
        session.Begin();
        engine::ScriptedInput input([&session](const engine::FrameClock& c, engine::InputRecord& r) {
            Script(session.GetScene(), c, r);
        });
        if (scripted) session.SetInputSource(&input);
        for (int i = 0; i < kFrames; ++i) {
            // Just one pass of the loop, i = 150, runs while paused; the pause is lifted before
            // the frame of the next pass.
            if (i == 150) session.Pause(true); // as a window that loses the focus for a moment
            if (i == 151) session.Pause(false);
            // The second argument grows by 0.0105 a pass and so falls behind the 1/60 s step: at i
            // = 239 it is about 2.51, while 239 steps add up to about 3.98.
            session.RunFrame(1.0f / 60.0f, 0.0105 * i);
        }
        Outcome out = Finish(session, kFrames);
        // The recorder is detached only after Finish has quit the session, and before the writer
        // is closed, so the session no longer points at a finished writer.
        session.SetRecorder(nullptr);
        // Finish is called in either case, but its result counts only for a run that was recorded.
        EXPECT_TRUE(writer.Finish() || !record) << writer.Error();
        return out;
    }
    /// Plays options.recordFile back as --replay does.
    Outcome Replay(std::string* tempDir = nullptr) {
        Options o = options;
        o.replayFile = options.recordFile;
        ReplaySetup setup;
        engine::ReplayReader reader;
        // Only the content folder is filled in here. Seed and save folder have to come from
        // PrepareReplay, which the checks below hold it to.
        GameSession::Settings settings;
        settings.contentDir = o.contentDir;
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_TRUE(setup.PrepareReplay(o, reader, settings, warnings, error)) << error;
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        EXPECT_EQ(settings.seed, options.seed);
        if (tempDir) *tempDir = setup.SaveDir();
        EXPECT_NE(settings.saveDir, options.saveDir);
        GameSession session(settings);
        EXPECT_TRUE(session.Load(error)) << error;
        session.Begin();
        ReplayPlayer player(session, reader);
        while (player.Step()) {
        }
        return Finish(session, player.Frames());
    }
    // Needs a save left by an earlier game, since anything but a successful load fails. The
    // document goes back with the version it came with, and only Money changes. A failed ASSERT
    // leaves this helper alone; the calling test goes on.
    void SetSavedMoney(int money) {
        engine::SaveStore store;
        ASSERT_TRUE(store.Open(save.File(UserDataManager::kSaveFile)));
        nlohmann::json doc;
        int version = 0;
        ASSERT_EQ(store.Load(UserDataManager::USER_DATA, doc, version), engine::SaveStore::LoadStatus::Ok);
        doc["Money"] = money;
        ASSERT_TRUE(store.Save(UserDataManager::USER_DATA, doc, version));
    }

    TempDir save, files;
    LogCapture log;
    Options options;
};

} // namespace

TEST_F(ReplayRun, ARecordedScriptedRunReplaysToTheSameState) {
    const Outcome recorded = Play(true, true);
    const Outcome replayed = Replay();
    EXPECT_EQ(replayed.frames, static_cast<std::uint64_t>(kFrames));
    EXPECT_EQ(replayed.hash, recorded.hash);
    // The input counts: the same seed without it ends elsewhere.
    EXPECT_NE(Play(false, false).hash, recorded.hash);
    // A warning like this would mean that an input had lost its target, which equal hashes alone
    // might not reveal.
    EXPECT_EQ(log.CountContaining("finds no such object", engine::LogLevel::Warning), 0);
}

TEST_F(ReplayRun, AReplayStartsFromTheRecordedSaveInATemporaryFolder) {
    Play(false, false); // a first game leaves a save
    SetSavedMoney(12345);
    const Outcome recorded = Play(true, true);
    // The scripted run has to leave the money alone, as the value at the end is what shows which
    // save a run started from.
    ASSERT_EQ(recorded.money, 12345);
    // With 999 in the player's folder, a replay that read that save instead of the recorded one
    // would end with 999, not 12345.
    SetSavedMoney(999); // the player plays on after the recording

    std::string tempDir;
    const Outcome replayed = Replay(&tempDir);
    EXPECT_EQ(replayed.money, 12345);
    EXPECT_EQ(replayed.hash, recorded.hash);
    // Checked after Replay has returned, when its ReplaySetup and session are already destroyed.
    EXPECT_FALSE(std::filesystem::exists(tempDir)) << tempDir;
    // The player's save is left as it was.
    engine::SaveStore store;
    ASSERT_TRUE(store.Open(save.File(UserDataManager::kSaveFile)));
    nlohmann::json doc;
    int version = 0;
    ASSERT_EQ(store.Load(UserDataManager::USER_DATA, doc, version), engine::SaveStore::LoadStatus::Ok);
    EXPECT_EQ(doc["Money"], 999);
}
