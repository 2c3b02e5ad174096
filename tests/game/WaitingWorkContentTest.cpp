// The waiting work in the shipped bath house: with every facility bought, the counter's head is marked
// exactly when no cashier is hired, and the beds never are while their masseur and scrubber work.

#include <gtest/gtest.h>

#include <string>

#include "SessionTestRun.h"
#include "engine/save/SaveStore.h"
#include "game/core/OpenAllSave.h"
#include "game/data/DataManager.h"
#include "game/data/TableReader.h"
#include "game/data/UserDataManager.h"
#include "game/presentation/WaitingWork.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/stage/Facility_Counter.h"

namespace {

constexpr int kCashierPost = 4000;

/// What the markers showed over a run of the whole bath house (the cashier's post left out when
/// `cashier` is false), until the counter's head has held customers for `headFrames` frames.
struct Seen {
    int headFrames = 0;
    bool counter = false, bed = false;
};

Seen RunHouse(bool cashier, int headFrames) {
    startup_test::LogCapture log;
    startup_test::TempDir dir;
    const std::string content = session_test::ContentDir(), oldContent = GamePaths::ContentDir(),
                      oldSave = GamePaths::SaveDir();
    TableFacility facilities;
    TablePlayer players;
    TableReader::Read(content + "/" + DataManager::kFacilityTableFile, facilities);
    TableReader::Read(content + "/" + DataManager::kPlayerTableFile, players);
    StageData stage = OpenAllSave::Make(facilities, players);
    if (!cashier) stage.OpenFacilityDictionary.erase(kCashierPost);
    {
        engine::SaveStore store;
        EXPECT_TRUE(store.Open(dir.File(UserDataManager::kSaveFile)));
        EXPECT_TRUE(store.Save(UserDataManager::STAGE_DATA, stage.ToJson(), StageData::kFormatVersion));
    }
    GameSession::Settings settings;
    settings.contentDir = content;
    settings.saveDir = dir.Path();
    settings.spawnInterval = 1;
    Seen seen;
    {
        GameSession session(settings);
        std::string error;
        EXPECT_TRUE(session.Load(error)) << error;
        session.Begin();
        WaitingWork work;
        const Facility_Counter* counter = nullptr;
        for (int frame = 0; frame < 60 * 120 && seen.headFrames < headFrames; ++frame) {
            session.RunFrame(1.0f / 60.0f, 0);
            if (!counter) counter = session.GetScene().FindObjectOfType<Facility_Counter>();
            if (counter && counter->FirstWaitingLine() && counter->FirstWaitingLine()->WaitingHuman())
                ++seen.headFrames;
            for (const WaitingWork::Spot& s : work.Update(session.GetScene())) {
                seen.counter = seen.counter || s.kind == WaitingWork::Kind::Counter;
                seen.bed = seen.bed || s.kind == WaitingWork::Kind::Bed;
            }
        }
    }
    GamePaths::Set(oldContent, oldSave);
    return seen;
}

} // namespace

TEST(WaitingWorkContent, TheCounterIsMarkedOnlyWithoutACashierAndHiredServersLeaveNoBedMarked) {
    const Seen hired = RunHouse(true, 600);
    EXPECT_GE(hired.headFrames, 600) << "customers reached the counter";
    EXPECT_FALSE(hired.counter) << "the cashier serves";
    EXPECT_FALSE(hired.bed) << "the masseur and the scrubber treat";

    const Seen alone = RunHouse(false, 60);
    EXPECT_GE(alone.headFrames, 60);
    EXPECT_TRUE(alone.counter) << "nobody serves the head customer";
}
