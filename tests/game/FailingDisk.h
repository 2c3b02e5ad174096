/*
 * Wraps SQLite's file layer at two levels. The constructor registers a table of disk-wide calls;
 * its Open places a small header in front of the real file object and gives SQLite a second table
 * of per-file calls. Through that header each file call finds both the real file and the shared
 * fault settings, which Write, Read and ShmMap consult before forwarding.
 */
#pragma once

// A disk that can be made to fail, for the save tests: while alive it is SQLite's default file system
// (every connection opened without a named one goes through it) and passes every call on to the real
// one, except what the test has asked to fail.

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace startup_test {

// Has to outlive the connections opened through it: SQLite keeps the address of m_vfs, and each
// open file points back to this object.
class FailingDisk {
  public:
    enum class Fault {
        None,
        Full,       ///< every write, and every growth of a journal's index, finds no room
        WriteError, ///< every write is an I/O error
        ReadError,  ///< every read is an I/O error
        NoJournal,  ///< the journal ("-wal") and its index cannot be opened
    };

    FailingDisk() {
        // Looked up before registering; afterwards the default would be this object and calls
        // would forward to themselves.
        m_real = sqlite3_vfs_find(nullptr);
        // Version 1 ends the table at xGetLastError, so SQLite does not look for the later,
        // optional entries.
        m_vfs.iVersion = 1;
        // SQLite allocates this many bytes per open file, so one block holds the header and, right
        // behind it, the real file object.
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
        m_vfs.mxPathname = m_real->mxPathname;
        m_vfs.zName = "failing-disk";
        // The lambdas capture nothing, as C function pointers require, and get back to this object
        // through this pointer.
        m_vfs.pAppData = this;
        m_vfs.xOpen = &FailingDisk::Open;
        // Forwarded calls pass the real file system as first argument, not this one, because its
        // functions expect their own structure there.
        m_vfs.xDelete = [](sqlite3_vfs* v, const char* name, int sync) {
            return Real(v)->xDelete(Real(v), name, sync);
        };
        m_vfs.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
            return Real(v)->xAccess(Real(v), name, flags, out);
        };
        m_vfs.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
            return Real(v)->xFullPathname(Real(v), name, n, out);
        };
        m_vfs.xDlOpen = [](sqlite3_vfs* v, const char* name) { return Real(v)->xDlOpen(Real(v), name); };
        m_vfs.xDlError = [](sqlite3_vfs* v, int n, char* out) { Real(v)->xDlError(Real(v), n, out); };
        m_vfs.xDlSym = [](sqlite3_vfs* v, void* h, const char* name) {
            return Real(v)->xDlSym(Real(v), h, name);
        };
        m_vfs.xDlClose = [](sqlite3_vfs* v, void* h) { Real(v)->xDlClose(Real(v), h); };
        m_vfs.xRandomness = [](sqlite3_vfs* v, int n, char* out) {
            return Real(v)->xRandomness(Real(v), n, out);
        };
        m_vfs.xSleep = [](sqlite3_vfs* v, int us) { return Real(v)->xSleep(Real(v), us); };
        m_vfs.xCurrentTime = [](sqlite3_vfs* v, double* t) { return Real(v)->xCurrentTime(Real(v), t); };
        m_vfs.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
            return Real(v)->xGetLastError(Real(v), n, out);
        };
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FailingDisk() { sqlite3_vfs_unregister(&m_vfs); }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // Takes effect at the next call, also on files that are already open, since they read the
    // setting through their disk pointer.
    void Set(Fault fault) { m_fault = fault; }
    /// The disk has room for this many bytes of journal ("-wal") and no more; -1: as much as it needs.
    void SetJournalRoom(sqlite3_int64 bytes) { m_journalRoom = bytes; }
    /// Writes refused since the disk was made.
    int RefusedWrites() const { return m_refused; }

  private:
    struct File {
        // Must stay the first member: SQLite only knows the sqlite3_file address, and Of casts it
        // back to the whole header.
        sqlite3_file base;
        FailingDisk* disk;
        sqlite3_file* real;
        bool journal;
    };

    static sqlite3_vfs* Real(sqlite3_vfs* v) { return static_cast<FailingDisk*>(v->pAppData)->m_real; }
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* R(sqlite3_file* f) { return Of(f)->real; }

    static int Open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags);

    static int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
        FailingDisk& d = *Of(f)->disk;
        // The end of the write counts, not the bytes written so far. With room for 4096, 16 bytes
        // at 4080 pass and 24 at 4080 are refused whole; rewriting earlier parts still works. This
        // limit applies whatever the fault is.
        if (Of(f)->journal && d.m_journalRoom >= 0 && at + n > d.m_journalRoom) {
            ++d.m_refused;
            return SQLITE_FULL;
        }
        if (d.m_fault == Fault::Full || d.m_fault == Fault::WriteError) {
            ++d.m_refused;
            return d.m_fault == Fault::Full ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        }
        return R(f)->pMethods->xWrite(R(f), data, n, at);
    }
    static int Read(sqlite3_file* f, void* data, int n, sqlite3_int64 at) {
        if (Of(f)->disk->m_fault == Fault::ReadError) return SQLITE_IOERR_READ;
        return R(f)->pMethods->xRead(R(f), data, n, at);
    }
    static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        // Only a call that may extend the index fails; mapping a part that already exists still
        // goes through.
        if (Of(f)->disk->m_fault == Fault::Full && extend) return SQLITE_IOERR_SHMSIZE;
        // The index is reached through this call and not through Open, so NoJournal has to refuse
        // it here as well.
        if (Of(f)->disk->m_fault == Fault::NoJournal) return SQLITE_CANTOPEN;
        return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
    }

    // One table serves all files, as the per-file state is in the header. Version 3 covers the
    // shared memory calls a write-ahead log needs and the two memory-mapping calls at the end.
    static const sqlite3_io_methods* Methods() {
        static const sqlite3_io_methods methods = {
            3,
            [](sqlite3_file* f) {
                // The real file closes first and its result is kept; the null method table then
                // marks the outer file as closed.
                int rc = R(f)->pMethods->xClose(R(f));
                f->pMethods = nullptr;
                return rc;
            },
            &FailingDisk::Read,
            &FailingDisk::Write,
            [](sqlite3_file* f, sqlite3_int64 size) { return R(f)->pMethods->xTruncate(R(f), size); },
            [](sqlite3_file* f, int flags) { return R(f)->pMethods->xSync(R(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); },
            [](sqlite3_file* f, int lock) { return R(f)->pMethods->xLock(R(f), lock); },
            [](sqlite3_file* f, int lock) { return R(f)->pMethods->xUnlock(R(f), lock); },
            [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); },
            [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
            [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
            &FailingDisk::ShmMap,
            [](sqlite3_file* f, int at, int n, int flags) {
                return R(f)->pMethods->xShmLock(R(f), at, n, flags);
            },
            [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); },
            [](sqlite3_file* f, int drop) { return R(f)->pMethods->xShmUnmap(R(f), drop); },
            // No memory-mapped reads: every read goes through Read.
            [](sqlite3_file*, sqlite3_int64, int, void** out) {
                *out = nullptr;
                // Success with a null pointer tells SQLite that nothing is mapped, so it falls
                // back to xRead, where ReadError can act.
                return SQLITE_OK;
            },
            [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
        };
        return &methods;
    }

    sqlite3_vfs m_vfs{};
    // Borrowed from SQLite, never freed here.
    sqlite3_vfs* m_real = nullptr;
    Fault m_fault = Fault::None;
    sqlite3_int64 m_journalRoom = -1;
    int m_refused = 0;
};

inline int FailingDisk::Open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags,
                             int* outFlags) {
    FailingDisk* disk = static_cast<FailingDisk*>(v->pAppData);
    File* file = Of(f);
    // SQLite calls xClose after a failed open if the method table is set, so it stays null until
    // there is a real file to close.
    file->base.pMethods = nullptr;
    file->disk = disk;
    // Steps over exactly one header, into the extra space requested through szOsFile.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // The open flags identify the journal, so no file name has to be examined.
    file->journal = (flags & SQLITE_OPEN_WAL) != 0;
    if (file->journal && disk->m_fault == Fault::NoJournal) return SQLITE_CANTOPEN;
    int rc = disk->m_real->xOpen(disk->m_real, name, file->real, flags, outFlags);
    // Tests the real method table and not rc: a failed open that still set it needs its xClose,
    // which SQLite reaches only through this outer table.
    if (file->real->pMethods) file->base.pMethods = Methods();
    return rc;
}

} // namespace startup_test
