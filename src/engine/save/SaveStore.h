#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The device's save store: a SQLite database holding one JSON document per key, each with the format
/// version it was written in.
///
/// Every write is one transaction; the database runs in WAL mode with synchronous FULL, so a write that
/// has returned survives a crash or a power cut. The statements are prepared once at open and bound for
/// each call. A database that cannot be opened or fails its integrity check is moved aside (nothing is
/// deleted) as "<file>.broken-<stamp>", reported once in the log and in Reports(), and a new one is
/// started in its place.
///
/// A save that can be read but not written (a write-protected file or folder, a read-only disk) is
/// opened read-only instead: its records load, one log line says that progress will not be saved, and
/// every write fails quietly. It is never taken for broken and never moved aside.
///
/// Only what SQLite finds unusable (not a database, corrupt, failing its integrity check, not ours)
/// sets a save aside. A save that cannot be written now (a full disk, an I/O error, another program
/// holding it) is opened for reading the same way, and the next write tries to open it for writing
/// again. A write that fails is logged once, when writing starts failing, and once more when it works
/// again; WriteStatus() says how writing goes.
class SaveStore {
  public:
    enum class Access {
        ReadWrite, ///< read and write; falls back to ReadOnly when the save cannot be written
        ReadOnly,  ///< read only, even where writing would be allowed
        Inspect,   ///< read only, and nothing said on opening: a look at a save that is not being played
    };
    enum class LoadStatus {
        Ok,        ///< the document was read
        NotFound,  ///< nothing is stored under the key
        Malformed, ///< the stored text is not a JSON object JsonParser accepts
        Failed,    ///< the database could not be read (logged)
    };

    enum class WriteState {
        Writing, ///< writes work (nothing has failed since the last write that worked)
        NoSpace, ///< the last write (or the open) found the disk full; the next write tries again
        Failing, ///< the last write (or the open) failed for another reason; the next write tries again
    };

    /// The journal is copied into the save once it holds this many pages (4 KiB each), and cut back
    /// to that length after, so that it never takes the room the save needs.
    static constexpr int kJournalPages = 32;

    SaveStore() = default;
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;
    ~SaveStore();

    /// Opens the database at `path`, making it and its folder when missing. A broken file is moved
    /// aside and replaced by a new one. False only when no usable database can be opened at all; every
    /// other call then fails softly.
    bool Open(const std::string& path, Access access = Access::ReadWrite);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    /// Open, but only for reading for the whole run: Save() returns false without a word and
    /// Quarantine() does nothing. Not for a save that waits to be written (WriteStatus()).
    bool IsReadOnly() const { return m_db != nullptr && m_readOnly && !m_writeLater; }
    /// How writing goes; Writing on a store that has not failed a write (and on a read-only one).
    WriteState WriteStatus() const { return m_failure; }
    const std::string& Path() const { return m_path; }

    bool HasKey(std::string_view key);
    LoadStatus Load(std::string_view key, nlohmann::json& document, int& formatVersion);
    /// Stores `document` under `key` in its own transaction. False when the write failed (logged), and
    /// on a read-only save (not logged: the open said so once).
    bool Save(std::string_view key, const nlohmann::json& document, int formatVersion);
    /// One record of a SaveAll.
    struct Record {
        std::string_view key;
        const nlohmann::json* document;
        int formatVersion;
    };
    /// Stores every record in one transaction: after a crash either all of them are there or none.
    /// False when a write failed (logged; nothing of the batch is kept) and on a read-only save.
    bool SaveAll(std::span<const Record> records);

    /// The open database holds something the game cannot use: closes it, moves it aside with its
    /// journal files, reports `reason`, and opens a new empty database in its place. Returns the name
    /// the old file was moved to; empty, with nothing done, on a save open only for reading (read-only
    /// or waiting to be written).
    std::string Quarantine(const std::string& reason);

