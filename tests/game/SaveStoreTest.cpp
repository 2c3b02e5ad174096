/*
 * Checks SaveStore on real SQLite files: records stored by key with a format number, and what
 * happens to files or records it cannot use. A bad file is moved to a new name with a date and
 * time, reported once, and replaced by an empty save, so opening still succeeds. A bad record is
 * only reported as malformed by Load; calling Quarantine is left to the caller. Damage is done
 * through a second connection or by writing bytes, while no store has the file open.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <regex>

#include "StartUpTestSupport.h"
#include "engine/save/SaveStore.h"

using engine::SaveStore;
using nlohmann::json;
using startup_test::LogCapture;
using startup_test::TempDir;

namespace fs = std::filesystem;

namespace {

/// Runs one statement on its own connection (the store must not have the file open for writes that
/// break it).
void Sql(const std::string& path, const std::string& sql) {
    // sqlite3_open creates a missing file, so a case can also build a database from nothing with
    // this.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // The message is null after a success, and sqlite3_free takes null without harm.
    sqlite3_free(err);
    sqlite3_close(db);
}

// Leaves out the -wal and -shm files that move along with a database, so the size of the result is
// the number of databases moved.
std::vector<std::string> Moved(const TempDir& dir, const std::string& tag) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir.Path())) {
        std::string n = e.path().filename().string();
        if (n.rfind("save.db." + tag + "-", 0) == 0 && n.find("-wal") == std::string::npos &&
            n.find("-shm") == std::string::npos)
            names.push_back(n);
    }
    return names;
}

} // namespace

// Covers the ordinary life of a save: open, write, overwrite, read, and read again from a second
// store.
TEST(SaveStore, StoresDocumentsByKeyWithTheirFormatInWalModeWithFullSync) {
    LogCapture log;
    TempDir dir;
    // The folder sub does not exist yet, so Open has to create it.
    const std::string path = dir.File("sub/save.db");
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.JournalMode(), "wal");
        // 2 is SQLite's number for FULL: a commit waits until its data has been synced to disk.
        EXPECT_EQ(store.SynchronousMode(), 2);
        EXPECT_FALSE(store.HasKey("userdata"));
        json doc;
        int format = 0;
        EXPECT_EQ(store.Load("userdata", doc, format), SaveStore::LoadStatus::NotFound);

        EXPECT_TRUE(store.Save("userdata", {{"Money", 30}, {"Name", "caf\xc3\xa9"}}, 1));
        EXPECT_TRUE(store.Save("userdata", {{"Money", 31}}, 2));
        EXPECT_TRUE(store.Save("stagedata", {{"PlayerLv", 0}}, 1));
        EXPECT_EQ(store.WriteCount(), 3u);
        EXPECT_TRUE(store.HasKey("userdata"));
        EXPECT_TRUE(fs::exists(path + "-wal"));
        ASSERT_EQ(store.Load("userdata", doc, format), SaveStore::LoadStatus::Ok);
        // The second save replaced the whole document: Name is gone and was not merged in.
        EXPECT_EQ(doc, json({{"Money", 31}}));
        EXPECT_EQ(format, 2);
        // Bad UTF-8 is written replaced rather than thrown about.
        EXPECT_TRUE(store.Save("odd", {{"Text", "\xff"}}, 1));
    }
    // Another launch finds the same records, and nothing was reported.
    SaveStore again;
    // The first store was closed at the end of its scope, so this one reads what really reached
    // the file.
    ASSERT_TRUE(again.Open(path));
    json doc;
    int format = 0;
    ASSERT_EQ(again.Load("stagedata", doc, format), SaveStore::LoadStatus::Ok);
    EXPECT_EQ(doc["PlayerLv"], 0);
    EXPECT_TRUE(again.Reports().empty());
    EXPECT_EQ(log.Errors(), 0);
}

// Spoils the file in five ways before the store sees it, then expects the same result each time:
// one report, one moved file with the old bytes, and a new save that works.
TEST(SaveStore, UnusableFilesAreMovedAsideReportedAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> spoil;
        // A part of the report. An empty text is found in any string, so the cases that use it
        // leave SQLite's wording open.
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"garbage", [](const std::string& p) { startup_test::WriteFile(p, std::string(5000, 'x')); },
         "not a database"},
        {"foreign",
         [](const std::string& p) {
             // A sound database, but marked with another application id and holding a table of its
             // own.
             Sql(p, "PRAGMA application_id=7; CREATE TABLE t(a); INSERT INTO t VALUES(1);");
         },
         "not a save of this game"},
        {"records the game cannot read",
         [](const std::string& p) { Sql(p, "PRAGMA journal_mode=WAL; CREATE TABLE records (a, b)"); },
         "no such column"},
        {"truncated",
         [](const std::string& p) {
             {
                 // Twenty records of about 3000 bytes fill many pages, so half the file is sure to
                 // cut into data. The inner scope closes the store first, which brings the
                 // journal's content into the main file.
                 SaveStore s;
                 s.Open(p);
                 for (int i = 0; i < 20; ++i)
                     s.Save("k" + std::to_string(i), {{"pad", std::string(3000, 'p')}}, 1);
             }
             fs::resize_file(p, fs::file_size(p) / 2);
         },
         ""},
        {"scribbled",
         [](const std::string& p) {
             {
                 SaveStore s;
                 s.Open(p);
                 for (int i = 0; i < 20; ++i)
                     s.Save("k" + std::to_string(i), {{"pad", std::string(3000, 'p')}}, 1);
             }
             // The first page stays whole, so the file still looks like a database from its
             // header, and the damage shows only when the other pages are read. The loop stops
             // where fewer than 64 bytes are left.
             std::string bytes = startup_test::ReadFile(p);
             // Every page header after the first.
             for (std::size_t i = 4096; i + 64 <= bytes.size(); i += 4096)
                 for (int j = 0; j < 64; ++j)
                     bytes[i + j] = static_cast<char>(0xA5 + j);
             startup_test::WriteFile(p, bytes);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        TempDir dir;
        const std::string path = dir.File("save.db");
        c.spoil(path);
        // Read after the damage, as it is the damaged file that must survive byte for byte.
        const std::string before = startup_test::ReadFile(path);

        SaveStore store;
        ASSERT_TRUE(store.Open(path));
        // The two counts here are ASSERTs, because the first element is used right after each of
        // them.
        ASSERT_EQ(store.Reports().size(), 1u);
        EXPECT_NE(store.Reports()[0].find(c.reason), std::string::npos) << store.Reports()[0];
        std::vector<std::string> moved = Moved(dir, "broken");
        ASSERT_EQ(moved.size(), 1u);
        // Eight digits for the date and six for the time; a plain name like this is expected when
        // nothing else has taken it.
        EXPECT_TRUE(std::regex_match(moved[0], std::regex(R"(save\.db\.broken-\d{8}-\d{6})"))) << moved[0];
        EXPECT_NE(store.Reports()[0].find(moved[0]), std::string::npos);
        // Nothing is deleted: the old bytes are all there under the new name.
        EXPECT_TRUE(startup_test::ReadFile(dir.File(moved[0])) == before);
        // The report went to the log once.
        EXPECT_EQ(log.CountContaining("moved aside", engine::LogLevel::Error), 1);

        // The new save works and starts empty.
        EXPECT_FALSE(store.HasKey("k1"));
        EXPECT_TRUE(store.Save("userdata", {{"Money", 1}}, 1));
        EXPECT_TRUE(store.HasKey("userdata"));
    }
}

// Here the file itself is sound and the caller asks for the move. The store must stay usable
// afterwards, on a new and empty file.
TEST(SaveStore, QuarantineMovesTheOpenFileAsideAndStartsANewOne) {
    LogCapture log;
    TempDir dir;
    const std::string path = dir.File("save.db");
    SaveStore store;
    ASSERT_TRUE(store.Open(path));
    store.Save("userdata", {{"Money", 5}}, 1);
    // Leave something in the journal as well: the moved file must keep it.
    std::string moved = store.Quarantine("the record \"userdata\" is unusable");
    ASSERT_FALSE(moved.empty());
    EXPECT_FALSE(store.HasKey("userdata"));
    EXPECT_TRUE(store.Save("stagedata", {{"PlayerLv", 1}}, 1));
    ASSERT_EQ(store.Reports().size(), 1u);
    EXPECT_NE(store.Reports()[0].find("\"userdata\" is unusable"), std::string::npos);

    SaveStore old;
    // The moved file opens as a save in its own right, and its record must be there even if it was
    // still in the journal when the file was moved.
    ASSERT_TRUE(old.Open(moved));
    json doc;
    int format = 0;
    ASSERT_EQ(old.Load("userdata", doc, format), SaveStore::LoadStatus::Ok);
    EXPECT_EQ(doc["Money"], 5);
}

// The rows are put in by SQL, since Save takes a parsed document and could not write such text.
TEST(SaveStore, RecordsThatAreNotJsonObjectsAreReportedAsMalformed) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
        // Opening once creates the records table that the statements below insert into.
        SaveStore s;
        s.Open(path);
    }
    Sql(path, "INSERT INTO records VALUES ('a', 1, '{\"Money\": '), ('b', 1, '[1, 2]'), ('c', 1, '')");
    // Nested past what the game reads (a walk over it would run out of stack), or a number no double holds.
    Sql(path, "INSERT INTO records VALUES ('d', 1, '{\"Money\": 5, \"Costume\": " + std::string(100000, '[') +
                  std::string(100000, ']') + "}'), ('e', 1, '{\"Money\": 1e999}')");
    SaveStore store;
    ASSERT_TRUE(store.Open(path));
    json doc;
    int format = 0;
    // In order: JSON that breaks off, an array where an object is needed, empty text, 100000
    // nested brackets, and a number too large for a double. None of them may throw or crash.
    for (const char* key : {"a", "b", "c", "d", "e"})
        EXPECT_EQ(store.Load(key, doc, format), SaveStore::LoadStatus::Malformed) << key;
}

// Tests the move itself on plain files, as it does not need a valid database.
TEST(SaveStore, MoveAsideKeepsEveryFileUnderAFreshName) {
    LogCapture log;
    TempDir dir;
    const std::string path = dir.File("save.db");
    std::string error;
    // No file to move is not a failure: the name and the error are both empty. After a real
    // failure the error would tell the two apart.
    EXPECT_EQ(SaveStore::MoveAside(path, "old", error), "");
    EXPECT_TRUE(error.empty());

    // The two rounds will usually fall within the same second, so the time in the name is not
    // enough to keep them apart and the second move must still find a free name.
    for (int round = 0; round < 2; ++round) {
        startup_test::WriteFile(path, "main");
        startup_test::WriteFile(path + "-wal", "journal");
        std::string moved = SaveStore::MoveAside(path, "old", error);
        ASSERT_FALSE(moved.empty()) << error;
        EXPECT_FALSE(fs::exists(path));
        EXPECT_FALSE(fs::exists(path + "-wal"));
        EXPECT_EQ(startup_test::ReadFile(moved), "main");
        // The journal gets the database's new name plus -wal, because SQLite looks for it only
        // there.
        EXPECT_EQ(startup_test::ReadFile(moved + "-wal"), "journal");
    }
    EXPECT_EQ(Moved(dir, "old").size(), 2u);

    // A journal left without its database is kept apart from the new one.
    startup_test::WriteFile(path + "-wal", "stale");
    // Were the stale journal left in place, it would lie beside the new database under the name
    // SQLite expects for its own.
    SaveStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.Reports().size(), 1u);
    // Looks for the name and the content together, so the journal must have been kept and not just
    // renamed after being emptied.
    bool kept = false;
    for (auto& e : fs::directory_iterator(dir.Path()))
        kept = kept || (e.path().filename().string().rfind("save.db.orphan-", 0) == 0 &&
                        startup_test::ReadFile(e.path().string()) == "stale");
    EXPECT_TRUE(kept);
    EXPECT_TRUE(store.Save("userdata", {{"Money", 1}}, 1));
}
