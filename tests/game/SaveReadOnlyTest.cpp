/*
 * Checks how a save that cannot be written is played: its records are read, writes fail, nothing
 * is moved aside, and the log says once that progress will not be saved. Two tests take write
 * access away on disk and do their checks in a child process under an unprivileged account,
 * because permission bits do not stop root. The other two ask for SaveStore::Access::ReadOnly and
 * stay in this process. Most checks compare file names or bytes taken before the run with those
 * found after it, so the reference must be taken once the preparing store or session is gone.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "StartUpTestSupport.h"
#include "UnprivilegedRun.h"
#include "engine/core/GameObject.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GamePaths.h"
#include "game/core/GameSession.h"
#include "game/core/VariableManager.h"
#include "game/data/UserDataManager.h"
#include "game/services/AnalyticsJournal.h"
#include "game/ui/UIGlobal.h"
#include "game/ui/UIManager.h"

using engine::SaveStore;
using nlohmann::json;
using startup_test::ChildChecks;
using startup_test::LogCapture;
using startup_test::TempDir;
namespace fs = std::filesystem;

namespace {

// The words that the warning, the error and the notice on screen have in common, so one search
// serves for all three.
constexpr const char* kNotSaved = "progress will not be saved";
// Money 12345 is far from the StartMoney of 77 set below, so a manager that fell back to a new
// game would show at once.
const char* kUser =
    R"({"Mode": 0, "CurrentStageNo": 0, "Money": 12345, "Haptic": false, "Sound": false, "Test": {}})";

/// The lines of the save's own log ("Save: ...").
int SaveLines(const LogCapture& log) {
    // rfind with position 0 is a test for a prefix, and its true or false is added as 1 or 0.
    int n = 0;
    for (const std::string& line : log.Texts())
        n += line.rfind("Save:", 0) == 0;
    return n;
}

/// Write access off (or back on) for everyone, for a folder and everything in it.
void WriteProtect(const std::string& folder, bool on) {
    // Only the write bits change, because remove and add leave the read and search bits as they
    // were. The iterator does not go into subfolders.
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (auto& e : fs::directory_iterator(folder))
        fs::permissions(e.path(), write, on ? fs::perm_options::remove : fs::perm_options::add);
    fs::permissions(folder, write, on ? fs::perm_options::remove : fs::perm_options::add);
}

/// Open to every account, so that a child running as another user can go in.
void OpenToAll(const std::string& folder) {
    // With no option given the permissions are replaced, not added to: the owner keeps full
    // access, the others may list and enter. The files inside keep their own bits.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
}

/// Nothing but the save is in `folder` (SQLite may have made its empty journal beside it for reading).
bool OnlyTheUnwrittenSave(const std::string& folder) {
    // A journal with bytes in it would mean that a write got as far as the -wal file, so that file
    // may exist only at size 0. The -shm index may have any size, and any other name fails, a
    // set-aside copy included.
    for (auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name == "save.db-wal" && fs::file_size(e.path()) != 0) return false;
        if (name != "save.db" && name != "save.db-wal" && name != "save.db-shm") return false;
    }
    return true;
}

// Sorted, because a directory iterator gives no fixed order and the tests compare two listings
// with ==.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// A game session on the two folders, started and run until it is in game.
class Game {
  public:
    // Loads the session and runs at most 120 frames, two seconds of game time, stopping early once
    // in game. Running out of frames is not reported here, so a caller must check InGame() before
    // using the managers. The error text is filled by Load alone and may be empty after such a
    // timeout.
    Game(const std::string& content, const std::string& save) {
        GameSession::Settings settings;
        settings.contentDir = content;
        settings.saveDir = save;
        m_session = std::make_unique<GameSession>(settings);
        m_loaded = m_session->Load(m_error);
        if (!m_loaded) return;
        m_session->Begin();
        for (int i = 0; i < 120 && !InGame(); ++i)
            Frame();
    }
    // A scene without a GameManager counts as not in game.
    bool InGame() const {
        GameManager* game = m_session->GetScene().FindObjectOfType<GameManager>();
        return game && game->GameStep() == GameStep::InGame;
    }
    // Each call passes a fixed step of a sixtieth of a second, so a number of frames stands for
    // the same span of game time on a slow machine as on a fast one.
    void Frame() { m_session->RunFrame(1.0f / 60.0f, engine::Time::RealTime() + 1.0f / 60.0f); }
    // The frame count is cut to a whole number: 11 seconds give 660 frames.
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            Frame();
    }
    GameSession& Session() { return *m_session; }
    const std::string& Error() const { return m_error; }

  private:
    std::unique_ptr<GameSession> m_session;
    bool m_loaded = false;
    std::string m_error;
};

// Gives each test a folder and a log capture of its own. GamePaths is shared by the whole process,
// and a session or a test may point it at the temporary folder, so the old paths are kept and put
// back.
class SaveReadOnly : public ::testing::Test {
  protected:
    void SetUp() override {
        m_oldContent = GamePaths::ContentDir();
        m_oldSave = GamePaths::SaveDir();
        OpenToAll(dir.Path());
        // Cleared before and after each test, so that no entries pass from one test to the next.
        AnalyticsJournal::Clear();
    }
    void TearDown() override {
        // Must come before the fixture's members are destroyed: an ordinary account cannot remove
        // files from a folder without write access.
        WriteProtect(dir.Path(), false);
        AnalyticsJournal::Clear();
        GamePaths::Set(m_oldContent, m_oldSave);
    }
    std::string SavePath() const { return dir.File("save.db"); }
    // The store is a local, so it is gone before the caller looks at the file. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void PutUser() {
        SaveStore store;
        ASSERT_TRUE(store.Open(SavePath()));
        ASSERT_TRUE(store.Save(UserDataManager::USER_DATA, json::parse(kUser), 1));
    }

    TempDir dir;
    LogCapture log;

  private:
    std::string m_oldContent, m_oldSave;
};

} // namespace

// Runs the whole game twice on one folder: first writable, to make a real save, then protected, in
// the child. The content is copied into an opened folder so that the child's account can read it
// wherever the source tree lies.
TEST_F(SaveReadOnly, AWriteProtectedSaveIsPlayedWithItsMoneyAndTheMoneyStripSaysProgressWillNotBeSaved) {
    TempDir content;
    OpenToAll(content.Path());
    fs::copy(std::string(BATHHOUSE_SOURCE_DIR) + "/content", content.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    {
        // A launch that saves the money the ordinary way.
        Game game(content.Path(), dir.Path());
        ASSERT_TRUE(game.InGame()) << game.Error();
        // Quit has to write this amount, since the child expects to read exactly 12345.
        UserDataManager::instance()->SetMoney(12345);
        game.Session().Quit();
    }
    // Protected only after the first session has ended, so its last write is on disk. The names
    // and bytes taken next are what the child must leave unchanged.
    WriteProtect(dir.Path(), true);
    const std::vector<std::string> before = Names(dir.Path());
    const std::string bytes = startup_test::ReadFile(SavePath());

    // The checks go through ChildChecks and the return value, because expectations that fail in
    // another process would not reach this one.
    startup_test::ChildResult run = startup_test::RunUnprivileged([&](ChildChecks& check) {
        // A capture made in the child, so that it holds only what the read-only session logs.
        LogCapture childLog;
        Game game(content.Path(), dir.Path());
        if (!check.Expect(game.InGame(), "the game did not start: " + game.Error())) return 1;
        UserDataManager* data = UserDataManager::instance();
        check.Expect(data->Money() == 12345, "money is " + std::to_string(data->Money()));
        check.Expect(data->Store().IsReadOnly(), "the store is not read-only");
        // The pointer may be null, so it is tested before the text is read, both in the condition
        // and in the message.
        engine::Text* notice = UIManager::instance()->UIGlobal()->noticeText;
        check.Expect(notice && notice->GetGameObject().ActiveInHierarchy() &&
                         notice->GetText().find(kNotSaved) != std::string::npos,
                     "the money strip shows \"" + (notice ? notice->GetText() : "no notice") + "\"");
        // Play on: earn money, let the periodic saves come, pause, quit.
        data->AddMoney(5);
        game.RunFor(11);
        game.Session().Pause(true);
        game.Session().Pause(false);
        game.Session().Quit();
        // At least 12345 + 5 = 12350; not an exact match, because the game is running and may earn
        // more by itself.
        check.Expect(data->Money() >= 12350, "the money earned in play is gone");
        // One line in all, and that line is the warning: the saves tried during play, at the pause
        // and at the quit must add nothing to the log.
        check.Expect(SaveLines(childLog) == 1 &&
                         childLog.CountContaining(kNotSaved, engine::LogLevel::Warning) == 1,
                     "the save's log lines are not the one warning: " + std::to_string(SaveLines(childLog)));
        return 0;
    });
    if (run.skipped) GTEST_SKIP() << "running as root, and cannot switch to the nobody account";
    EXPECT_EQ(run.status, 0) << run.failures;
    EXPECT_EQ(Names(dir.Path()), before) << "nothing may be moved aside or added";
    // Compared inside EXPECT_TRUE so that a failure does not print the binary contents of the
    // database.
    EXPECT_TRUE(startup_test::ReadFile(SavePath()) == bytes) << "the save was written";
}

// Builds each layout in the same folder, then opens it with a bare SaveStore in the child. A
// failing layout is named by the trace.
TEST_F(SaveReadOnly, EveryWriteProtectedLayoutIsReadAndNoneIsMovedAside) {
    struct Layout {
        const char* name;
        bool folderProtected; // else only the files are
        bool crashed;         // the journal still holds the record: the game was killed after the write
        bool noSave;
        bool indexLost = false; // killed, and the journal's index is gone since
    };
    const std::vector<Layout> layouts = {
        {"closed cleanly", true, false, false},
        {"killed after the write, journal and index left", true, true, false},
        {"only the files are protected", false, false, false},
        {"no save in a protected folder", true, false, true},
        {"killed after the write, the journal's index gone", true, true, false, true},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // Undoes the protection of the layout before, without which its files could not be
        // deleted.
        WriteProtect(dir.Path(), false);
        for (auto& e : fs::directory_iterator(dir.Path()))
            fs::remove_all(e.path());
        if (layout.crashed) {
            // The files as a killed game leaves them: copied while the store is still open.
            TempDir live;
            // Declared after the folder it writes to, so it is destroyed first and closes its
            // files while they still exist. Closing would move the journal's content into save.db,
            // which is why the copies are made before that.
            SaveStore store;
            ASSERT_TRUE(store.Open(live.File("save.db")));
            ASSERT_TRUE(store.Save(UserDataManager::USER_DATA, json::parse(kUser), 1));
            for (const char* f : {"save.db", "save.db-wal", "save.db-shm"})
                if (!layout.indexLost || std::string(f) != "save.db-shm")
                    fs::copy_file(live.File(f), dir.File(f));
        } else if (!layout.noSave) {
            PutUser();
        }
        if (layout.folderProtected) {
            WriteProtect(dir.Path(), true);
        } else {
            // The folder stays writable for its owner here, so SQLite may still create its -wal
            // and -shm files beside the save.
            for (auto& e : fs::directory_iterator(dir.Path()))
                fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::remove);
        }
        const std::vector<std::string> before = Names(dir.Path());

        startup_test::ChildResult run = startup_test::RunUnprivileged([&](ChildChecks& check) {
            LogCapture childLog;
            SaveStore store;
            const bool opened = store.Open(SavePath());
            // With no file to read the open itself fails, and the message comes as an error, not
            // as the warning of a save that can at least be played.
            if (layout.noSave) {
                check.Expect(!opened, "a save was made in a protected folder");
                check.Expect(childLog.CountContaining(kNotSaved, engine::LogLevel::Error) == 1,
                             "no line says that progress will not be saved");
                return 0;
            }
            // The rest needs an open store, so the child stops here with a failing status.
            if (!check.Expect(opened && store.IsReadOnly(), "not opened read-only")) return 1;
            // Without the index, and with no right to create one, SQLite cannot use the journal.
            // The record was left in that journal, so the money is not asked for in this layout.
            if (layout.indexLost) {
                // Read as it is, without the journal, and said so.
                check.Expect(childLog.CountContaining("-wal cannot be read", engine::LogLevel::Warning) == 1,
                             "no line says the journal cannot be read");
                check.Expect(childLog.Errors() == 0, "an error was logged");
                return 0;
            }
            json doc;
            int format = 0;
            // The value is looked at only when the load succeeded. In the killed layout it has to
            // come out of the journal.
            check.Expect(store.Load(UserDataManager::USER_DATA, doc, format) == SaveStore::LoadStatus::Ok &&
                             doc["Money"] == 12345,
                         "the money was not read: " + doc.dump());
            check.Expect(!store.Save(UserDataManager::USER_DATA, json::object(), 1), "a write succeeded");
            check.Expect(store.Quarantine("test").empty(), "a read-only save was set aside");
            // Counted after the refused write and the refused quarantine, so it also shows that
            // neither of them logs.
            check.Expect(SaveLines(childLog) == 1 && childLog.Errors() == 0,
                         "the log is not the one warning: " + std::to_string(SaveLines(childLog)));
            return 0;
        });
        // Leaves the whole test, not just this layout; the account cannot be switched for the
        // others either.
        if (run.skipped) GTEST_SKIP() << "running as root, and cannot switch to the nobody account";
        EXPECT_EQ(run.status, 0) << run.failures;
        // Names are compared only for a protected folder, since in the other layout SQLite's own
        // files may have been added.
        if (layout.folderProtected) {
            EXPECT_EQ(Names(dir.Path()), before);
        }
        for (const std::string& name : Names(dir.Path()))
            EXPECT_EQ(name.find(".broken-"), std::string::npos) << name;
    }
}

// The file stays writable on disk, so the refusals here come from the access mode asked for and
// the test needs no child.
TEST_F(SaveReadOnly, AStoreOpenedReadOnlyReadsTheRecordsAndEveryWriteFailsQuietly) {
    PutUser();
    const std::string bytes = startup_test::ReadFile(SavePath());
    SaveStore store;
    ASSERT_TRUE(store.Open(SavePath(), SaveStore::Access::ReadOnly));
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_EQ(log.CountContaining(kNotSaved, engine::LogLevel::Warning), 1);
    json doc;
    int format = 0;
    ASSERT_EQ(store.Load(UserDataManager::USER_DATA, doc, format), SaveStore::LoadStatus::Ok);
    EXPECT_EQ(doc["Money"], 12345);
    // The stage record was not written, and that must be told apart from a record that is there
    // but unusable.
    EXPECT_EQ(store.Load(UserDataManager::STAGE_DATA, doc, format), SaveStore::LoadStatus::NotFound);
    // Tried three times, so that a line logged per failed write would show in the count below.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(store.Save(UserDataManager::USER_DATA, json::object(), 1));
    EXPECT_TRUE(store.Quarantine("test").empty());
    EXPECT_EQ(store.WriteCount(), 0u);
    EXPECT_EQ(SaveLines(log), 1);
    store.Close();
    EXPECT_TRUE(startup_test::ReadFile(SavePath()) == bytes) << "the save was written";
    EXPECT_TRUE(OnlyTheUnwrittenSave(dir.Path()));

    // Nothing to read: not open, said once.
    log.Clear();
    // A read-only open must not create the file it fails to find.
    SaveStore none;
    EXPECT_FALSE(none.Open(dir.File("missing.db"), SaveStore::Access::ReadOnly));
    EXPECT_EQ(log.CountContaining(kNotSaved, engine::LogLevel::Error), 1);
    EXPECT_FALSE(fs::exists(dir.File("missing.db")));
}

// Puts the manager on top of a read-only store, with a good stage record and with a broken one. A
// writable save with a broken record could be set aside; here it has to stay where it is.
TEST_F(SaveReadOnly, TheManagerOnAReadOnlySavePlaysItSaysSoAndSetsNothingAside) {
    GamePaths::Set(GamePaths::ContentDir(), dir.Path());
    struct Case {
        const char* name;
        std::string stage; // the saved stage record
        // Decides the expected level of facility 1000 (2 or 0) and the number of log lines (1 or
        // 2).
        bool stageGood;
    };
    const std::vector<Case> cases = {
        {"good records",
         R"({"PlayerLv": 2, "Experience": 60, "OpenFacilityDictionary": {"1000": 2}, "RemainMoneyDictionary": {}})",
         true},
        {"an unusable stage record", "[2, 60]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& e : fs::directory_iterator(dir.Path()))
            fs::remove_all(e.path());
        PutUser();
        {
            // In a scope of its own, so the store is closed before the bytes are read for
            // comparison.
            SaveStore store;
            ASSERT_TRUE(store.Open(SavePath()));
            ASSERT_TRUE(store.Save(UserDataManager::STAGE_DATA, json::parse(c.stage), 1));
        }
        const std::string bytes = startup_test::ReadFile(SavePath());
        // Drops what the preparing stores and the case before have logged, as the counts below are
        // exact.
        log.Clear();

        startup_test::ManualScene s;
        s.Add<VariableManager>("Variables")->StartMoney = 77;
        UserDataManager* m = s.Add<UserDataManager>("UserData");
        s.scene->Begin();
        // Opened by hand before Load to choose the access; with Load alone the store would be
        // opened the ordinary way, and this file can be written.
        m->OpenStore(SaveStore::Access::ReadOnly);
        m->Load({});
        EXPECT_EQ(m->Money(), 12345);
        EXPECT_EQ(m->GetFacilityLv(1000), c.stageGood ? 2 : 0);
        EXPECT_NE(m->SaveNotice().find(kNotSaved), std::string::npos) << m->SaveNotice();
        // Both records are changed, so the timed saves, the pause and the quit all have something
        // they would like to write.
        m->AddMoney(10);
        m->SetFacilityLv(1000, 3);
        s.RunFor(11);
        s.scene->SendPause(true);
        s.scene->SendQuit();
        // Exact, unlike in the full game: 12345 + 10, and nothing in this small scene earns money.
        EXPECT_EQ(m->Money(), 12355);
        EXPECT_EQ(log.Errors(), 0);
        EXPECT_EQ(log.CountContaining(kNotSaved, engine::LogLevel::Warning), 1);
        EXPECT_EQ(SaveLines(log), c.stageGood ? 1 : 2) << "the open, and the unusable record once";
        EXPECT_TRUE(OnlyTheUnwrittenSave(dir.Path()));
        EXPECT_TRUE(startup_test::ReadFile(SavePath()) == bytes) << "the save was written";
    }
}
