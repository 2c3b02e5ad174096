#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ClosedLoopPlayer.h"
#include "OpenAllCrowd.h"
#include "SessionTestRun.h"
#include "StartUpTestSupport.h"
#include "engine/save/SaveStore.h"
#include "game/core/OpenAllSave.h"
#include "game/core/RunReport.h"
#include "game/data/DataManager.h"
#include "game/data/UserDataManager.h"
#include "game/people/NPCManager.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/EffectManager.h"
#include "game/stage/Facility.h"
#include "game/stage/Stage.h"

namespace {

using nlohmann::json;

FacilityInfo Row(int no, int lv, int experience) {
    FacilityInfo r;
    r.FacilityNo = no;
    r.Lv = lv;
    r.Experience = experience;
    return r;
}

TablePlayer Players(std::vector<int> needs) {
    TablePlayer t;
    for (std::size_t lv = 0; lv < needs.size(); ++lv)
        t.Data.push_back({static_cast<int>(lv), needs[lv]});
    return t;
}

/// A new game on the shipped content from the whole-bath-house save, every frame checked.
struct OpenAllRun {
    startup_test::LogCapture log;
    std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();
    std::unique_ptr<open_all::OpenAllCrowd> crowd;
    GameSession* session = nullptr;

    OpenAllRun(std::uint64_t seed, int customerLimit = 0, float spawnInterval = 0) {
        AnalyticsJournal::Clear();
        crowd = std::make_unique<open_all::OpenAllCrowd>(session_test::ContentDir(), seed, customerLimit,
                                                         spawnInterval, true);
        EXPECT_EQ(crowd->Error(), "");
        session = &crowd->Session();
    }
    ~OpenAllRun() {
        crowd.reset(); // the game quits and saves into its own folder before the paths go back
        AnalyticsJournal::Clear();
        GamePaths::Set(oldContent, oldSave);
    }
    engine::Scene& Scene() { return session->GetScene(); }
    /// `seconds` of game time in frames of `dt`, played by the closed-loop player; the report.
    json Play(double seconds, float dt = 1.0f / 30.0f) {
        long_run::ClosedLoopPlayer player(Scene(), 20);
        session->SetInputSource(&player);
        for (int i = 0; i < static_cast<int>(seconds / dt) && !session->InvariantFailed(); ++i)
            session->RunFrame(dt, 0);
        session->SetInputSource(nullptr);
        if (session->InvariantFailed()) ADD_FAILURE() << session->Checker()->Failure();
        json report = RunReport::Collect(session->StateHash());
        report["errors"] = log.Errors();
        return report;
    }
};

/// What every long run must show: nobody stuck, customers served and paying into the piles, the
/// money the player holds exactly what it started with, collected and spent.
/// `served`: some customer has finished the whole journey (a crowd of hundreds takes minutes for that,
/// every facility's line being full).
void ExpectAHealthyRun(const json& r, bool served = true) {
    SCOPED_TRACE(r.dump(1));
    EXPECT_EQ(r["customers_stuck"], 0);
    if (served) {
        EXPECT_GT(r["customers_served"].get<int>(), 0);
    }
    const json& ledger = r["money_ledger"];
    EXPECT_GT(ledger["paid_by_customers"].get<int>(), 0);
    EXPECT_EQ(ledger["start"].get<int>() + ledger["collected"].get<int>() - ledger["spent"].get<int>(),
              r["money"].get<int>());
    EXPECT_LE(ledger["collected"].get<int>(), ledger["paid_by_customers"].get<int>());
    EXPECT_EQ(r["errors"], 0);
}

} // namespace

