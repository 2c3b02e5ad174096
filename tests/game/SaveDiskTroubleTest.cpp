#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>

#include "FailingDisk.h"
#include "StartUpTestSupport.h"
#include "engine/save/SaveStore.h"

using engine::SaveStore;
using nlohmann::json;
using startup_test::FailingDisk;
using startup_test::LogCapture;
using startup_test::TempDir;
namespace fs = std::filesystem;

namespace {

bool AnythingSetAside(const TempDir& dir) {
    for (auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().filename().string().find(".broken-") != std::string::npos) return true;
    return false;
}

/// The money of the saved user record, read on a connection of its own; -1 when there is none.
int MoneyOnDisk(const std::string& path) {
    SaveStore store;
    json doc;
    int format = 0;
    if (!store.Open(path, SaveStore::Access::ReadOnly) ||
        store.Load("userdata", doc, format) != SaveStore::LoadStatus::Ok)
        return -1;
    return doc.value("Money", -1);
}

/// A good save of 12345 money, closed; with `oldJournal` in the journal mode an older game wrote.
void MakeSave(const std::string& path, bool oldJournal) {
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(path));
        ASSERT_TRUE(store.Save("userdata", {{"Money", 12345}}, 1));
    }
    if (!oldJournal) return;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

TEST(SaveDiskTrouble, ASaveThatCannotBeWrittenNowIsReadNeverSetAsideAndWrittenOnceItCanBe) {
    struct Case {
        const char* name;
        FailingDisk::Fault fault;
        bool oldJournal;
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
        const std::string bytes = startup_test::ReadFile(path);
        LogCapture log;
        {
            FailingDisk disk;
            disk.Set(c.fault);
            SaveStore store;
            EXPECT_EQ(store.Open(path), c.readable);
            EXPECT_TRUE(store.Reports().empty()) << store.Reports()[0];
            EXPECT_FALSE(AnythingSetAside(dir));
            if (c.readable) {
                json doc;
                int format = 0;
                ASSERT_EQ(store.Load("userdata", doc, format), SaveStore::LoadStatus::Ok);
                EXPECT_EQ(doc["Money"], 12345);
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
        if (c.readable)
            EXPECT_EQ(MoneyOnDisk(path), 12347);
        else
            EXPECT_TRUE(startup_test::ReadFile(path) == bytes) << "a save that could not be read was written";
    }
}

TEST(SaveDiskTrouble, ASaveHeldByAnotherProgramIsReadAndNotSetAside) {
    TempDir dir;
    const std::string path = dir.File("save.db");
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
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_TRUE(store.Save("userdata", {{"Money", 12347}}, 1));
    }
    EXPECT_EQ(MoneyOnDisk(path), 12347);
}
