#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <vector>

/// A SQLite file system for tests of a failing disk: it wraps the default one (every call goes through
/// to it), counts every write, sync and close made on the files it opened, and every mapping of their
/// shared-memory index (which makes and grows the "-shm" file, a write of its own), and makes one chosen
/// call fail, or ends the process there.
///
/// While it lives it is the default file system, so a connection opened without naming one (as the
/// game's SaveStore opens its save) goes through it; destroying it restores the one before. Calls are
/// numbered from 1 in the order they are made, over all files.
class FailingVfs {
  public:
    static constexpr const char* kName = "failing";
    /// The exit status of a process ended by Fault::End.
    static constexpr int kEndedStatus = 86;

    enum class Op { Write, Sync, Close, Map };
    /// Which file a call went to, by what SQLite opened it as.
    enum class FileKind { Database, Wal, Journal, Other };
    enum class Fault {
        None,     ///< every call goes through
        IoError,  ///< the chosen call fails with SQLITE_IOERR_WRITE, _FSYNC, _CLOSE or _SHMSIZE; the rest
                  ///< go through (a passing fault)
        DiskFull, ///< the chosen call fails with SQLITE_FULL, and so does every write after it
        End,      ///< the process ends (_exit(kEndedStatus)) at the chosen call, before making it
    };
    struct Call {
        Op op;
        FileKind file;
    };

    /// Registers as the default file system, failing the call numbered `point` (0: none) with `fault`.
    FailingVfs(Fault fault, std::uint64_t point);
    ~FailingVfs();
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    /// Called before every counted call (the fault, if any, comes after it) with its number and kind.
    void SetWatch(std::function<void(std::uint64_t, const Call&)> watch) { m_watch = std::move(watch); }
    /// Every counted call so far, in order (the first is number 1).
    const std::vector<Call>& Calls() const { return m_calls; }
    /// Calls that this file system made fail.
    int Failed() const { return m_failed; }

    static const char* Name(Op op);
    static const char* Name(FileKind file);

    /// What the file system does at a counted call: SQLITE_OK to make it, else the code to fail it with
    /// (Fault::End does not return). Used by the wrapped files.
    int Next(Op op, FileKind file);
    sqlite3_vfs* Real() const { return m_real; }

  private:
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir);
    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* result);
    static int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out);
    static int Randomness(sqlite3_vfs* vfs, int size, char* out);
    static int Sleep(sqlite3_vfs* vfs, int microseconds);
    static int CurrentTime(sqlite3_vfs* vfs, double* now);
    static int GetLastError(sqlite3_vfs* vfs, int size, char* out);
    static int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now);

    sqlite3_vfs* m_real = nullptr;
    sqlite3_vfs m_vfs{};
    Fault m_fault;
    std::uint64_t m_point;
    bool m_full = false; // DiskFull has struck: every write fails from now on
    int m_failed = 0;
    std::vector<Call> m_calls;
    std::function<void(std::uint64_t, const Call&)> m_watch;
};
