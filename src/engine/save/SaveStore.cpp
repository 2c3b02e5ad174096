#include "engine/save/SaveStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "engine/content/JsonParser.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Marks a database as one of ours ("BHS1"), so a foreign SQLite file is not taken for a save.
constexpr int kApplicationId = 0x42485331;
// The same id, and the layout version of the database (1: one table of key, format, document).
constexpr const char* kMarkAsOurs = "PRAGMA application_id=1112036145; PRAGMA user_version=1";
static_assert(kApplicationId == 1112036145);

// The order matters: MoveAside takes its time stamp from the first entry when the database file
// itself is missing.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

/// "YYYYMMDD-HHMMSS" (UTC) of a file's last write.
std::string StampOf(const fs::path& file) {
    std::error_code ec;
    auto written = fs::last_write_time(file, ec);
    // A stamp is only part of a name, so a time that cannot be read does not stop the move.
    if (ec) return "unknown";
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it becomes a time_t.
    auto sys = std::chrono::file_clock::to_sys(written);
    std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0: 124, 2, 5 with the time 07:09:11 gives
    // "20240305-070911".
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

// An error while looking counts as "not there", and nothing is thrown.
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

/// The failure says the file holds something SQLite or the game cannot use: the only reason a save is
/// ever set aside. Everything else (a full disk, an I/O error, a file that cannot be opened or written,
/// another program holding it) says nothing about what is in the file.
bool Broken(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

/// The failure says the file or its folder may be read but never written by this process.
bool CannotWrite(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH;
}

/// The failure is the disk having no room left.
bool NoSpace(int code, int systemError) {
    return (code & 0xFF) == SQLITE_FULL || systemError == ENOSPC;
}

/// This process may change the file (when it exists) and make files in its folder.
bool Writable(const fs::path& file) {
    // The folder counts as much as the file, since SQLite creates the "-wal" and "-shm" files
    // beside the database. A bare name such as "save.db" has an empty parent and means the current
    // folder.
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    // AT_EACCESS asks for the effective user, the one that opening a file is judged by; plain
    // access() would ask for the real one.
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) return false;
    return !Exists(file) || faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

/// The SQLite URI of a file with one query parameter.
std::string Uri(const std::string& path, const char* parameter) {
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (char c : path) {
        // These three would end the path or start an escape inside a URI, so "50%.db" is written
        // as "50%25.db".
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + "?" + parameter;
}

} // namespace

SaveStore::~SaveStore() {
    Close();
}

bool SaveStore::Open(const std::string& path, Access access) {
    Close();
    m_path = path;
    m_readOnly = m_writeLater = false;
    m_quiet = access == Access::Inspect;
    m_failure = WriteState::Writing;
    m_recordsLost = false;
    std::string why;
    if (access != Access::ReadWrite) {
        int code = SQLITE_OK;
        if (OpenReadOnly("it was opened for reading only", why, code, false)) return true;
        Close();
        if (!m_quiet)
            Log::Error("Save: " + path + " cannot be read (" + why + "); progress will not be saved");
        return false;
    }

    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    // A journal left behind without its database belongs to no file we can open; keep it apart so
    // that a new database does not pick it up.
    if (!Exists(path))
        for (const char* c : kCompanions)
            if (Exists(path + c)) {
                std::string error;
                std::string moved = MoveAside(path, "orphan", error);
                if (!moved.empty())
                    Report("Save: journal files without their save were moved aside as " + moved);
                break;
            }

    int code = SQLITE_OK;
    if (TryOpen(Mode::ReadWrite, why, code)) {
        // SQLite opens a write-protected file for reading without a word.
        if (sqlite3_db_readonly(m_db, "main") != 1) return true;
        why = "the file cannot be written";
        code = SQLITE_READONLY;
    } else if (m_db && sqlite3_db_readonly(m_db, "main") == 1) {
        code = SQLITE_READONLY;
    }
    const bool noSpace = m_db && NoSpace(code, sqlite3_system_errno(m_db));
    Close();

    // Nothing says the save is broken, so it is still the player's progress: it is read and played,
    // never set aside. Unless this process may never write it, the next write tries again.
    if (!Broken(code)) {
        const bool forGood = CannotWrite(code) || !Writable(path);
        std::string readWhy;
        int readCode = SQLITE_OK;
        if (OpenReadOnly(why, readWhy, readCode, !forGood)) {
            m_writeLater = !forGood;
            if (m_writeLater) m_failure = noSpace ? WriteState::NoSpace : WriteState::Failing;
            return true;
        }
        Close();
        if (!Exists(path)) {
            Log::Error("Save: cannot make a save at " + path + " (" + why + "); progress will not be saved");
            return false;
        }
        // What another program is writing may be read half-written: that is not a broken save.
        if (!Broken(readCode) || (code & 0xFF) == SQLITE_BUSY) {
            Log::Error("Save: " + path + " cannot be read now (" + readWhy +
                       "); it is left as it is, and progress will not be saved");
            return false;
        }
        why = readWhy;
    }

    std::string error;
    std::string moved = MoveAside(path, "broken", error);
    if (moved.empty()) {
        Log::Error("Save: " + path + " cannot be used (" + why + ") and cannot be moved aside (" + error +
                   "); progress will not be saved");
        return false;
    }
    Report("Save: " + path + " could not be used (" + why + "); it was moved aside as " + moved +
           " and a new save was started");
    std::string again;
    if (TryOpen(Mode::ReadWrite, again, code)) return true;
    Close();
    Log::Error("Save: cannot make a new save at " + path + " (" + again + "); progress will not be saved");
    return false;
}

bool SaveStore::OpenReadOnly(const std::string& cause, std::string& why, int& code, bool forNow) {
    if (!ReadOnlyConnection(why, code, m_quiet)) return false;
    m_readOnly = true;
    if (m_quiet) return true;
    if (forNow)
        Log::Warning("Save: " + m_path + " cannot be written now (" + cause +
                     "); the saved game is played, and saved as soon as it can be written");
    else
        Log::Warning("Save: " + m_path + " can be read but not written (" + cause +
                     "); the saved game is played, but progress will not be saved");
    return true;
}

bool SaveStore::ReadOnlyConnection(std::string& why, int& code, bool retry) {
    const int waitMs = retry ? 0 : kWaitMs;
    if (TryOpen(Mode::ReadOnly, why, code, waitMs)) return true;
    Close();
    // A save in WAL mode needs its shared-memory index beside it; where the folder cannot hold
    // one, the file is read as one that nobody changes.
    if (!TryOpen(Mode::Immutable, why, code, waitMs)) {
        Close();
        return false;
    }
    std::error_code ec;
    if (!retry && Exists(m_path + "-wal") && fs::file_size(m_path + "-wal", ec) > 0 && !ec)
        Log::Warning("Save: " + m_path +
                     "-wal cannot be read in a folder that cannot be written; what was saved just "
                     "before the game last stopped may be missing");
    return true;
}

bool SaveStore::WriteAgain() {
    Close();
    std::string why;
    int code = SQLITE_OK;
    // Tried at every periodic save: never waits for another program to let the file go.
    if (TryOpen(Mode::ReadWrite, why, code, 0) && sqlite3_db_readonly(m_db, "main") != 1) {
        m_readOnly = m_writeLater = false;
        return true;
    }
    const bool noSpace = m_db && NoSpace(code, sqlite3_system_errno(m_db));
    Close();
    m_failure = noSpace ? WriteState::NoSpace : WriteState::Failing;
    // Back to reading, quietly: the open said once that the save waits to be written.
    ReadOnlyConnection(why, code, true);
    return false;
}

bool SaveStore::Exec(const char* sql, std::string& why) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    why = message ? message : sqlite3_errmsg(m_db);
    // The message belongs to SQLite's allocator; freeing null does nothing.
    sqlite3_free(message);
    return false;
}

bool SaveStore::TryOpen(Mode mode, std::string& why, int& code, int waitMs) {
    const bool writing = mode == Mode::ReadWrite;
    const std::string name =
        writing ? m_path : Uri(m_path, mode == Mode::ReadOnly ? "mode=ro" : "immutable=1");
    const int flags =
        (writing ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) |
        SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(name.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        code = m_db ? sqlite3_extended_errcode(m_db) : rc;
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, waitMs);
    // The failure of the last call on the connection.
    auto failed = [this, &why, &code] {
        why = sqlite3_errmsg(m_db);
        code = sqlite3_extended_errcode(m_db);
        return false;
    };

    // One-row pragmas: read the answer.
    auto ask = [this, &failed](const char* sql, std::string& answer) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) return failed();
        int step = sqlite3_step(st);
        if (step == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            answer = text ? reinterpret_cast<const char*>(text) : "";
        } else if (step != SQLITE_DONE) {
            failed();
            sqlite3_finalize(st);
            return false;
        }
        sqlite3_finalize(st);
        return true;
    };

    std::string answer;

    // The whole file must check out, and be ours, before anything in it is changed or read.
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
            return failed();
        std::string first;
        int rows = 0, step;
        while ((step = sqlite3_step(st)) == SQLITE_ROW) {
            if (rows++ == 0) {
                const unsigned char* text = sqlite3_column_text(st, 0);
                first = text ? reinterpret_cast<const char*>(text) : "";
            }
        }
        if (step != SQLITE_DONE) {
            failed();
            sqlite3_finalize(st);
            return false;
        }
        sqlite3_finalize(st);
        if (rows != 1 || first != "ok") {
            why = "integrity check failed: " + first;
            code = SQLITE_CORRUPT;
            return false;
        }
    }

    if (!ask("PRAGMA application_id", answer)) return false;
    int appId = std::atoi(answer.c_str());
    if (appId != 0 && appId != kApplicationId) {
        why = "it is not a save of this game";
        code = SQLITE_NOTADB;
        return false;
    }

    auto prepare = [this, &failed, &code](const char* sql, sqlite3_stmt*& st) {
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) == SQLITE_OK)
            return true;
        failed();
        // A table of records the statements do not fit: the records cannot be read.
        if ((code & 0xFF) == SQLITE_ERROR) code = SQLITE_NOTADB;
        return false;
    };
    // Ours (marked once its table was made) and without the table: the table was removed.
    if (!ask("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'records'", answer))
        return false;
    const bool hasRecords = answer != "0";
    m_recordsLost = appId == kApplicationId && !hasRecords;
    if (!writing) {
        // Nothing is changed; a file without our table simply holds no records.
        if (!hasRecords) return true;
        return prepare("SELECT document, format FROM records WHERE key = ?1", m_select) &&
               prepare("SELECT 1 FROM records WHERE key = ?1", m_exists);
    }

    if (!ask("PRAGMA journal_mode=WAL", answer)) return false;
    if (answer != "wal") {
        why = "the journal cannot be switched to WAL (got \"" + answer + "\")";
        code = SQLITE_ERROR;
        return false;
    }
    // The journal is copied into the save every few writes and kept short, so that on a small or
    // nearly full disk it never holds the room the save needs.
    if (!Exec("PRAGMA synchronous=FULL", why) ||
        !Exec(("PRAGMA wal_autocheckpoint=" + std::to_string(kJournalPages) +
               "; PRAGMA journal_size_limit=" + std::to_string(kJournalPages * 4096))
                  .c_str(),
              why) ||
        !Exec("CREATE TABLE IF NOT EXISTS records (key TEXT PRIMARY KEY NOT NULL, format INTEGER NOT NULL, "
              "document TEXT NOT NULL) WITHOUT ROWID",
              why)) {
        code = sqlite3_extended_errcode(m_db);
        return false;
    }
    if (!prepare("SELECT document, format FROM records WHERE key = ?1", m_select) ||
        !prepare("SELECT 1 FROM records WHERE key = ?1", m_exists) ||
        !prepare("INSERT INTO records (key, format, document) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET format = excluded.format, document = excluded.document",
                 m_upsert))
        return false;
    // Marked as ours only once its records are known to fit.
    if (appId == 0 && !Exec(kMarkAsOurs, why)) {
        code = sqlite3_extended_errcode(m_db);
        return false;
    }
    return true;
}

