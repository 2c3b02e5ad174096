/*
 * Appends each event as one JSON line to a file and keeps a copy in memory. Everything works on
 * one shared state: OpenFile keeps its stream on the current save path, Record writes through it,
 * and Clear resets it so that the next event opens the file afresh. When the file cannot be
 * opened, the line still goes into memory.
 */
#include "game/services/AnalyticsJournal.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GamePaths.h"

namespace {

struct JournalState {
    std::vector<nlohmann::json> lines;
    std::ofstream file;
    std::string path;
    bool failed = false; // reported once per path
};

JournalState& State() {
    static JournalState state;
    return state;
}

std::ofstream* OpenFile() {
    JournalState& s = State();
    std::string path = GamePaths::Save(AnalyticsJournal::kFileName);
    if (s.file.is_open() && s.path == path) return &s.file;
    s.file.close();
    s.file.clear();
    // A new path gets its own error message, while later retries of the same failing path stay
    // quiet.
    if (s.path != path) s.failed = false;
    s.path = path;
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    s.file.open(path, std::ios::app);
    if (!s.file) {
        if (!s.failed) engine::Log::Error("Analytics: cannot write " + path);
        s.failed = true;
        return nullptr;
    }
    return &s.file;
}

} // namespace

void AnalyticsJournal::Record(std::string_view service, std::string_view event, nlohmann::json fields) {
    nlohmann::json line = nlohmann::json::object();
    line["frame"] = engine::Time::FrameCount();
    line["time"] = engine::Time::GameTime();
    line["service"] = service;
    line["event"] = event;
    // Merged last, so a field named "frame", "time", "service" or "event" replaces the value set
    // above.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it)
            line[it.key()] = std::move(it.value());

    // The replace handler substitutes invalid UTF-8, on which dump would otherwise throw.
    if (std::ofstream* out = OpenFile()) {
        *out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out->flush();
    }
    JournalState& s = State();
    // At 4096 lines the oldest 2048 go and the new one makes 2049, so the shift is paid once in
    // 2048 events.
    if (s.lines.size() >= kMemoryLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMemoryLines / 2);
    s.lines.push_back(std::move(line));
}

const std::vector<nlohmann::json>& AnalyticsJournal::Lines() {
    return State().lines;
}

void AnalyticsJournal::Clear() {
    JournalState& s = State();
    s.lines.clear();
    s.file.close();
    s.file.clear();
    s.path.clear();
    s.failed = false;
}
