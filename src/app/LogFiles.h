#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

/// The log of the last runs: every line the game logs, in a file of its own for each run, in the log
/// folder ($XDG_STATE_HOME/bathhouse, else ~/.local/state/bathhouse: Options::logDir).
///
/// A run's file is named by its start time in UTC and a number counting the runs started within that
/// second, "20270104-075751-00.log", so that the names sort as the runs started. Opening makes the folder
/// when missing, creates the new file (never taking one that is there), then removes the oldest run
/// files beyond the last kKeptRuns, this run's among them; any other file in the folder is left alone.
/// Each line is flushed as it is written, so a run that crashes leaves its log whole. A file that
/// cannot be written any more (a full disk) is said once on the console, and the game plays on.
///
/// Main owns the one LogFiles of a run; while attached it is a hook of engine::Log.
class LogFiles {
  public:
    enum class Status {
        Ok,     ///< this run's file is open
        Failed, ///< the folder or the file could not be made (`error` says which and why)
    };
    /// Run files kept in the folder, this run's included.
    static constexpr std::size_t kKeptRuns = 5;
    /// The most runs one second can have a file of its own.
    static constexpr int kRunsPerSecond = 100;

    LogFiles() = default;
    LogFiles(const LogFiles&) = delete;
    LogFiles& operator=(const LogFiles&) = delete;
    ~LogFiles();

    /// Makes `folder` (and its parents) when missing and creates this run's file there, named by
    /// `start`; then removes the oldest run files beyond kKeptRuns. On Failed, `error` is one line
    /// naming the folder or file and the reason, and nothing is written.
    Status Open(const std::string& folder, std::chrono::system_clock::time_point start, std::string& error);
    /// From now on every line of engine::Log goes to the file too, until Detach or the end.
    void Attach();
    void Detach();
    /// Appends one line: the time of day in UTC, the level and the message.
    void Write(engine::LogLevel level, std::string_view message);
    /// This run's file; empty until Open succeeds.
    const std::string& Path() const { return m_path; }

    /// The names of the run files in `folder`, oldest first (none when it cannot be read).
    static std::vector<std::string> RunFiles(const std::string& folder);

  private:
    void Close();

    std::FILE* m_file = nullptr;
    std::string m_path;
    int m_hook = 0;
    bool m_failed = false; // a write failed (said once)
};
