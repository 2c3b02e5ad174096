// A report describes the game on disk, also when the run ended before the game had loaded its save.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ProgramTestSupport.h"
#include "engine/save/SaveStore.h"
#include "game/data/StageData.h"
#include "game/data/UserData.h"
#include "game/data/UserDataManager.h"

namespace {

using namespace program_test;
using nlohmann::json;

/// A headless run of `frames` frames on the save folder `saveDir`; its report, or null when it failed.
json RunFor(const Scratch& dir, const std::string& saveDir, int frames, std::string& err) {
    const std::string report = dir.File("report-" + std::to_string(frames) + ".json");
    Program p({"--headless", "--frames", std::to_string(frames), "--save-dir", saveDir, "--report", report},
              dir.File("out.txt"), dir.File("err.txt"));
    const int code = p.Wait(std::chrono::seconds(120));
    err = p.Err();
    return code == 0 ? json::parse(ReadFile(report), nullptr, false) : json();
}

/// The report's value of `key`; null when it has none.
json Key(const json& report, const char* key) {
    return report.contains(key) ? report[key] : json();
}

json Progress(const json& report) {
    return {{"money", Key(report, "money")},
            {"player_lv", Key(report, "player_lv")},
            {"experience", Key(report, "experience")},
            {"facilities", Key(report, "facilities")}};
}

} // namespace

TEST(ShortRunReport, ARunThatEndsBeforeTheLoadReportsTheSaveAsItIsOnDisk) {
    Scratch dir("short-report");
    // A game in progress, and a folder with no game yet (a new game's start money, nothing open).
    const std::string played = dir.File("played"), empty = dir.File("empty");
    {
        engine::SaveStore store;
        ASSERT_TRUE(store.Open(played + "/" + UserDataManager::kSaveFile));
        UserData user;
        user.Money = 12345;
        StageData stage;
        stage.PlayerLv = 1;
        stage.OpenFacilityDictionary = {{1000, 1}, {1001, 1}, {2001, 1}};
        stage.StackMoneyDictionary = {{1000, 40}}; // lying on the counter's pile
        ASSERT_TRUE(store.Save(UserDataManager::USER_DATA, user.ToJson(), UserData::kFormatVersion));
        ASSERT_TRUE(store.Save(UserDataManager::STAGE_DATA, stage.ToJson(), StageData::kFormatVersion));
    }
    const json saved = {{"money", 12345},
                        {"player_lv", 1},
                        {"experience", 0},
                        {"facilities", {{"1000", 1}, {"1001", 1}, {"2001", 1}}}};
    const std::string savedBytes = ReadFile(played + "/" + UserDataManager::kSaveFile);

    for (const std::string& saveDir : {played, empty}) {
        std::string err;
        // Half a second: the game is still starting up and has not read the save.
        const json early = RunFor(dir, saveDir, 30, err);
        ASSERT_TRUE(early.is_object()) << err;
        EXPECT_EQ(Key(early, "loaded"), false) << saveDir;
        EXPECT_EQ(err.find("Save:"), std::string::npos) << "reading the save is no news: " << err;
        if (saveDir == played) {
            EXPECT_EQ(Progress(early), saved);
            EXPECT_EQ(early["money_ledger"]["on_piles"], 40) << "the money lying on the saved pile";
            EXPECT_TRUE(ReadFile(played + "/" + UserDataManager::kSaveFile) == savedBytes)
                << "the save changed";
        }
        // The game that has loaded, and played without anybody buying anything, reports the same.
        const json late = RunFor(dir, saveDir, 300, err);
        ASSERT_TRUE(late.is_object()) << err;
        EXPECT_EQ(Key(late, "loaded"), true) << saveDir;
        EXPECT_EQ(Progress(early), Progress(late)) << saveDir;
        // The accounts balance at the money reported.
        for (const json& r : {early, late}) {
            const json& ledger = r["money_ledger"];
            EXPECT_EQ(ledger["start"].get<int>() + ledger["collected"].get<int>() -
                          ledger["spent"].get<int>(),
                      r["money"].get<int>())
                << saveDir << " " << r["frames"];
        }
    }
}
