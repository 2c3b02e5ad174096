/*
 * Runs the save code on a disk that is full, fails reads or writes, or is locked by another
 * connection, and checks that the player's save survives and is written again where that is
 * allowed. The lower tests drive SaveStore directly; the later ones go through UserDataManager or
 * a whole GameSession, where the player also has to be told. The usual path is to make a good save
 * in a temporary folder, set a fault on a FailingDisk, use the store or play, then clear the fault
 * and go on. Results are read back through a separate SQLite connection, so they show what reached
 * the file and not what the game holds in memory.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "FailingDisk.h"
#include "SaveManagerTest.h"
#include "StartUpTestSupport.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/core/GamePaths.h"
#include "game/core/GameSession.h"
#include "game/core/VariableManager.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UIGlobal.h"
#include "game/ui/UIManager.h"

using engine::SaveStore;
using nlohmann::json;
using startup_test::FailingDisk;
using startup_test::LogCapture;
using startup_test::TempDir;
namespace fs = std::filesystem;

namespace {

// A save set aside is recognised only by ".broken-" in its file name, and only directly in the
// folder, since the iterator does not go into subfolders.
bool AnythingSetAside(const TempDir& dir) {
    for (auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().filename().string().find(".broken-") != std::string::npos) return true;
    return false;
}

/// A record as it is on disk, read on a connection of its own; null when there is none.
json OnDisk(const std::string& path, const char* key) {
    sqlite3* db = nullptr;
    // Stays a JSON null unless a row is found, which is how a missing file, table or record is
    // reported.
    json document;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT document FROM records WHERE key = ?1", -1, &st, nullptr) ==
            SQLITE_OK) {
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so `key` has to outlive the
        // statement.
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW)
            document = json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    // Runs on the failure paths too: finalizing a null statement does nothing, and SQLite normally
    // hands out a connection that must be closed even when opening fails.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return document;
}

/// The money of the saved user record; -1 when there is none.
int MoneyOnDisk(const std::string& path) {
    const json user = OnDisk(path, "userdata");
    // A record that is an object but has no Money field gives -1 as well.
    return user.is_object() ? user.value("Money", -1) : -1;
}

/// A good save of 12345 money, closed; with `oldJournal` in the journal mode an older game wrote.
void MakeSave(const std::string& path, bool oldJournal) {
    {
        // The inner block closes the store before the journal mode is changed below, because
        // SQLite cannot leave WAL mode while another connection has the database open.
        SaveStore store;
        ASSERT_TRUE(store.Open(path));
        ASSERT_TRUE(store.Save("userdata", {{"Money", 12345}}, 1));
    }
    if (!oldJournal) return;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The journal mode is kept in the database file, so the next store to open it finds the old
    // mode and has to write to the file to switch it.
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

TEST(SaveDiskTrouble, ASaveThatCannotBeWrittenNowIsReadNeverSetAsideAndWrittenOnceItCanBe) {
    struct Case {
        const char* name;
        FailingDisk::Fault fault;
        bool oldJournal;
        // Whether the old record can still be read under the fault; it decides both what Open must
        // return and what must be on disk at the end.
        bool readable;
    };
    const std::vector<Case> cases = {
        {"full disk, the journal's index cannot grow", FailingDisk::Fault::Full, false, true},
        {"full disk, the journal cannot be switched", FailingDisk::Fault::Full, true, true},
        {"write errors", FailingDisk::Fault::WriteError, true, true},
        {"the journal cannot be opened", FailingDisk::Fault::NoJournal, false, true},
        {"read errors", FailingDisk::Fault::ReadError, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("save.db");
        MakeSave(path, c.oldJournal);
        // Taken before the fault is set, so the unreadable case can be compared byte for byte
        // afterwards.
        const std::string bytes = startup_test::ReadFile(path);
        LogCapture log;
        {
            // Declared before the store and therefore destroyed after it, so the store also closes
            // on this disk.
            FailingDisk disk;
            disk.Set(c.fault);
            SaveStore store;
            EXPECT_EQ(store.Open(path), c.readable);
            // The streamed Reports()[0] is evaluated only when the expectation fails, that is when
            // there is at least one report.
            EXPECT_TRUE(store.Reports().empty()) << store.Reports()[0];
            EXPECT_FALSE(AnythingSetAside(dir));
            if (c.readable) {
                json doc;
                int format = 0;
                ASSERT_EQ(store.Load("userdata", doc, format), SaveStore::LoadStatus::Ok);
                EXPECT_EQ(doc["Money"], 12345);
                // Each write uses its own amount, so the 12347 expected at the end can come
                // neither from the old save (12345) nor from this refused write (12346).
                EXPECT_FALSE(store.Save("userdata", {{"Money", 12346}}, 1));
                EXPECT_TRUE(store.Quarantine("test").empty());
                // The trouble passes: the next write opens the save for writing and lands.
                disk.Set(FailingDisk::Fault::None);
                EXPECT_TRUE(store.Save("userdata", {{"Money", 12347}}, 1));
                EXPECT_FALSE(store.IsReadOnly());
            } else {
                EXPECT_FALSE(store.Save("userdata", {{"Money", 1}}, 1));
            }
        }
        EXPECT_FALSE(AnythingSetAside(dir));
        // Read after the store and the failing disk are gone, so the fault cannot colour the
        // result.
        if (c.readable)
            EXPECT_EQ(MoneyOnDisk(path), 12347);
        else
            EXPECT_TRUE(startup_test::ReadFile(path) == bytes) << "a save that could not be read was written";
    }
}

TEST(SaveDiskTrouble, ASaveHeldByAnotherProgramIsReadAndNotSetAside) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    // The old journal mode matters: there an exclusive transaction shuts out readers as well,
    // while in WAL mode they would still get in. Open and Load must succeed all the same.
    MakeSave(path, true);
    // Another program keeps the file locked for writing.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    {
        SaveStore store;
        EXPECT_TRUE(store.Open(path));
        EXPECT_TRUE(store.Reports().empty());
        EXPECT_FALSE(AnythingSetAside(dir));
        json doc;
        int format = 0;
        ASSERT_EQ(store.Load("userdata", doc, format), SaveStore::LoadStatus::Ok);
        EXPECT_EQ(doc["Money"], 12345);
        // The lock goes away while the store stays open, so the Save below has to become able to
        // write without the test opening the store again.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_TRUE(store.Save("userdata", {{"Money", 12347}}, 1));
    }
    EXPECT_EQ(MoneyOnDisk(path), 12347);
}

TEST(SaveDiskTrouble, TheJournalStaysShortHoweverLongTheGameIsPlayed) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    SaveStore store;
    ASSERT_TRUE(store.Open(path));
    std::uintmax_t longest = 0;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(store.Save("userdata", {{"Money", i}, {"Pad", std::string(500, 'p')}}, 1));
        // Measured after each write to catch the peak. Each write changes Money and so logs at
        // least one page; 200 pages of 4096 bytes would be 800 KiB if the journal were never
        // started over.
        longest = std::max(longest, fs::file_size(path + "-wal"));
    }
    // A few pages past the mark: the write that crosses it is checkpointed after it lands.
    EXPECT_LE(longest, (SaveStore::kJournalPages + 8) * 4096u);
}

TEST(SaveDiskTrouble, AJournalThatFillsTheDiskIsEmptiedIntoTheSaveAndTheWriteLands) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    LogCapture log;
    FailingDisk disk;
    SaveStore store;
    ASSERT_TRUE(store.Open(path));
    // Room for a dozen writes' worth of journal: the rest of the disk is full.
    disk.SetJournalRoom(48 * 1024);
    for (int i = 0; i < 100; ++i) {
        const json user = {{"Money", i}, {"Pad", std::string(2000, 'p')}}, stage = {{"PlayerLv", i}};
        // The records hold pointers to `user` and `stage`, which must live until SaveAll returns.
        const SaveStore::Record records[] = {{"userdata", &user, 1}, {"stagedata", &stage, 1}};
        // Even passes write one record and odd passes two together, so both ways of writing have
        // to cope with the full journal. The last pass, 99, is a SaveAll.
        ASSERT_TRUE(i % 2 ? store.SaveAll(records) : store.Save("userdata", user, 1)) << "write " << i;
    }
    // Without a refused write the loop would pass without testing anything.
    EXPECT_GT(disk.RefusedWrites(), 0) << "the journal never ran out of room";
    EXPECT_EQ(store.WriteStatus(), SaveStore::WriteState::Writing);
    EXPECT_EQ(log.Errors(), 0);
    store.Close();
    EXPECT_EQ(MoneyOnDisk(path), 99);
}

TEST(SaveDiskTrouble, ARecordThatCannotBeReadNowLeavesTheSaveAsItIsForTheRun) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    MakeSave(path, false);
    LogCapture log;
    FailingDisk disk;
    SaveStore store;
    ASSERT_TRUE(store.Open(path));
    {
        // Another write, so that the store has to read the file again.
        SaveStore other;
        ASSERT_TRUE(other.Open(path));
        // Changes the file behind the first store's back; otherwise its Load could be answered
        // from cached pages and never meet the read error.
        ASSERT_TRUE(other.Save("other", {{"Money", 1}}, 1));
    }
    disk.Set(FailingDisk::Fault::ReadError);
    json doc;
    int format = 0;
    EXPECT_EQ(store.Load("userdata", doc, format), SaveStore::LoadStatus::Failed);
    // Cleared before the checks, so the refusals below come from the store remembering the failed
    // read and not from the disk. After a write fault, by contrast, saving resumes.
    disk.Set(FailingDisk::Fault::None);
    // What could not be read may still be there: it is neither set aside nor written over.
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_TRUE(store.Quarantine("the record \"userdata\" cannot be read").empty());
    EXPECT_FALSE(store.Save("userdata", {{"Money", 1}}, 1));
    store.Close();
    EXPECT_FALSE(AnythingSetAside(dir));
    EXPECT_EQ(MoneyOnDisk(path), 12345);
}

namespace {

/// The save manager on a disk that can be made to fail.
class DiskFillsInPlay : public SaveManagerTest {
  protected:
    /// Plays for `seconds`: money comes in every frame, something is paid into a zone, and a
    /// facility is bought every second.
    void Play(UserDataManager& m, int seconds) {
        for (int second = 0; second < seconds; ++second) {
            for (int frame = 0; frame < 60; ++frame) {
                m.AddMoney(1);
                m.SetRemainMoney(1000, 60 - frame);
                s->Frame();
            }
            // The counter carries on between calls, so each purchase is a new facility: a play of
            // 30 seconds buys 2000 to 2029 and the next one starts at 2030.
            m.SetFacilityLv(2000 + m_bought++, 1);
        }
    }
    int SaveLines() const {
        int n = 0;
        // rfind with position 0 can match only at the start of the line, so "Save:" further along
        // is not counted.
        for (const std::string& line : log.Texts())
            n += line.rfind("Save:", 0) == 0;
        return n;
    }

    FailingDisk disk;

  private:
    int m_bought = 0;
};

} // namespace

TEST_F(DiskFillsInPlay, TheGamePlaysOnSaysSoOnceTriesAtTheAutosaveAndSavesWhenSpaceIsFreed) {
    UserDataManager* m = StartAndLoad();
    // Just past the 5 second autosave period, so a good save is on disk before the fault begins.
    s->RunFor(5.1);
    ASSERT_EQ(MoneyOnDisk(dir.File("save.db")), 77);
    EXPECT_TRUE(m->SaveNotice().empty());
    const std::uint32_t noticeShown = m->SaveNoticeChanges();

    disk.Set(FailingDisk::Fault::Full);
    Play(*m, 30);
    EXPECT_EQ(m->Money(), 77 + 30 * 60) << "the money earned in play is gone";
    EXPECT_EQ(SaveLines(), 1) << "one line when saving starts failing";
    EXPECT_EQ(log.CountContaining("space is freed", engine::LogLevel::Error), 1);
    EXPECT_NE(m->SaveNotice().find("until space is freed"), std::string::npos) << m->SaveNotice();
    EXPECT_EQ(m->SaveNoticeChanges(), noticeShown + 1) << "the notice is said once";
    // Tried at the periodic saves (every 5 s), not at every purchase or frame.
    EXPECT_GE(disk.RefusedWrites(), 5);
    // 30 / 5 + 1 is 7 periodic saves at most, with two refused writes allowed for each, so 14. A
    // try at every frame would give about 1800.
    EXPECT_LE(disk.RefusedWrites(), 2 * (30 / 5 + 1));
    EXPECT_FALSE(AnythingSetAside(dir));

    // Space is freed: the next periodic save writes everything, says so once, and the notice goes.
    disk.Set(FailingDisk::Fault::None);
    // Longer than one autosave period, so a periodic save is sure to fall within it.
    Play(*m, 6);
    // 77 + 36 * 60 is 2237: the money earned while saving failed has to be there too, not just
    // that of the last 6 seconds.
    EXPECT_EQ(MoneyOnDisk(dir.File("save.db")), 77 + 36 * 60);
    EXPECT_TRUE(m->SaveNotice().empty()) << m->SaveNotice();
    EXPECT_EQ(log.CountContaining("can be written again", engine::LogLevel::Log), 1);
    EXPECT_EQ(SaveLines(), 2);
    EXPECT_FALSE(m->UserDataChanged());
}

TEST(SaveDiskTrouble, TheMoneyStripSaysTheDiskIsFullWhileItIsAndNoLonger) {
    // The paths are global to the process, so they are kept here and put back once the session is
    // gone.
    const std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();
    TempDir dir;
    LogCapture log;
    FailingDisk disk;
    {
        GameSession::Settings settings;
        settings.contentDir = std::string(BATHHOUSE_SOURCE_DIR) + "/content";
        settings.saveDir = dir.Path();
        GameSession session(settings);
        std::string error;
        ASSERT_TRUE(session.Load(error)) << error;
        session.Begin();
        // Steps the session by hand with a fixed 1/60 second, so 6 * 60 frames pass the 5 second
        // autosave period without waiting for it.
        auto frames = [&session](int n) {
            for (int i = 0; i < n; ++i)
                session.RunFrame(1.0f / 60.0f, engine::Time::RealTime() + 1.0f / 60.0f);
        };
        frames(120);
        engine::Text* notice = UIManager::instance()->UIGlobal()->noticeText;
        ASSERT_NE(notice, nullptr);
        // Asks about the whole hierarchy, so a notice hidden through a parent also counts as not
        // shown.
        auto shown = [notice] { return notice->GetGameObject().ActiveInHierarchy(); };
        EXPECT_FALSE(shown());

        disk.Set(FailingDisk::Fault::Full);
        UserDataManager::instance()->AddMoney(5);
        frames(6 * 60);
        EXPECT_TRUE(shown());
        EXPECT_NE(notice->GetText().find("until space is freed"), std::string::npos) << notice->GetText();

        disk.Set(FailingDisk::Fault::None);
        frames(6 * 60);
        EXPECT_FALSE(shown()) << notice->GetText();
        session.Quit();
    }
    GamePaths::Set(oldContent, oldSave);
}

TEST_F(DiskFillsInPlay, AnUnusableRecordInASaveThatCannotBeWrittenNowIsLeftAsItIsForTheRun) {
    const std::string path = dir.File("save.db");
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(path));
        ASSERT_TRUE(store.Save(
            "userdata", json::parse(R"({"Mode": 0, "CurrentStageNo": 0, "Money": 12345, "Haptic": false,
                                               "Sound": false, "Test": {}})"),
            1));
        // Not an object: a record no field-by-field repair can use.
        ASSERT_TRUE(store.Save("stagedata", json::parse(R"(["PlayerLv", "two"])"), 1));
    }
    // Set before the game starts, so the unusable record is met at a moment when the save cannot
    // be written.
    disk.Set(FailingDisk::Fault::Full);
    UserDataManager* m = StartAndLoad();
    EXPECT_EQ(m->Money(), 12345);
    EXPECT_NE(m->SaveNotice().find("progress will not be saved"), std::string::npos) << m->SaveNotice();
    // Space comes back, but a write would go over the record the next launch has to set aside.
    disk.Set(FailingDisk::Fault::None);
    // Twelve seconds cover two autosave periods, and the quit after them is one more occasion to
    // save.
    Play(*m, 12);
    s->scene->SendQuit();
    EXPECT_FALSE(AnythingSetAside(dir));
    EXPECT_EQ(OnDisk(path, "stagedata"), json::parse(R"(["PlayerLv", "two"])"))
        << "the record was written over";
    // The play earned 12 * 60 = 720, yet the sound user record keeps 12345 as well: the whole save
    // is left alone, not just the unusable record.
    EXPECT_EQ(MoneyOnDisk(path), 12345);
}
