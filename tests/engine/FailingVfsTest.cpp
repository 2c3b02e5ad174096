/*
 * Makes the same insert on one WAL database under different faults and checks what SQLite reports.
 * A faultless pass first finds the numbers of the insert's first write and first sync, and the
 * later passes use them as their fault points. That works only while every pass opens the database
 * with the same sequence of counted calls before inserting.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "../game/StartUpTestSupport.h"
#include "FailingVfs.h"

namespace {

/// A write transaction on a WAL database: a write to the journal, then its sync.
constexpr const char* kInsert = "INSERT INTO t VALUES (randomblob(100))";

/// A fresh WAL database at `path` (made before the file system under test is in place).
void Make(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // WAL mode is stored in the database file, but synchronous belongs to the connection, so Open
    // has to set it again.
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE t(a)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

sqlite3* Open(const std::string& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Without extended codes a failed write would come back as plain SQLITE_IOERR (10), not
    // SQLITE_IOERR_WRITE (778).
    sqlite3_extended_result_codes(db, 1);
    // The SELECT makes SQLite read the database now, so the calls of a first read fall before the
    // insert's.
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA synchronous=FULL; SELECT count(*) FROM t", nullptr, nullptr, nullptr),
              SQLITE_OK);
    return db;
}

} // namespace

TEST(FailingVfs, CountsTheCallsAndFailsTheChosenOneAsItsFaultSays) {
    startup_test::TempDir dir;
    const std::string path = dir.File("t.db");
    Make(path);
    sqlite3_vfs* before = sqlite3_vfs_find(nullptr);

    // Where the first transaction's calls fall.
    std::uint64_t firstWrite = 0, firstSync = 0;
    {
        FailingVfs vfs(FailingVfs::Fault::None, 0);
        EXPECT_EQ(sqlite3_vfs_find(nullptr), sqlite3_vfs_find(FailingVfs::kName));
        sqlite3* db = Open(path);
        const std::size_t opened = vfs.Calls().size();
        EXPECT_EQ(sqlite3_exec(db, kInsert, nullptr, nullptr, nullptr), SQLITE_OK);
        for (std::size_t i = opened; i < vfs.Calls().size(); ++i) {
            const FailingVfs::Call& c = vfs.Calls()[i];
            // SQLite maps the shared-memory index through the database file's handle, so a Map
            // counts against Database.
            EXPECT_EQ(c.file, c.op == FailingVfs::Op::Map ? FailingVfs::FileKind::Database
                                                          : FailingVfs::FileKind::Wal);
            // Indexes start at 0 and call numbers at 1: after 5 opening calls, index 5 is call 6.
            if (c.op == FailingVfs::Op::Write && !firstWrite) firstWrite = i + 1;
            if (c.op == FailingVfs::Op::Sync && !firstSync) firstSync = i + 1;
        }
        sqlite3_close(db);
        EXPECT_EQ(vfs.Failed(), 0);
    }
    EXPECT_EQ(sqlite3_vfs_find(nullptr), before) << "the default file system is back";
    ASSERT_GT(firstWrite, 0u);
    ASSERT_GT(firstSync, firstWrite);

    struct Case {
        const char* name;
        FailingVfs::Fault fault;
        std::uint64_t point;
        int first, again; // the transaction's result, and that of the same one made again
    };
    const Case cases[] = {
        {"an I/O error on a write passes", FailingVfs::Fault::IoError, firstWrite, SQLITE_IOERR_WRITE,
         SQLITE_OK},
        {"an I/O error on a sync passes", FailingVfs::Fault::IoError, firstSync, SQLITE_IOERR_FSYNC,
         SQLITE_OK},
        {"a full disk stays full", FailingVfs::Fault::DiskFull, firstWrite, SQLITE_FULL, SQLITE_FULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FailingVfs vfs(c.fault, c.point);
        sqlite3* db = Open(path);
        EXPECT_EQ(sqlite3_exec(db, kInsert, nullptr, nullptr, nullptr), c.first);
        EXPECT_EQ(sqlite3_exec(db, kInsert, nullptr, nullptr, nullptr), c.again);
        // A full disk fails both inserts, hence at least 2; closing may add more failed writes.
        EXPECT_GE(vfs.Failed(), c.again == SQLITE_OK ? 1 : 2);
        sqlite3_close(db);
    }

    // The process ends at the chosen call.
    const pid_t child = ::fork();
    // No connection is open across the fork. The child reaches _exit(0) only if the fault never
    // struck, and that status fails the check below.
    if (child == 0) {
        FailingVfs vfs(FailingVfs::Fault::End, firstWrite);
        sqlite3* db = Open(path);
        sqlite3_exec(db, kInsert, nullptr, nullptr, nullptr);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == FailingVfs::kEndedStatus) << status;
}
