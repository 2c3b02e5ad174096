/*
 * Keeps one log file per run in a folder: Open makes a fresh file named by the UTC start time, and
 * once Attach has hooked the engine's log, each message it passes on becomes a timed line through
 * Write. The file names carry the order of the runs, so picking the next number and removing old
 * runs both rest on sorting and parsing names that RunFiles has checked. A failed write stops
 * logging to that file, while a later Open starts afresh.
 */
#include "app/LogFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

/// "YYYYMMDD-HHMMSS-NN.log": the length, and where the digits stand.
constexpr std::string_view kShape = "00000000-000000-00.log";
constexpr std::size_t kStampLength = 15; // "YYYYMMDD-HHMMSS"

// A '0' in kShape accepts any digit and other characters must match exactly, so
// "20240131-093005-07.log" passes. Open relies on this when it parses the two digits without a
// check.
bool IsRunFile(std::string_view name) {
    if (name.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (kShape[i] == '0' ? !digit : name[i] != kShape[i]) return false;
    }
    return true;
}

// UTC keeps the names in order when the local time zone or daylight saving changes.
std::string Stamp(std::chrono::system_clock::time_point start) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(start);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

const char* LevelName(engine::LogLevel level) {
    switch (level) {
    case engine::LogLevel::Error:
        return "error";
    case engine::LogLevel::Assert:
        return "assert";
    case engine::LogLevel::Warning:
        return "warning";
    case engine::LogLevel::Log:
        return "info";
    case engine::LogLevel::Exception:
        return "exception";
    }
    return "?";
}

} // namespace

LogFiles::~LogFiles() {
    Detach();
    Close();
}

// The fields have fixed widths, largest unit first, so sorting by text puts the oldest run first.
// A folder that cannot be read ends the loop and gives the names found so far.
std::vector<std::string> LogFiles::RunFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (IsRunFile(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

LogFiles::Status LogFiles::Open(const std::string& folder, std::chrono::system_clock::time_point start,
                                std::string& error) {
    Close();
    if (folder.empty()) {
        error = "no log folder (neither XDG_STATE_HOME nor HOME is set)";
        return Status::Failed;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        error = "cannot make the log folder '" + folder + "' (" +
                (ec ? ec.message() : std::string("it is not a folder")) + ")";
        return Status::Failed;
    }
    // After the last run of the same second, so that the names keep the order of the starts even once
    // the first of them have been removed.
    const std::string stamp = Stamp(start);
    // With -03 and -05 left for this second, the number becomes 6, not the free 4.
    int number = 0;
    for (const std::string& name : RunFiles(folder))
        if (name.compare(0, kStampLength, stamp) == 0)
            number = std::max(number, std::stoi(name.substr(kStampLength + 1, 2)) + 1);
    std::string name;
    int fd = -1;
    for (; number < kRunsPerSecond && fd < 0; ++number) {
        // Exactly fits "-07.log" and its terminator, so the number must stay at two digits.
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "-%02d.log", number);
        name = stamp + suffix;
        // O_EXCL refuses an existing name, so two processes starting in the same second cannot
        // share a file; the loser tries the next number.
        fd = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int why = errno;
        error = why == EEXIST
                    ? "cannot write in the log folder '" + folder + "' (more than " +
                          std::to_string(kRunsPerSecond) + " runs started within one second)"
                    : "cannot write in the log folder '" + folder + "' (" + std::strerror(why) + ")";
        return Status::Failed;
    }
    m_file = ::fdopen(fd, "w");
    if (!m_file) {
        // Read before close, which may change errno.
        const int why = errno;
        ::close(fd);
        error = "cannot write in the log folder '" + folder + "' (" + std::strerror(why) + ")";
        return Status::Failed;
    }
    m_path = folder + "/" + name;
    m_failed = false;

    // The newest others beside this run's, which stays even when a clock set back makes it sort first.
    std::vector<std::string> others = RunFiles(folder);
    std::erase(others, name);
    // Were kKeptRuns 10, twelve others would lose their three oldest, leaving nine and this run's.
    // A file that cannot be removed does not fail Open.
    for (std::size_t i = 0; i + (kKeptRuns - 1) < others.size(); ++i)
        std::filesystem::remove(std::filesystem::path(folder) / others[i], ec);
    return Status::Ok;
}

void LogFiles::Attach() {
    if (m_hook) return;
    // The hook holds this object's address, so it must be removed before the object goes; the
    // destructor does so before closing the file.
    m_hook = engine::Log::AddHook([this](std::string_view message, std::string_view, engine::LogLevel level) {
        Write(level, message);
    });
}

void LogFiles::Detach() {
    if (m_hook) engine::Log::RemoveHook(m_hook);
    m_hook = 0;
}

void LogFiles::Write(engine::LogLevel level, std::string_view message) {
    if (!m_file || m_failed) return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char hms[16];
    std::strftime(hms, sizeof hms, "%H:%M:%S", &utc);
    const int written = std::fprintf(m_file, "%s.%03d %s: %.*s\n", hms, static_cast<int>(millis % 1000),
                                     LevelName(level), static_cast<int>(message.size()), message.data());
    // Flushing each line hands it to the system at once, so a crash of the program does not lose
    // it.
    if (written < 0 || std::fflush(m_file) != 0) {
        const int why = errno;
        // Set before the warning, which comes back here through the hook and would otherwise try
        // the failed file again.
        m_failed = true; // said once; the game plays on
        engine::Log::Warning("bathhouse: log: cannot write '" + m_path + "' (" + std::strerror(why) +
                             "); the rest of this run is not logged there");
    }
}

void LogFiles::Close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_path.clear();
}
