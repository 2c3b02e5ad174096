/*
 * Puts itself in front of SQLite's default file system and makes one chosen call fail, so that
 * code using SQLite can be run against a broken write, sync, close or shared-memory map. SQLite
 * calls the static functions here; those four kinds of call first ask Next, which logs the call,
 * numbers it and picks the result, and the rest go straight to the real file system. The log, the
 * call number and the disk-full state belong to the FailingVfs object and are shared by the files
 * opened through it. Its constructor makes it SQLite's default, so databases must be opened after
 * that and closed before it is destroyed.
 */
#include "FailingVfs.h"

#include <unistd.h>

#include <algorithm>

namespace {

/// A file of the wrapped file system, followed in memory by the real file it goes through to.
struct WrappedFile {
    // Must stay the first member: SQLite holds only a sqlite3_file pointer, and Wrap casts that
    // same address back to the whole struct.
    sqlite3_file base;
    // Not owned; each counted call on an open file goes through this pointer, so the FailingVfs
    // has to outlive the file.
    FailingVfs* owner;
    FailingVfs::FileKind kind;
    sqlite3_file* real;
};

WrappedFile* Wrap(sqlite3_file* f) {
    return reinterpret_cast<WrappedFile*>(f);
}
sqlite3_file* Real(sqlite3_file* f) {
    return Wrap(f)->real;
}
const sqlite3_io_methods& RealMethods(sqlite3_file* f) {
    return *Real(f)->pMethods;
}

int Close(sqlite3_file* f) {
    WrappedFile* w = Wrap(f);
    // Next runs before the real close so that Fault::End stops the process with the file still
    // open.
    const int rc = w->owner->Next(FailingVfs::Op::Close, w->kind);
    // A failed close still lets go of the file, as a real one does.
    const int closed = RealMethods(f).xClose(w->real);
    // The injected error wins over the real result.
    return rc != SQLITE_OK ? rc : closed;
}
int Read(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    return RealMethods(f).xRead(Real(f), buf, amount, offset);
}
int Write(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    WrappedFile* w = Wrap(f);
    // Asking first means a failed write leaves the real file untouched: no part of the buffer
    // reaches it.
    const int rc = w->owner->Next(FailingVfs::Op::Write, w->kind);
    return rc != SQLITE_OK ? rc : RealMethods(f).xWrite(w->real, buf, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return RealMethods(f).xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    WrappedFile* w = Wrap(f);
    const int rc = w->owner->Next(FailingVfs::Op::Sync, w->kind);
    return rc != SQLITE_OK ? rc : RealMethods(f).xSync(w->real, flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return RealMethods(f).xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return RealMethods(f).xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return RealMethods(f).xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return RealMethods(f).xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return RealMethods(f).xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return RealMethods(f).xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return RealMethods(f).xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    WrappedFile* w = Wrap(f);
    *out = nullptr;
    // kMethods claims version 3 whatever the real file offers, so the version is checked here
    // before a method that older files lack. This refusal is not counted by Next.
    if (RealMethods(f).iVersion < 2) return SQLITE_IOERR_SHMMAP;
    const int rc = w->owner->Next(FailingVfs::Op::Map, w->kind);
    return rc != SQLITE_OK ? rc : RealMethods(f).xShmMap(w->real, region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return RealMethods(f).xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    RealMethods(f).xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return RealMethods(f).xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    *out = nullptr;
    // SQLITE_OK with a null pointer tells SQLite that no mapping is available, and it falls back
    // to xRead.
    if (RealMethods(f).iVersion < 3) return SQLITE_OK;
    return RealMethods(f).xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    if (RealMethods(f).iVersion < 3) return SQLITE_OK;
    return RealMethods(f).xUnfetch(Real(f), offset, p);
}

// Filled by position, so the order must follow sqlite3_io_methods: version first, then the methods
// of versions 1, 2 and 3.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

FailingVfs* Owner(sqlite3_vfs* vfs) {
    return static_cast<FailingVfs*>(vfs->pAppData);
}

// SQLite passes one file type bit per open; temporary files and the like end up as Other.
FailingVfs::FileKind KindOf(int flags) {
    if (flags & SQLITE_OPEN_MAIN_DB) return FailingVfs::FileKind::Database;
    if (flags & SQLITE_OPEN_WAL) return FailingVfs::FileKind::Wal;
    if (flags & SQLITE_OPEN_MAIN_JOURNAL) return FailingVfs::FileKind::Journal;
    return FailingVfs::FileKind::Other;
}

} // namespace

// The real default is looked up before registering; afterwards the lookup would return this object
// and each call would forward to itself.
FailingVfs::FailingVfs(Fault fault, std::uint64_t point)
    : m_real(sqlite3_vfs_find(nullptr)), m_fault(fault), m_point(point) {
    // Version 3 adds the system call methods, which are not forwarded, so no more than 2 is
    // claimed. With a version 1 file system SQLite leaves xCurrentTimeInt64 alone.
    m_vfs.iVersion = std::min(m_real->iVersion, 2);
    // SQLite allocates this many bytes per file: the wrapper, then room for the real file that
    // Open places right behind it.
    m_vfs.szOsFile = static_cast<int>(sizeof(WrappedFile)) + m_real->szOsFile;
    m_vfs.mxPathname = m_real->mxPathname;
    m_vfs.zName = kName;
    m_vfs.pAppData = this;
    m_vfs.xOpen = &FailingVfs::Open;
    m_vfs.xDelete = &FailingVfs::Delete;
    m_vfs.xAccess = &FailingVfs::Access;
    m_vfs.xFullPathname = &FailingVfs::FullPathname;
    m_vfs.xRandomness = &FailingVfs::Randomness;
    m_vfs.xSleep = &FailingVfs::Sleep;
    m_vfs.xCurrentTime = &FailingVfs::CurrentTime;
    m_vfs.xGetLastError = &FailingVfs::GetLastError;
    m_vfs.xCurrentTimeInt64 = &FailingVfs::CurrentTimeInt64;
    sqlite3_vfs_register(&m_vfs, 1);
}

FailingVfs::~FailingVfs() {
    sqlite3_vfs_unregister(&m_vfs);
    // Registering again an already known file system just makes it the default once more.
    sqlite3_vfs_register(m_real, 1);
}

const char* FailingVfs::Name(Op op) {
    switch (op) {
    case Op::Write:
        return "write";
    case Op::Sync:
        return "sync";
    case Op::Close:
        return "close";
    case Op::Map:
        return "map";
    }
    return "?";
}

const char* FailingVfs::Name(FileKind file) {
    switch (file) {
    case FileKind::Database:
        return "database";
    case FileKind::Wal:
        return "wal";
    case FileKind::Journal:
        return "journal";
    case FileKind::Other:
        return "other";
    }
    return "?";
}

// Calls count from 1 across all files, so point 0 never fires. With point 3 and the calls write,
// sync, write, the second write is the one that fails.
int FailingVfs::Next(Op op, FileKind file) {
    m_calls.push_back({op, file});
    const std::uint64_t n = m_calls.size();
    // The watcher sees the call before the fault strikes, even when the process is about to end.
    if (m_watch) m_watch(n, m_calls.back());
    if (n == m_point) {
        switch (m_fault) {
        case Fault::None:
            break;
        // _exit skips destructors and exit handlers, so nothing gets to tidy up the database
        // files, much as in a crash.
        case Fault::End:
            ::_exit(kEndedStatus);
        // Fails this one call only; later ones go through again.
        case Fault::IoError:
            ++m_failed;
            switch (op) {
            case Op::Write:
                return SQLITE_IOERR_WRITE;
            case Op::Sync:
                return SQLITE_IOERR_FSYNC;
            case Op::Close:
                return SQLITE_IOERR_CLOSE;
            case Op::Map:
                return SQLITE_IOERR_SHMSIZE;
            }
            return SQLITE_IOERR;
        case Fault::DiskFull:
            // Unlike an I/O error this lasts: the chosen call fails whatever its kind, then every
            // later write does, while syncs, closes and maps succeed.
            m_full = true;
            ++m_failed;
            return SQLITE_FULL;
        }
    }
    if (m_full && op == Op::Write) {
        ++m_failed;
        return SQLITE_FULL;
    }
    return SQLITE_OK;
}

int FailingVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    FailingVfs* self = Owner(vfs);
    WrappedFile* w = Wrap(file);
    // Cleared first so that SQLite does not call Close on a file whose real open set no methods.
    w->base.pMethods = nullptr;
    w->owner = self;
    w->kind = KindOf(flags);
    w->real = reinterpret_cast<sqlite3_file*>(w + 1);
    const int rc = self->m_real->xOpen(self->m_real, name, w->real, flags, outFlags);
    // SQLite closes a file whose methods are set even when its open failed; so mirror the real one.
    if (w->real->pMethods) w->base.pMethods = &kMethods;
    return rc;
}

// Not counted, so deletes do not shift the call numbers. The real file system is passed as the
// first argument because its functions expect their own sqlite3_vfs, not this one.
int FailingVfs::Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return Owner(vfs)->m_real->xDelete(Owner(vfs)->m_real, name, syncDir);
}
int FailingVfs::Access(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    return Owner(vfs)->m_real->xAccess(Owner(vfs)->m_real, name, flags, result);
}
int FailingVfs::FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return Owner(vfs)->m_real->xFullPathname(Owner(vfs)->m_real, name, size, out);
}
int FailingVfs::Randomness(sqlite3_vfs* vfs, int size, char* out) {
    return Owner(vfs)->m_real->xRandomness(Owner(vfs)->m_real, size, out);
}
int FailingVfs::Sleep(sqlite3_vfs* vfs, int microseconds) {
    return Owner(vfs)->m_real->xSleep(Owner(vfs)->m_real, microseconds);
}
int FailingVfs::CurrentTime(sqlite3_vfs* vfs, double* now) {
    return Owner(vfs)->m_real->xCurrentTime(Owner(vfs)->m_real, now);
}
int FailingVfs::GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return Owner(vfs)->m_real->xGetLastError(Owner(vfs)->m_real, size, out);
}
int FailingVfs::CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    return Owner(vfs)->m_real->xCurrentTimeInt64(Owner(vfs)->m_real, now);
}
