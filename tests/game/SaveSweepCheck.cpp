#include "SaveSweepCheck.h"

#include <sqlite3.h>

#include <filesystem>

#include "SessionTestRun.h"
#include "game/data/UserDataManager.h"

namespace fs = std::filesystem;

namespace save_sweep {

namespace {

/// Names in `dir` of files the save store moved aside.
std::vector<std::string> SetAside(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("save.db.", 0) == 0) names.push_back(name);
    }
    return names;
}

/// PRAGMA integrity_check's first line on a copy of the save (so that the check's own recovery of the
/// journal leaves the files the next launch meets as they are).
std::string Integrity(const std::string& dir) {
    startup_test::TempDir copy;
    for (const char* f : {"save.db", "save.db-wal"})
        if (fs::exists(dir + "/" + f)) fs::copy_file(dir + "/" + f, copy.File(f));
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(copy.File("save.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else
            result = sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names)
        s += (s.empty() ? "" : ", ") + n;
    return s;
}

} // namespace

const char* Name(Outcome outcome) {
    switch (outcome) {
    case Outcome::Final:
        return "final";
    case Outcome::LastSaved:
        return "last saved";
    case Outcome::InFlight:
        return "in flight";
    case Outcome::Failed:
        return "FAILED";
    }
    return "?";
}

Progress NewGameSave(const std::string& dir) {
    session_test::Launch first(dir, false);
    EXPECT_TRUE(first.stage() && first.stage()->Initialized());
    Progress progress = ProgressOf(first.data());
    first.session->Quit();
    return progress;
}

void CopyFolder(const std::string& from, const std::string& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

Outcome CheckNextStart(const std::string& dir, const Progress& start, const std::vector<Note>& notes,
                       std::string& why, Disk disk) {
    if (!fs::exists(dir + "/save.db")) {
        why = "no save.db is left";
        return Outcome::Failed;
    }
    if (auto moved = SetAside(dir); !moved.empty()) {
        why = "the save was set aside as " + Join(moved);
        return Outcome::Failed;
    }
    if (const std::string check = Integrity(dir); check != "ok") {
        why = "integrity check: " + check;
        return Outcome::Failed;
    }

    // What the disk may hold: the last progress confirmed saved, or one that was being written after
    // it (a write that failed may still have reached the disk). Before the first note it is what was
    // saved before.
    std::vector<Progress> allowed = {start};
    Progress final = start;
    bool finalSaved = false; // the sequence got to its end and saved it all
    for (const Note& n : notes) {
        if (n.progress.is_null()) continue;
        if (n.call == 0 && n.saved) allowed.clear();
        if (n.call != 0 || n.saved) allowed.push_back(n.progress);
        final = n.progress;
        finalSaved = n.call == 0 && n.saved;
    }

    Progress loaded;
    std::string notice, reports;
    {
        startup_test::LogCapture log;
        session_test::Launch next(dir, false);
        UserDataManager& data = next.data();
        loaded = ProgressOf(data);
        notice = data.SaveNotice();
        reports = Join(data.Store().Reports());
    }
    if ((disk == Disk::Healthy && !notice.empty()) || !reports.empty()) {
        why = "the next launch says: " + notice + " " + reports;
        return Outcome::Failed;
    }
    if (auto moved = SetAside(dir); !moved.empty()) {
        why = "the next launch set the save aside as " + Join(moved);
        return Outcome::Failed;
    }
    for (std::size_t i = 0; i < allowed.size(); ++i)
        if (allowed[i] == loaded) {
            if (loaded == final && finalSaved) return Outcome::Final;
            return i == 0 ? Outcome::LastSaved : Outcome::InFlight;
        }
    why = "the next launch shows progress that was never saved: " + loaded.dump() + "; the last saved was " +
          allowed.front().dump();
    return Outcome::Failed;
}

} // namespace save_sweep