    /// Moves the database file at `path` and its "-wal" and "-shm" companions aside as
    /// "<path>.<tag>-<stamp>[-n]<companion>", stamped with the file's last write time (UTC). No
    /// connection to it may be open. Returns the new name of the main file; empty when there was no
    /// file, or on failure (with `error` set).
    static std::string MoveAside(const std::string& path, std::string_view tag, std::string& error);
    /// Sets the save at `path` aside when the player starts a new game: the file and its journals are
    /// kept as "<path>.old-<stamp>[-n]" (MoveAside), never deleted; a second one with the same stamp
    /// gets the next number. No connection to it may be open. Returns the new name of the main file;
    /// empty when there was no save, or on failure (with `error` set).
    static std::string SetAside(const std::string& path, std::string& error) {
        return MoveAside(path, "old", error);
    }

    /// The database is one of ours but its records table was gone when it was opened (someone removed
    /// it): whatever it held is lost, and a new empty table was made in its place.
    bool RecordsLost() const { return m_recordsLost; }
    /// One line for every file moved aside since this store was made, for the game to show.
    const std::vector<std::string>& Reports() const { return m_reports; }
    /// The connection's journal mode ("wal") and synchronous level (2 = FULL); empty / -1 when closed.
    std::string JournalMode();
    int SynchronousMode();
    /// Writes that have completed since this store was made.
    std::uint64_t WriteCount() const { return m_writes; }

  private:
    enum class Mode { ReadWrite, ReadOnly, Immutable };
    /// How long an open waits for another program that holds the file.
    static constexpr int kWaitMs = 2000;
    /// One attempt at opening in `mode`, waiting up to `waitMs` for another program that holds the
    /// file; false with `why` and the SQLite result `code` of the failure.
    bool TryOpen(Mode mode, std::string& why, int& code, int waitMs = kWaitMs);
    /// Opens the save for reading only; logs once that progress will not be saved or, `forNow`, that it
    /// is saved once the save can be written. False with `why` and the SQLite `code` of the failure.
    bool OpenReadOnly(const std::string& cause, std::string& why, int& code, bool forNow);
    /// The read-only connection, as one that nobody changes where the journal's index cannot be made.
    /// A `retry` (WriteAgain) neither waits for another program nor logs.
    bool ReadOnlyConnection(std::string& why, int& code, bool retry);
    /// A save that waits to be written: opens it for writing again; false (and read-only again) when
    /// it still cannot be written.
    bool WriteAgain();
    /// Keeps what failed and why (NoteFailure), before a rollback clears the connection's error.
    void NoteFailure(const char* what);
    /// One try at writing the records in one transaction; false (noted) when it failed.
    bool WriteBatch(std::span<const Record> records);
    /// Save() and SaveAll(): opens a save that waits to be written, writes, and on a full disk empties
    /// the journal and tries once more.
    bool Write(std::span<const Record> records);
    /// A write failed (as noted): logged when writing was working until now.
    void WriteFailed();
    /// A write worked: logged when writing was failing until now.
    void WriteWorked();
    void Report(const std::string& line);
    void LogFailure(const char* what);
    bool Exec(const char* sql, std::string& why);
    /// Binds and runs the upsert; false on failure (logged).
    bool Upsert(std::string_view key, const nlohmann::json& document, int formatVersion);

    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_exists = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    // A record's text and the writer that fills it, kept between writes so that their room is reused.
    std::string m_text;
    std::unique_ptr<nlohmann::detail::serializer<nlohmann::json>> m_writer;
    bool m_readOnly = false;   // the connection only reads
    bool m_quiet = false;      // opened to Inspect: nothing is said
    bool m_writeLater = false; // ... because the save cannot be written now: the next write tries again
    WriteState m_failure = WriteState::Writing;
    // The last write that failed: what it was doing, SQLite's message, and whether the disk was full.
    std::string m_failedWhat;
    std::string m_failedMessage;
    bool m_failedNoSpace = false;
    bool m_recordsLost = false; // ours, and its records table is gone
    std::vector<std::string> m_reports;
    std::uint64_t m_writes = 0;
};

} // namespace engine