TEST(OpenAllSave, TopLevelsTheirExperienceAndThePlayerLevelItReaches) {
    struct Case {
        const char* what;
        std::vector<FacilityInfo> rows;
        std::vector<int> playerNeeds; // experience of player level 0, 1, 2...
        std::map<int, int> levels;
        int experience, playerLv;
    };
    const Case cases[] = {
        {"rows out of order: the highest level counts, every level's experience adds up",
         {Row(1000, 2, 12), Row(1000, 1, 5), Row(4001, 1, 30), Row(1000, 3, 50)},
         {0, 20, 50, 100},
         {{1000, 3}, {4001, 1}},
         97,
         2},
        {"exactly the experience of a level reaches it", {Row(1000, 1, 20)}, {0, 20, 50}, {{1000, 1}}, 20, 1},
        {"more than the last level needs stays at the last level",
         {Row(2001, 1, 900)},
         {0, 20, 50},
         {{2001, 1}},
         900,
         2},
        {"a gap in the player table stops the climb", {Row(2001, 1, 900)}, {0, 20}, {{2001, 1}}, 900, 1},
        {"no rows: nothing opened", {}, {0, 20}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableFacility facilities;
        facilities.Data = c.rows;
        TablePlayer players = Players(c.playerNeeds);
        if (std::string(c.what).starts_with("a gap")) players.Data.push_back({3, 60}); // level 2 missing
        const StageData s = OpenAllSave::Make(facilities, players);
        EXPECT_EQ(s.OpenFacilityDictionary, c.levels);
        EXPECT_EQ(s.Experience, c.experience);
        EXPECT_EQ(s.PlayerLv, c.playerLv);
        EXPECT_TRUE(s.RemainMoneyDictionary.empty());
    }
}

TEST(OpenAllSave, WritesOnlyIntoAFolderWithoutAGame) {
    startup_test::LogCapture log;
    startup_test::TempDir dir;
    std::string error;
    ASSERT_TRUE(OpenAllSave::Write(session_test::ContentDir(), dir.Path(), error)) << error;
    {
        engine::SaveStore store;
        ASSERT_TRUE(store.Open(dir.File(UserDataManager::kSaveFile)));
        json doc;
        int version = 0;
        ASSERT_EQ(store.Load(UserDataManager::STAGE_DATA, doc, version), engine::SaveStore::LoadStatus::Ok);
        EXPECT_EQ(version, StageData::kFormatVersion);
        EXPECT_EQ(doc["OpenFacilityDictionary"]["1000"], 5);
        EXPECT_EQ(doc["OpenFacilityDictionary"]["4004"], 3);
    }
    // A second time the folder holds a game, which is never overwritten.
    EXPECT_FALSE(OpenAllSave::Write(session_test::ContentDir(), dir.Path(), error));
    EXPECT_EQ(error, dir.Path() + " already holds a game; add --fresh to set it aside");
    // Tables that cannot be read: the table reader's line.
    startup_test::TempDir other;
    EXPECT_FALSE(OpenAllSave::Write(other.Path(), other.File("save"), error));
    EXPECT_NE(error.find("tables/TableFacility.json"), std::string::npos) << error;
}

TEST(OpenAll, TheStageLoadsEveryFacilityAtItsTopLevelWithoutCameraVisits) {
    OpenAllRun run(5);
    run.Play(1);
    const DataManager* tables = run.Scene().FindObjectOfType<DataManager>();
    const UserDataManager* saved = run.Scene().FindObjectOfType<UserDataManager>();
    const Stage* stage = run.Scene().FindObjectOfType<Stage>();
    ASSERT_TRUE(tables && saved && stage);
    std::map<int, int> top;
    int experience = 0;
    for (const FacilityInfo& row : tables->FacilityTable().Data) {
        top[row.FacilityNo] = std::max(top[row.FacilityNo], row.Lv);
        experience += row.Experience;
    }
    for (auto [no, lv] : top) {
        const Facility* f = stage->GetFacility(no);
        ASSERT_NE(f, nullptr) << no;
        EXPECT_EQ(f->FacilityLv(), lv) << no;
    }
    EXPECT_EQ(stage->UnlockFacilityList().size(), top.size());
    EXPECT_EQ(saved->PlayerExperience(), experience);
    // The player level the level-up gives for that experience: reached, the next one (if any) not.
    const PlayerInfo* reached = tables->GetPlayerInfo(saved->PlayerLv());
    ASSERT_NE(reached, nullptr);
    EXPECT_GE(experience, reached->Experience);
    if (const PlayerInfo* next = tables->GetPlayerInfo(saved->PlayerLv() + 1)) {
        EXPECT_LT(experience, next->Experience);
    }
    // Restored, not bought: no camera visit and nothing recorded as a purchase.
    const CameraFollow* camera = run.Scene().FindObjectOfType<CameraFollow>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->QueuedCount(), 0u);
    EXPECT_TRUE(stage->Purchases().empty());
    EXPECT_EQ(run.log.Errors(), 0);
}

TEST(OpenAll, ThreeMinutesOfTheWholeBathHouseKeepEveryRule) {
    OpenAllRun run(11);
    ExpectAHealthyRun(run.Play(3 * 60));
}

TEST(OpenAll, FourHundredCustomersArriveWithinAMinuteAndKeepEveryRule) {
    OpenAllRun run(13, 400, 0.1f);
    run.Play(50, 1.0f / 60.0f);
    const NPCManager* npcs = run.Scene().FindObjectOfType<NPCManager>();
    ASSERT_NE(npcs, nullptr);
    // One customer every 0.1 s (every seventh frame of 1/60 s) while there is room: 400 arrive within
    // the 50 s, and no faster than the interval lets them (the stage's own random wait of seconds
    // would have let in a few dozen).
    EXPECT_GE(npcs->SpawnedCount(), 400);
    EXPECT_LE(npcs->SpawnedCount(), 50 * 60 / 7 + 1);
    ExpectAHealthyRun(run.Play(70), false);
}

TEST(OpenAll, EveryKindOfStationHasItsEffectsMadeAheadOnceTheHouseIsSetUp) {
    // The effects the stations show come from what they made ahead, not from allocations mid-game.
    open_all::OpenAllCrowd crowd(session_test::ContentDir(), 7, 0, 1.0f, false);
    crowd.Fill(2); // the facilities set up their stations as they start
    ASSERT_EQ(crowd.Error(), "");
    const EffectManager* effects = crowd.Scene().FindObjectOfType<EffectManager>();
    ASSERT_NE(effects, nullptr);
    for (EffectType type : {EffectType::Shower, EffectType::ChangeCloth, EffectType::Frost,
                            EffectType::EmojiHappy, EffectType::MassageHit, EffectType::BathHit}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_GT(effects->AheadCount(type), 0u);
    }
}
