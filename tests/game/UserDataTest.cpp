/*
 * Runs UserDataManager against a real SQLite save in a test folder and checks what reaches the
 * disk, when, and what a later launch makes of it. A test launches with StartAndLoad, changes
 * values, then lets game time pass or sends a pause or quit. It then compares the manager's state
 * with the file, which OnDisk reads on a separate connection. Tests of damaged saves plant records
 * with Put, or run SQL on the file, before the launch that must cope with them. Where a test
 * launches more than once, s.reset() must end the running launch before the folder is cleared or
 * the next launch begins.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <climits>
#include <filesystem>

#include "SaveManagerTest.h"
#include "StartUpTestSupport.h"
#include "game/core/GamePaths.h"
#include "game/core/VariableManager.h"
#include "game/data/UserDataManager.h"

using nlohmann::json;
using startup_test::LogCapture;
using startup_test::TempDir;

namespace {

/// A record as it is on disk, read on a connection of its own; null when absent.
json OnDisk(const std::string& path, const char* key, int* format = nullptr) {
    sqlite3* db = nullptr;
    // A default-constructed json is null, so a file that cannot be opened, a missing table and a
    // missing row all give the same null result.
    json out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT document, format FROM records WHERE key = ?1", -1, &st, nullptr) ==
            SQLITE_OK) {
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so the key
            // has to outlive the statement; it does, because the statement is finalized before
            // returning.
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) {
                // The column text belongs to the statement, so it is parsed before the finalize
                // below. The parse throws on malformed text, so this helper only suits records
                // that hold valid JSON.
                out = json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                if (format) *format = sqlite3_column_int(st, 1);
            }
        }
        // Finalizing a null statement does nothing, so this also covers a failed prepare. It has
        // to come before the close, which refuses while a statement is still open.
        sqlite3_finalize(st);
    }
    // SQLite usually hands out a connection even when opening fails, so the close stands outside
    // the success branch.
    sqlite3_close(db);
    return out;
}

// Plants a record as raw text, so a test can store documents the manager itself would not write,
// such as cut-off JSON. It creates no table itself and relies on SaveStore::Open for that. The
// ASSERT macros need a void function, and a failing one leaves only this helper, not the calling
// test.
void Put(const std::string& path, const char* key, const std::string& document, int format = 1) {
    engine::SaveStore store;
    ASSERT_TRUE(store.Open(path));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // The insert names no columns, so it depends on the table having exactly three in the order
    // key, format, document. REPLACE lets a test overwrite a record that is already there.
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO records VALUES (?1, ?2, ?3)", -1, &st, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 2, format);
    sqlite3_bind_text(st, 3, document.c_str(), -1, SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// The tests below expect this record to load as Mode::C with money 1234, both different from a new
// game's values, so a kept record cannot be confused with a fresh one.
const char* kGoodUser =
    R"({"Mode": 2, "CurrentStageNo": 4, "Money": 1234, "Haptic": true, "Sound": false, "Test": {}})";
// Facility ids are text here because JSON object keys must be strings. There is no
// StackMoneyDictionary, which lets the last test use this as a record from before that field.
const char* kGoodStage =
    R"({"PlayerLv": 3, "Experience": 120, "OpenFacilityDictionary": {"1000": 2, "1001": 1}, "RemainMoneyDictionary": {}})";

class UserDataTest : public SaveManagerTest {
  protected:
    std::string SavePath() const { return dir.File("save.db"); }
    // Counts the saves set aside under a tag, going by names that start with "save.db.<tag>-".
    // SQLite's -wal and -shm companions are left out, so one moved database counts once even if
    // they moved with it.
    std::size_t MovedAside(const std::string& tag) const {
        std::size_t n = 0;
        // rfind with position 0 can only match at the start of the name, which makes it a prefix
        // test. The whole condition is a bool, so it adds 0 or 1.
        for (auto& e : std::filesystem::directory_iterator(dir.Path()))
            n += e.path().filename().string().rfind("save.db." + tag + "-", 0) == 0 &&
                 e.path().filename().string().find("-wal") == std::string::npos &&
                 e.path().filename().string().find("-shm") == std::string::npos;
        return n;
    }
};

} // namespace

// A new user record counts as changed because it is not on disk yet, while a new stage record does
// not. The periodic save therefore writes only the first of them.
TEST_F(UserDataTest, FirstLaunchStartsWithTheStartMoneyAndWritesItAtTheFirstPeriodicSave) {
    UserDataManager* m = StartAndLoad();
    EXPECT_EQ(m->Money(), 77);
    EXPECT_EQ(m->Mode(), Mode::A);
    EXPECT_EQ(m->PlayerLv(), 0);
    EXPECT_EQ(m->GetFacilityLv(2011), 0);
    EXPECT_TRUE(m->UserDataChanged());
    EXPECT_FALSE(m->StageDataChanged());
    EXPECT_TRUE(m->SaveNotice().empty());

    // The two runs sit on either side of the five-second mark, 4.95 s and 5.05 s, which leaves
    // room for frame rounding.
    s->RunFor(4.95);
    EXPECT_TRUE(OnDisk(SavePath(), "userdata").is_null());
    s->RunFor(0.1);
    json user = OnDisk(SavePath(), "userdata");
    // The whole document is compared, so a field added to or dropped from the user record fails
    // here.
    EXPECT_EQ(user, json::parse(R"({"Mode": 0, "CurrentStageNo": 0, "Money": 77, "Haptic": false,
                                    "Sound": false, "Test": {}})"));
    EXPECT_FALSE(m->UserDataChanged());
    // No stage record until something in it changes.
    s->RunFor(6);
    // By now about 11 s have passed, so a second periodic save has come due and still left the
    // stage record out.
    EXPECT_TRUE(OnDisk(SavePath(), "stagedata").is_null());
    m->SetFacilityLv(1000, 1);
    // No time runs between the purchase and this read, so the level must have been written by the
    // setter itself. The nested braces build the object {"1000": 1}, because the inner pair starts
    // with a string.
    EXPECT_EQ(OnDisk(SavePath(), "stagedata")["OpenFacilityDictionary"], json({{"1000", 1}}));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(UserDataTest, ALevelIsOnDiskAtOnceWhileMoneyWaitsForThePeriodicSave) {
    UserDataManager* m = StartAndLoad();
    s->RunFor(5.1); // the first periodic save has written the new user record
    // Write counts are compared with a baseline taken here, so the launch's own writes do not
    // matter.
    const std::uint64_t writes = m->Store().WriteCount();

    m->SetFacilityLv(2011, 3);
    EXPECT_EQ(m->Store().WriteCount(), writes + 1);
    EXPECT_EQ(OnDisk(SavePath(), "stagedata")["OpenFacilityDictionary"]["2011"], 3);
    EXPECT_EQ(m->GetFacilityLv(2011), 3);

    m->AddMoney(100);
    // The last periodic save came at about 5 s, so the next is due at about 10 s. This run ends at
    // 9.6 s, before it, and the 0.6 s run below ends at 10.2 s, after it.
    s->RunFor(4.5);
    EXPECT_EQ(OnDisk(SavePath(), "userdata")["Money"], 77);
    EXPECT_EQ(m->Store().WriteCount(), writes + 1);
    s->RunFor(0.6);
    EXPECT_EQ(OnDisk(SavePath(), "userdata")["Money"], 177);
    EXPECT_EQ(m->Store().WriteCount(), writes + 2);

    // Another launch goes on from there.
    s.reset();
    UserDataManager* again = StartAndLoad();
    EXPECT_EQ(again->Money(), 177);
    EXPECT_EQ(again->GetFacilityLv(2011), 3);
    EXPECT_FALSE(again->UserDataChanged());
}

// Both records are changed when the pause arrives, so it accounts for two writes. The later steps
// show that a write needs a change: the resume, the second pause and the quit add none.
TEST_F(UserDataTest, PauseWritesAndRestartsTheTimerResumeAndUnchangedRecordsWriteNothing) {
    UserDataManager* m = StartAndLoad();
    s->RunFor(3);
    m->SetHaptic(true);
    m->SetPlayerExperience(40);
    const std::uint64_t writes = m->Store().WriteCount();
    s->scene->SendPause(true);
    EXPECT_EQ(m->Store().WriteCount(), writes + 2);
    EXPECT_EQ(m->SaveTime(), 0.0f);
    EXPECT_EQ(OnDisk(SavePath(), "userdata")["Haptic"], true);
    EXPECT_EQ(OnDisk(SavePath(), "stagedata")["Experience"], 40);
    s->scene->SendPause(false);
    EXPECT_EQ(m->Store().WriteCount(), writes + 2);

    // The timer started over at the pause: a change right after it waits the whole five seconds.
    m->SetSound(true);
    // Had the timer kept the 3 s from before the pause, a save would have come after 2 s and the
    // count would already be higher here.
    s->RunFor(4.9);
    EXPECT_EQ(m->Store().WriteCount(), writes + 2);
    s->RunFor(0.2);
    EXPECT_EQ(m->Store().WriteCount(), writes + 3);
    // Nothing changed since: pausing and quitting write nothing.
    s->scene->SendPause(true);
    s->scene->SendQuit();
    EXPECT_EQ(m->Store().WriteCount(), writes + 3);
}

// The save at about 5 s is the starting point and the next is due at about 10 s. The three sound
// changes fall between them, and the test stops at 10.6 s, so exactly one write can follow.
TEST_F(UserDataTest, TwoSoundChangesWithinFiveSecondsGiveOneWriteAndQuitWritesTheRest) {
    UserDataManager* m = StartAndLoad();
    s->RunFor(5.1);
    const std::uint64_t writes = m->Store().WriteCount();
    m->SetSound(true);
    s->RunFor(1);
    m->SetSound(false);
    m->SetSound(true);
    s->RunFor(4.5);
    EXPECT_EQ(m->Store().WriteCount(), writes + 1);
    EXPECT_EQ(OnDisk(SavePath(), "userdata")["Sound"], true);

    m->SetPlayerLv(2);
    // No time passes between the level change and the quit, so a periodic save cannot be what put
    // the value on disk.
    s->scene->SendQuit();
    EXPECT_EQ(OnDisk(SavePath(), "stagedata")["PlayerLv"], 2);
}

TEST_F(UserDataTest, AWriteThatFailsKeepsTheRecordChangedUntilAWriteSucceeds) {
    UserDataManager* m = StartAndLoad();
    // Gives the user record a row before writing is blocked, so the failing writes cover both a
    // record that exists and a stage record that does not.
    m->SaveUserData();
    ASSERT_EQ(OnDisk(SavePath(), "userdata")["Money"], 77);

    // Another connection makes every write of a record fail.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(SavePath().c_str(), &db), SQLITE_OK);
    auto exec = [&](const char* sql) {
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    // RAISE(ABORT) makes the statement fail and undoes its changes. Both triggers are needed so
    // that a write fails whether it arrives as an insert or as an update.
    exec("CREATE TRIGGER no_insert BEFORE INSERT ON records BEGIN SELECT RAISE(ABORT, 'full'); END;"
         "CREATE TRIGGER no_update BEFORE UPDATE ON records BEGIN SELECT RAISE(ABORT, 'full'); END;");
    m->SetMoney(500);
    m->SaveUserData();
    // Setting a level writes at once, so this is the second failing write after the money, yet the
    // log below must hold only one error.
    m->SetFacilityLv(1000, 1);
    EXPECT_TRUE(m->UserDataChanged()) << "the money did not reach the disk";
    EXPECT_TRUE(m->StageDataChanged()) << "the level did not reach the disk";
    // Said once, when writing starts failing, not at every write that fails.
    EXPECT_EQ(log.CountContaining("writing a record", engine::LogLevel::Error), 1);

    exec("DROP TRIGGER no_insert; DROP TRIGGER no_update;");
    sqlite3_close(db);
    // Neither value is set again after the triggers are gone. The pause can write them only
    // because the failed saves left both records marked as changed.
    m->OnApplicationPause(true);
    EXPECT_FALSE(m->UserDataChanged());
    EXPECT_FALSE(m->StageDataChanged());
    EXPECT_EQ(OnDisk(SavePath(), "userdata")["Money"], 500);
    EXPECT_EQ(OnDisk(SavePath(), "stagedata")["OpenFacilityDictionary"]["1000"], 1);
}

TEST_F(UserDataTest, MoneyIsClampedNeverWrappedAndEveryClampIsLogged) {
    UserDataManager* m = StartAndLoad();
    m->SetMoney(INT_MAX - 3);
    // INT_MAX - 3 plus 5 is 2 above the limit, so the sum is cut to INT_MAX. Plain int arithmetic
    // would overflow here.
    m->AddMoney(5);
    EXPECT_EQ(m->Money(), INT_MAX);
    m->AddMoney(INT_MAX);
    EXPECT_EQ(m->Money(), INT_MAX);
    EXPECT_EQ(log.CountContaining("Money clamped", engine::LogLevel::Warning), 2);
    m->AddMoney(-10);
    EXPECT_EQ(m->Money(), INT_MAX - 10);
    // The cast comes before the multiplication because INT_MAX * 3 does not fit an int. The result
    // is far below zero and is clamped to 0.
    m->AddMoney(-static_cast<std::int64_t>(INT_MAX) * 3);
    EXPECT_EQ(m->Money(), 0);
    m->SetMoney(-1);
    EXPECT_EQ(m->Money(), 0);
    // Two clamps at the top and two at zero make four. Setting INT_MAX - 3 and taking away 10 stay
    // in range and log nothing.
    EXPECT_EQ(log.CountContaining("Money clamped", engine::LogLevel::Warning), 4);

    // Saved amounts outside the range are clamped on load too.
    for (auto [saved, expected] : {std::pair<std::string, int>{"5000000000", INT_MAX}, {"-5", 0}}) {
        s.reset();
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        Put(SavePath(), "userdata",
            R"({"Mode": 0, "CurrentStageNo": 0, "Money": )" + saved +
                R"(, "Haptic": false, "Sound": false, "Test": {}})");
        log.Clear();
        UserDataManager* again = StartAndLoad();
        EXPECT_EQ(again->Money(), expected) << saved;
        EXPECT_EQ(log.CountContaining("Money clamped", engine::LogLevel::Warning), 1) << saved;
        // The clamped amount differs from the one on disk, so the record counts as changed and the
        // next save corrects the file.
        EXPECT_TRUE(again->UserDataChanged());
        EXPECT_EQ(MovedAside("broken"), 0u);
    }
}

// A record that cannot be read as an object sets the whole save file aside, but the readable
// record is carried into the new file. Each case breaks one of the two records and checks both
// halves.
TEST_F(UserDataTest, BrokenRecordsSetTheSaveAsideAndKeepWhatWasGood) {
    struct Case {
        const char* name;
        std::string user, stage; // empty: no record
        bool userGood, stageGood;
    };
    // The deeply nested case is balanced, well-formed JSON in a field the game does not know, so
    // its depth alone makes it unusable.
    const std::vector<Case> cases = {
        {"user not json", "{\"Mode\": 0,", kGoodStage, false, true},
        {"stage an array", kGoodUser, "[1, 2, 3]", true, false},
        {"user nested too deep",
         R"({"Mode": 0, "CurrentStageNo": 0, "Money": 1, "Haptic": false, "Sound": false, "Test": {}, "Costume": )" +
             std::string(100000, '[') + std::string(100000, ']') + "}",
         kGoodStage, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.reset();
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        if (!c.user.empty()) Put(SavePath(), "userdata", c.user);
        if (!c.stage.empty()) Put(SavePath(), "stagedata", c.stage);
        log.Clear();

        UserDataManager* m = StartAndLoad();
        EXPECT_EQ(MovedAside("broken"), 1u);
        EXPECT_FALSE(m->SaveNotice().empty());
        EXPECT_EQ(log.CountContaining("moved aside", engine::LogLevel::Error), 1);
        if (c.userGood) {
            EXPECT_EQ(m->Money(), 1234);
            EXPECT_EQ(m->Mode(), Mode::C);
            // No frame has run since the launch, so the good record must have been written to the
            // new file during loading, not by a periodic save.
            EXPECT_EQ(OnDisk(SavePath(), "userdata")["Money"], 1234) << "carried over at once";
        } else {
            EXPECT_EQ(m->Money(), 77);
            EXPECT_TRUE(m->UserDataChanged());
        }
        if (c.stageGood) {
            EXPECT_EQ(m->GetFacilityLv(1000), 2);
            EXPECT_EQ(OnDisk(SavePath(), "stagedata")["PlayerLv"], 3) << "carried over at once";
        } else {
            EXPECT_EQ(m->GetFacilityLv(1000), 0);
            EXPECT_EQ(m->PlayerLv(), 0);
            // An unreadable stage record starts again at zero and, as in a new game, gets no row
            // until something in it changes.
            EXPECT_TRUE(OnDisk(SavePath(), "stagedata").is_null());
        }
    }
}

// Unlike a record that cannot be read at all, a bad field is replaced alone and the save stays in
// place. Each case lists the expected warnings and values, then launches again to show that the
// repaired save needs no further repair.
TEST_F(UserDataTest, FieldsThatCannotBeUsedAreRepairedOneByOneAndTheNoticeSaysTheRestWasKept) {
    // The good records (money 1234, Haptic on, counter at level 2, player level 3) with fields replaced.
    struct Case {
        const char* name;
        json user, stage;                // merged over the good records; a null member is left out
        std::vector<std::string> logged; // a part of each repair line, one per field
        int money, counterLv, playerLv;
        bool haptic;
    };
    const json none = json::object();
    // Numbers keep what they can: 1.5 becomes 1, 120.75 becomes 120, and 1e30 stops at 2147483647.
    // A value of the wrong type or a missing one falls back to the new game's value, such as 77
    // for money. A dictionary key that is not a number loses only its own entry.
    const std::vector<Case> cases = {
        {"money too large",
         {{"Money", 1e30}},
         none,
         {"Money 1e+30, above 2147483647; it is now 2147483647"},
         INT_MAX,
         2,
         3,
         true},
        {"money a fraction",
         {{"Money", 1.5}},
         none,
         {"Money 1.5, not a whole number; it is now 1"},
         1,
         2,
         3,
         true},
        {"money a text",
         {{"Money", "lots"}},
         none,
         {"Money \"lots\", not a whole number; it is now 77"},
         77,
         2,
         3,
         true},
        {"money missing", {{"Money", nullptr}}, none, {"has no Money; it is now 77"}, 77, 2, 3, true},
        {"a switch a text",
         {{"Haptic", "yes"}},
         none,
         {"Haptic \"yes\", not true or false; it is now false"},
         1234,
         2,
         3,
         false},
        {"mode unknown and money negative",
         {{"Mode", 9}, {"Money", -1}},
         none,
         {"has Mode 9, not one of", "Money -1, below 0; it is now 0"},
         0,
         2,
         3,
         true},
        {"stage lacks levels",
         none,
         {{"OpenFacilityDictionary", nullptr}},
         {"the record \"stagedata\" has no OpenFacilityDictionary; it is now {}"},
         1234,
         0,
         3,
         true},
        {"stage key not a number",
         none,
         {{"OpenFacilityDictionary", {{"counter", 2}, {"1000", 2}}}},
         {"\"counter\" is not a whole number (dropped)"},
         1234,
         2,
         3,
         true},
        {"stage level beyond 64 bits",
         none,
         {{"OpenFacilityDictionary", {{"1000", 18446744073709551615ull}}}},
         {"\"1000\": 18446744073709551615 is above 2147483647 (now 2147483647)"},
         1234,
         INT_MAX,
         3,
         true},
        {"player level a text and experience a fraction",
         none,
         {{"PlayerLv", "three"}, {"Experience", 120.75}},
         {"PlayerLv \"three\", not a whole number; it is now 0",
          "Experience 120.75, not a whole number; it is now 120"},
         1234,
         2,
         0,
         true},
    };
    // Applies a case's replacements to a good record. The merge is shallow, so a replaced
    // dictionary loses its old entries, and null stands for removing the field, not for storing a
    // JSON null.
    auto merged = [](const char* good, const json& over) {
        json doc = json::parse(good);
        for (auto it = over.begin(); it != over.end(); ++it)
            if (it.value().is_null())
                doc.erase(it.key());
            else
                doc[it.key()] = it.value();
        return doc.dump();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.reset();
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        // (kGoodUser's stage number 4 is beyond the tables' and would be repaired as well.)
        json user = c.user;
        user["CurrentStageNo"] = 0;
        Put(SavePath(), "userdata", merged(kGoodUser, user));
        Put(SavePath(), "stagedata", merged(kGoodStage, c.stage));
        log.Clear();

        UserDataManager* m = StartAndLoad();
        EXPECT_EQ(MovedAside("broken"), 0u) << "nothing is set aside";
        EXPECT_EQ(m->Money(), c.money);
        EXPECT_EQ(m->Haptic(), c.haptic);
        EXPECT_EQ(m->GetFacilityLv(1000), c.counterLv);
        // Cases that replace or remove OpenFacilityDictionary lose facility 1001 through the
        // shallow merge, so level 1 is expected only where the dictionary was left alone.
        EXPECT_EQ(m->GetFacilityLv(1001), c.stage.contains("OpenFacilityDictionary") ? 0 : 1)
            << "the rest is kept";
        EXPECT_EQ(m->PlayerLv(), c.playerLv);
        // The total has to match the list exactly, so a warning about a field that was fine fails
        // the test, as does a repair that goes unreported.
        EXPECT_EQ(log.CountContaining("Save: ", engine::LogLevel::Warning),
                  static_cast<int>(c.logged.size()));
        for (const std::string& part : c.logged)
            EXPECT_EQ(log.CountContaining(part, engine::LogLevel::Warning), 1) << part;
        EXPECT_NE(m->SaveNotice().find("the rest of your progress was kept"), std::string::npos)
            << m->SaveNotice();
        EXPECT_EQ(m->SaveNotice().find("new game"), std::string::npos) << m->SaveNotice();
        EXPECT_TRUE(m->UserDataChanged() || m->StageDataChanged()) << "the repair is saved";

        // Written back repaired at the quit: the next launch has nothing to repair or tell.
        s->scene->SendQuit();
        s.reset();
        log.Clear();
        UserDataManager* again = StartAndLoad();
        EXPECT_EQ(again->Money(), c.money);
        EXPECT_EQ(again->GetFacilityLv(1000), c.counterLv);
        EXPECT_EQ(log.CountContaining("Save: ", engine::LogLevel::Warning), 0);
        EXPECT_TRUE(again->SaveNotice().empty()) << again->SaveNotice();
    }
}

// A missing stage record is normal before the first purchase and a loss after it, so the cases
// combine both histories with the same damage. Money set to 500 shows whether the user record
// survived.
TEST_F(UserDataTest, ALostStageRecordOrRecordsTableIsToldOnceWhileANewGameWithoutOneIsNot) {
    struct Case {
        const char* name;
        bool bought;        // a level was bought, so the save has had a stage record
        const char* damage; // SQL run on the save between two launches; null: none
        const char* notice; // a part of the notice of the launch after; null: no notice
    };
    // In the second case the DELETE matches no row, since nothing was bought, so there is no loss
    // to report. Dropping the table takes the user record too and is reported even for a new game.
    const std::vector<Case> cases = {
        {"a new game before its first purchase", false, nullptr, nullptr},
        {"a new game whose money record is all there is", false,
         "DELETE FROM records WHERE key = 'stagedata'", nullptr},
        {"a game with a stage record", true, nullptr, nullptr},
        {"a deleted stage record", true, "DELETE FROM records WHERE key = 'stagedata'",
         "starts again from the beginning; your money and settings were kept"},
        {"a dropped records table", true, "DROP TABLE records", "its records were gone"},
        {"a dropped records table of a new game", false, "DROP TABLE records", "its records were gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.reset();
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        UserDataManager* m = StartAndLoad();
        m->SetMoney(500);
        if (c.bought) m->SetFacilityLv(1000, 1);
        s->RunFor(5.1); // the periodic save writes the money (and the note of the stage record)
        s->scene->SendQuit();
        s.reset();
        if (c.damage) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(SavePath().c_str(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, c.damage, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        log.Clear();

        m = StartAndLoad();
        // The conditional covers the whole "or" expression: level 1 is expected only if it was
        // bought and the save was left undamaged.
        EXPECT_EQ(m->GetFacilityLv(1000), c.damage || !c.bought ? 0 : 1);
        // Deleting the stage row leaves the money at 500. Dropping the table removes the user
        // record as well, so the money is back at the starting 77.
        EXPECT_EQ(m->Money(), c.damage && std::string(c.damage).starts_with("DROP") ? 77 : 500);
        if (c.notice) {
            EXPECT_NE(m->SaveNotice().find(c.notice), std::string::npos) << m->SaveNotice();
            EXPECT_EQ(log.CountContaining("Save: ", engine::LogLevel::Warning), 1);
        } else {
            EXPECT_TRUE(m->SaveNotice().empty()) << m->SaveNotice();
            EXPECT_EQ(log.CountContaining("Save: ", engine::LogLevel::Warning), 0);
        }
        // Lost records are reported through the notice alone; the database itself is still
        // readable and stays where it is.
        EXPECT_EQ(MovedAside("broken"), 0u);

        // Told once: the launch after that has nothing to tell.
        s->scene->SendQuit();
        s.reset();
        log.Clear();
        m = StartAndLoad();
        EXPECT_TRUE(m->SaveNotice().empty()) << m->SaveNotice();
        EXPECT_EQ(log.CountContaining("Save: ", engine::LogLevel::Warning), 0);
    }
}

TEST_F(UserDataTest, UnknownFieldsAreKeptAndRecordsOfANewerFormatLoad) {
    // The format argument 2 marks the record as newer than this game's, and Costume is a field the
    // game does not know. Neither may stop the known fields from loading.
    Put(SavePath(), "userdata",
        R"({"Mode": 1, "CurrentStageNo": 0, "Money": 50, "Haptic": false, "Sound": true, "Test": {"3": 4},
            "Costume": {"hat": "red"}})",
        2);
    UserDataManager* m = StartAndLoad();
    EXPECT_EQ(m->Money(), 50);
    // The JSON key "3" is text on disk and becomes the integer key 3 in memory.
    EXPECT_EQ(m->GetUserData().Test, (std::map<int, int>{{3, 4}}));
    EXPECT_EQ(log.CountContaining("newer game", engine::LogLevel::Warning), 1);
    EXPECT_EQ(MovedAside("broken"), 0u);
    m->AddMoney(1);
    m->SaveUserData();
    int format = 0;
    json user = OnDisk(SavePath(), "userdata", &format);
    EXPECT_EQ(user["Money"], 51);
    // Costume comes back although no code here touched it, so saving must carry unknown fields
    // along instead of writing only the known ones.
    EXPECT_EQ(user["Costume"], json({{"hat", "red"}}));
    // The saved row carries the version this game writes, not the 2 it was loaded with.
    EXPECT_EQ(format, UserData::kFormatVersion);
}

// The first call finds no save and still succeeds. The second moves the planted one aside under
// the tag "old", so the launch finds nothing, starts with 77 instead of 1234 and has no notice to
// give.
TEST_F(UserDataTest, StartFreshMovesTheOldSaveAsideForANewGame) {
    std::string error;
    EXPECT_TRUE(UserDataManager::StartFresh(dir.Path(), error)) << "nothing to move is fine";
    Put(SavePath(), "userdata", kGoodUser);
    ASSERT_TRUE(UserDataManager::StartFresh(dir.Path(), error)) << error;
    EXPECT_EQ(MovedAside("old"), 1u);
    UserDataManager* m = StartAndLoad();
    EXPECT_EQ(m->Money(), 77);
    EXPECT_TRUE(m->SaveNotice().empty());
}

TEST_F(UserDataTest, PileMoneyIsKeptInTheStageRecordAndOlderRecordsWithoutItLoadWithEmptyPiles) {
    Put(SavePath(), "userdata", kGoodUser);
    Put(SavePath(), "stagedata", kGoodStage); // written before the piles were kept
    UserDataManager* m = StartAndLoad();
    EXPECT_EQ(MovedAside("broken"), 0u);
    EXPECT_TRUE(m->SaveNotice().empty());
    EXPECT_EQ(m->GetFacilityLv(1000), 2);
    EXPECT_EQ(m->GetStackMoney(1000), 0);
    // The missing pile dictionary is read as empty and not treated as a repair, so loading an
    // older record does not mark it as changed.
    EXPECT_FALSE(m->StageDataChanged());
    m->SetStackMoney(1000, 0);
    EXPECT_FALSE(m->StageDataChanged()) << "an empty pile is what the record already says";

    m->SetStackMoney(1000, 35);
    m->SetStackMoney(2001, 5);
    // Emptying a pile that has an entry stores 0 and keeps the entry, which is why "2001" appears
    // with 0 on disk below. Setting 0 where there was no entry, as above, changed nothing.
    m->SetStackMoney(2001, 0); // collected: kept as empty
    EXPECT_TRUE(m->StageDataChanged());
    m->SaveAll();
    EXPECT_EQ(OnDisk(SavePath(), "stagedata")["StackMoneyDictionary"], json({{"1000", 35}, {"2001", 0}}));
    // The same amount again is no change, so the record stays unmarked after the save.
    m->SetStackMoney(1000, 35);
    EXPECT_FALSE(m->StageDataChanged());

    // Starting again from the file shows that the piles are read back as well as written, and that
    // the older record's levels survived being saved with the new field.
    s.reset();
    m = StartAndLoad();
    EXPECT_EQ(m->GetStackMoney(1000), 35);
    EXPECT_EQ(m->GetStackMoney(2001), 0);
    EXPECT_EQ(m->GetFacilityLv(1000), 2);
}
