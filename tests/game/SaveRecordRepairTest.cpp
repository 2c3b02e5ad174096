/*
 * Checks the second stage of reading a save: values that are well-formed but do not fit the game's
 * tables. The first test writes a record with one bad value, loads it through UserDataManager with
 * small tables made here, and loads it again to see that the repaired value was written back. The
 * second runs the real program on a save with many bad values and reads its output and its report.
 * In both the save is repaired in place; Money and the other good values stay.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>

#include "StartUpTestSupport.h"
#include "engine/save/SaveStore.h"
#include "game/core/GamePaths.h"
#include "game/core/VariableManager.h"
#include "game/data/DataManager.h"
#include "game/data/UserDataManager.h"

using nlohmann::json;
using startup_test::LogCapture;
using startup_test::TempDir;
namespace fs = std::filesystem;

namespace {

/// The saved records as a test writes them: each field can be set, the rest is a good record.
struct Saved {
    // The defaults lie inside the tables of FillTables, so a Saved without changes needs no
    // repair.
    int stageNo = 0;
    int playerLv = 2;
    int experience = 60;
    std::map<int, int> levels = {{1000, 2}, {1001, 1}};

    json User() const {
        return {{"Mode", 0},      {"CurrentStageNo", stageNo}, {"Money", 500}, {"Haptic", false},
                {"Sound", false}, {"Test", json::object()}};
    }
    // JSON object keys are strings, so the facility numbers are written as text: {1000, 2} becomes
    // "1000": 2.
    json Stage() const {
        json open = json::object();
        for (auto [no, lv] : levels)
            open[std::to_string(no)] = lv;
        return {{"PlayerLv", playerLv},
                {"Experience", experience},
                {"OpenFacilityDictionary", open},
                {"RemainMoneyDictionary", json::object()}};
    }
};

// The store is closed when this returns, so the manager can open the file next. A failed ASSERT
// ends only this helper.
void Write(const std::string& path, const Saved& saved) {
    engine::SaveStore store;
    ASSERT_TRUE(store.Open(path));
    ASSERT_TRUE(store.Save(UserDataManager::USER_DATA, saved.User(), 1));
    ASSERT_TRUE(store.Save(UserDataManager::STAGE_DATA, saved.Stage(), 1));
}

/// Tables of two facilities (the counter with 5 levels, the locker room with 4) and player levels 0
/// to 3.
void FillTables(DataManager& data) {
    // Gives nine facility rows and four player rows. Facility levels start at 1: level 0 has no
    // row and stands for a locked facility, which a save may hold.
    TableFacility facility;
    for (auto [no, top] : {std::pair{1000, 5}, {1001, 4}})
        for (int lv = 1; lv <= top; ++lv)
            facility.Data.push_back(FacilityInfo{.FacilityNo = no, .Lv = lv});
    TablePlayer player;
    for (int lv = 0; lv <= 3; ++lv)
        player.Data.push_back(PlayerInfo{lv, lv * 20});
    data.SetTables(std::move(facility), {}, {}, std::move(player));
}

// Counts warnings only; errors are checked on their own in the test.
int SaveWarnings(const LogCapture& log) {
    int n = 0;
    for (const auto& line : log.Lines())
        n += line.level == engine::LogLevel::Warning && line.text.rfind("Save:", 0) == 0;
    return n;
}

} // namespace

// Each case is launched twice on one folder. The first launch must repair and log, the second must
// find nothing left to do.
TEST(SaveRecordRepair, EachValueOutsideTheTablesIsRepairedToTheNearestWithOneLogLine) {
    struct Case {
        const char* name;
        Saved saved;
        Saved repaired;
        const char* logged; // a part of the one log line; null: nothing to repair
    };
    // Makes a good record with one change, so a case shows only what differs.
    auto with = [](auto change) {
        Saved s;
        change(s);
        return s;
    };
    // Numbers go to the nearest end of their table: player level 99 becomes 3, and facility 1001
    // at level 9 becomes 4. A facility at a negative level or with an unknown number loses its
    // entry. A bad stage number goes back to 0, so an empty {} is the expected record there.
    const std::vector<Case> cases = {
        {"a good record", {}, {}, nullptr},
        {"levels at the top and locked are good", with([](Saved& s) {
             // Both ends of the allowed range: 5 is the top level of facility 1000, and 0 is
             // locked. Neither may be changed, nor may the 0 be dropped.
             s.levels = {{1000, 5}, {1001, 0}};
         }),
         with([](Saved& s) {
             s.levels = {{1000, 5}, {1001, 0}};
         }),
         nullptr},
        {"negative player level", with([](Saved& s) { s.playerLv = -3; }),
         with([](Saved& s) { s.playerLv = 0; }), "PlayerLv -3"},
        {"player level beyond the table", with([](Saved& s) { s.playerLv = 99; }),
         with([](Saved& s) { s.playerLv = 3; }), "PlayerLv 99"},
        {"negative experience", with([](Saved& s) { s.experience = -50; }),
         with([](Saved& s) { s.experience = 0; }), "Experience -50"},
        {"a facility at level -2", with([](Saved& s) { s.levels[1000] = -2; }),
         with([](Saved& s) { s.levels.erase(1000); }), "facility 1000 at level -2"},
        {"a facility beyond its top level", with([](Saved& s) { s.levels[1001] = 9; }),
         with([](Saved& s) { s.levels[1001] = 4; }), "facility 1001 at level 9"},
        {"an unknown facility number", with([](Saved& s) { s.levels[7777] = 1; }), {}, "facility 7777"},
        {"a stage number beyond the last", with([](Saved& s) { s.stageNo = 4; }), {}, "CurrentStageNo 4"},
        {"a negative stage number", with([](Saved& s) { s.stageNo = -1; }), {}, "CurrentStageNo -1"},
    };
    // The paths are shared by the whole process and are put back after the last case.
    const std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        GamePaths::Set(oldContent, dir.Path());
        Write(dir.File("save.db"), c.saved);
        LogCapture log;
        {
            startup_test::ManualScene s;
            s.Add<VariableManager>("Variables");
            // The tables must be there before Load, which checks the record against them.
            FillTables(*s.Add<DataManager>("Data"));
            UserDataManager* m = s.Add<UserDataManager>("UserData");
            s.scene->Begin();
            m->Load({});

            EXPECT_EQ(m->CurrentStageNo(), c.repaired.stageNo);
            EXPECT_EQ(m->PlayerLv(), c.repaired.playerLv);
            EXPECT_EQ(m->PlayerExperience(), c.repaired.experience);
            EXPECT_EQ(m->GetStageData().OpenFacilityDictionary, c.repaired.levels);
            EXPECT_EQ(m->Money(), 500);
            // The player gets no notice, since the save can still be written; a repair is told
            // only to the log.
            EXPECT_TRUE(m->SaveNotice().empty());
            EXPECT_EQ(log.Errors(), 0);
            EXPECT_EQ(SaveWarnings(log), c.logged ? 1 : 0);
            if (c.logged) {
                EXPECT_EQ(log.CountContaining(c.logged, engine::LogLevel::Warning), 1);
                // The repaired record must be marked as changed, or the quit below would not write
                // it and each launch would repair it again.
                EXPECT_TRUE(m->UserDataChanged() || m->StageDataChanged()) << "the repair is saved";
            } else {
                // A good record must not be marked, so that loading alone causes no write.
                EXPECT_FALSE(m->UserDataChanged() || m->StageDataChanged());
            }
            // Quitting writes the changed record, before the second scene opens the same file.
            s.scene->SendQuit();
        }
        // Written back repaired: the next launch has nothing to repair.
        log.Clear();
        startup_test::ManualScene s;
        s.Add<VariableManager>("Variables");
        FillTables(*s.Add<DataManager>("Data"));
        UserDataManager* again = s.Add<UserDataManager>("UserData");
        s.scene->Begin();
        again->Load({});
        EXPECT_EQ(again->PlayerLv(), c.repaired.playerLv);
        EXPECT_EQ(again->GetStageData().OpenFacilityDictionary, c.repaired.levels);
        // Holds only if the first launch saved what it repaired.
        EXPECT_EQ(SaveWarnings(log), 0);
        for (auto& e : fs::directory_iterator(dir.Path()))
            EXPECT_EQ(e.path().filename().string().find(".broken-"), std::string::npos) << e.path();
    }
    GamePaths::Set(oldContent, oldSave);
}

// Runs the built game as a process of its own with the real content, so it also shows that
// start-up gets through to the loaded game with such values.
TEST(SaveRecordRepair, TheGameStartsOnASaveWithEveryValueOutOfRangeAndReportsTheRepairedOnes) {
    TempDir dir;
    Saved bad;
    bad.stageNo = 7;
    bad.playerLv = -4;
    bad.experience = -1;
    // One entry for each kind of repair: 99 is clamped to the real top level, -2 and the unknown
    // 7777 are dropped.
    bad.levels = {{1000, 99}, {1001, -2}, {7777, 3}};
    Write(dir.File("save/save.db"), bad);
    // The paths are in single quotes for the shell, and both output streams go to one file, as the
    // log lines are searched for there.
    const std::string cmd = std::string("'") + BATHHOUSE_BINARY +
                            "' --headless --verbose --seconds 2 --save-dir '" + dir.File("save") +
                            "' --report '" + dir.File("run.json") + "' > '" + dir.File("out.txt") + "' 2>&1";
    // The result is a wait status and not the exit code, so it is taken apart with WIFEXITED and
    // WEXITSTATUS.
    const int status = std::system(cmd.c_str());
    const std::string out = startup_test::ReadFile(dir.File("out.txt"));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find("GameManager LoadComplete"), std::string::npos) << out;

    // With exceptions off, a missing or broken report gives a discarded value, which is_object()
    // turns down.
    json report = json::parse(startup_test::ReadFile(dir.File("run.json")), nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["player_lv"], 0);
    EXPECT_EQ(report["experience"], 0);
    const char* env = std::getenv("BATHHOUSE_CONTENT");
    const std::string content = env && *env ? env : std::string(BATHHOUSE_SOURCE_DIR) + "/content";
    json topCounter = json::parse(startup_test::ReadFile(content + "/tables/TableFacility.json"));
    // The top level is looked up in the real table, so the test still holds when levels are added
    // or removed. An environment variable that is set but empty does not count as a content
    // folder.
    int top = 0;
    for (const json& row : topCounter)
        if (row["FacilityNo"] == 1000) top = std::max(top, row["Lv"].get<int>());
    EXPECT_EQ(report["facilities"], json({{"1000", top}}));
    // Counts the occurrences by searching again from one character after the last hit.
    int lines = 0;
    for (std::size_t at = out.find("Save: the record"); at != std::string::npos;
         at = out.find("Save: the record", at + 1))
        ++lines;
    // One line for each bad value: the stage number, the player level, the experience and the
    // three facilities.
    EXPECT_EQ(lines, 6) << out;
}