// May be called at any time, also twice or after a failed open, since finalizing null does
// nothing. m_path, m_readOnly, the reports and the write count are kept; Quarantine relies on the
// path.
void SaveStore::Close() {
    for (sqlite3_stmt** st : {&m_select, &m_exists, &m_upsert}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SaveStore::Report(const std::string& line) {
    Log::Error(line);
    m_reports.push_back(line);
}

void SaveStore::LogFailure(const char* what) {
    Log::Error(std::string("Save: ") + what + " failed in " + m_path + ": " +
               (m_db ? sqlite3_errmsg(m_db) : "not open"));
}

void SaveStore::WriteFailed() {
    if (m_failure == WriteState::Writing)
        Log::Error("Save: " + m_failedWhat + " failed in " + m_path + ": " + m_failedMessage +
                   (m_failedNoSpace ? "; progress is kept in play and saved once space is freed"
                                    : "; progress is kept in play and saved once it can be written"));
    m_failure = m_failedNoSpace ? WriteState::NoSpace : WriteState::Failing;
}

void SaveStore::WriteWorked() {
    if (m_failure != WriteState::Writing) Log::Info("Save: " + m_path + " can be written again");
    m_failure = WriteState::Writing;
}

bool SaveStore::HasKey(std::string_view key) {
    if (!m_exists) return false;
    sqlite3_bind_text(m_exists, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(m_exists);
    bool found = rc == SQLITE_ROW;
    // A failed lookup is logged but returns false just like a missing key.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("looking up a record");
    // The reset ends the read that the statement holds open, and clearing the bindings drops the
    // pointer into `key`, which was bound without a copy.
    sqlite3_reset(m_exists);
    sqlite3_clear_bindings(m_exists);
    return found;
}

SaveStore::LoadStatus SaveStore::Load(std::string_view key, nlohmann::json& document, int& formatVersion) {
    if (!m_db) return LoadStatus::Failed;
    if (!m_select) return LoadStatus::NotFound; // a read-only file without records
    sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    LoadStatus status = LoadStatus::NotFound;
    int rc = sqlite3_step(m_select);
    if (rc == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_select, 0));
        int size = sqlite3_column_bytes(m_select, 0);
        formatVersion = sqlite3_column_int(m_select, 1);
        std::string_view body(text ? text : "", text ? static_cast<std::size_t>(size) : 0);
        nlohmann::json parsed;
        JsonParser::Failure failure;
        if (JsonParser::Parse(body, "save record \"" + std::string(key) + "\"", parsed, failure) &&
            parsed.is_object()) {
            document = std::move(parsed);
            status = LoadStatus::Ok;
        } else {
            status = LoadStatus::Malformed;
        }
    } else if (rc != SQLITE_DONE) {
        LogFailure("reading a record");
        status = LoadStatus::Failed;
        // What could not be read now may be there: nothing is written over it in this run.
        if (!Broken(sqlite3_extended_errcode(m_db))) {
            Log::Error("Save: " + m_path + " is left as it is; progress will not be saved");
            m_readOnly = true;
            m_writeLater = false;
        }
    }
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return status;
}

bool SaveStore::Upsert(std::string_view key, const nlohmann::json& document, int formatVersion) {
    // Bad UTF-8 in a text is replaced rather than thrown about. Written into the text kept from the
    // last write, which grows only when a record is longer than any before.
    if (!m_writer)
        m_writer = std::make_unique<nlohmann::detail::serializer<nlohmann::json>>(
            nlohmann::detail::output_adapter<char>(m_text), ' ', nlohmann::json::error_handler_t::replace);
    m_text.clear();
    m_writer->dump(document, false, false, 0);
    const std::string& text = m_text;
    sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(m_upsert, 2, formatVersion);
    sqlite3_bind_text(m_upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    int rc = sqlite3_step(m_upsert);
    bool ok = rc == SQLITE_DONE;
    if (!ok) NoteFailure("writing a record");
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    return ok;
}

void SaveStore::NoteFailure(const char* what) {
    m_failedWhat = what;
    m_failedMessage = sqlite3_errmsg(m_db);
    m_failedNoSpace = NoSpace(sqlite3_extended_errcode(m_db), sqlite3_system_errno(m_db));
}

bool SaveStore::WriteBatch(std::span<const Record> records) {
    // A single statement in autocommit mode is one transaction of its own.
    if (records.size() == 1) return Upsert(records[0].key, *records[0].document, records[0].formatVersion);
    std::string why;
    if (!Exec("BEGIN IMMEDIATE", why)) {
        NoteFailure("beginning a write");
        return false;
    }
    bool ok = true;
    for (const Record& r : records)
        if (!(ok = Upsert(r.key, *r.document, r.formatVersion))) break;
    if (ok && !Exec("COMMIT", why)) {
        NoteFailure("finishing a write");
        ok = false;
    }
    if (!ok) {
        std::string ignored;
        Exec("ROLLBACK", ignored);
    }
    return ok;
}

bool SaveStore::Write(std::span<const Record> records) {
    if (m_writeLater && !WriteAgain()) return false;
    if (!m_upsert || m_readOnly) return false;
    bool ok = WriteBatch(records);
    // On a full disk the journal may be what fills it: copied into the save and emptied, it gives
    // its room back for one more try.
    std::string ignored;
    if (!ok && m_failedNoSpace && Exec("PRAGMA wal_checkpoint(TRUNCATE)", ignored)) ok = WriteBatch(records);
    if (!ok) {
        WriteFailed();
        return false;
    }
    m_writes += records.size();
    WriteWorked();
    return true;
}

bool SaveStore::Save(std::string_view key, const nlohmann::json& document, int formatVersion) {
    const Record record{key, &document, formatVersion};
    return Write(std::span(&record, 1));
}

bool SaveStore::SaveAll(std::span<const Record> records) {
    if (records.empty()) return m_upsert && !m_readOnly;
    return Write(records);
}

std::string SaveStore::JournalMode() {
    sqlite3_stmt* st = nullptr;
    std::string mode;
    if (m_db && sqlite3_prepare_v2(m_db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char* text = sqlite3_column_text(st, 0))
            mode = reinterpret_cast<const char*>(text);
    // Also reached with a null statement, when the store is closed or the prepare failed.
    sqlite3_finalize(st);
    return mode;
}

int SaveStore::SynchronousMode() {
    sqlite3_stmt* st = nullptr;
    int level = -1;
    if (m_db && sqlite3_prepare_v2(m_db, "PRAGMA synchronous", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        level = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return level;
}

std::string SaveStore::Quarantine(const std::string& reason) {
    // Only a save the game can write is set aside: one that cannot be written now is kept as it is.
    if (m_readOnly) return {};
    Close();
    std::string error;
    std::string moved = MoveAside(m_path, "broken", error);
    if (moved.empty()) {
        Log::Error("Save: " + reason + "; the save cannot be moved aside (" + error +
                   "); progress will not be saved");
        return {};
    }
    Report("Save: " + reason + "; the save was moved aside as " + moved + " and a new save was started");
    std::string why;
    int code = SQLITE_OK;
    if (!TryOpen(Mode::ReadWrite, why, code)) {
        Close();
        Log::Error("Save: cannot make a new save at " + m_path + " (" + why +
                   "); progress will not be saved");
    }
    return moved;
}

std::string SaveStore::MoveAside(const std::string& path, std::string_view tag, std::string& error) {
    bool main = Exists(path);
    bool any = main;
    for (const char* c : kCompanions)
        any = any || Exists(path + c);
    // `error` is left untouched here, which lets a caller tell "nothing to move" from a failure.
    if (!any) return {};

    std::string stamp = StampOf(main ? fs::path(path) : fs::path(path + kCompanions[0]));
    std::string base = path + "." + std::string(tag) + "-" + stamp;
    std::string target = base;
    // Tries base, base-2, base-3 and so on. Companion names count as taken too, since a rename
    // replaces an existing file and a stray journal would otherwise end up beside the moved
    // database.
    for (int n = 2;; ++n) {
        bool taken = Exists(target);
        for (const char* c : kCompanions)
            taken = taken || Exists(target + c);
        if (!taken) break;
        target = base + "-" + std::to_string(n);
    }
    // Journals first: a database must never meet a journal that is not its own.
    std::error_code ec;
    for (const char* c : kCompanions)
        if (Exists(path + c)) {
            fs::rename(path + c, target + c, ec);
            if (ec) {
                error = "cannot rename " + path + c + ": " + ec.message();
                return {};
            }
        }
    // With only journals present the target name is still returned, although no file of exactly
    // that name exists; Open uses it for its orphan report.
    if (main) {
        fs::rename(path, target, ec);
        if (ec) {
            error = "cannot rename " + path + ": " + ec.message();
            return {};
        }
    }
    return target;
}

} // namespace engine
