#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SourceLocation.h"

namespace engine {

enum class LogLevel { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// Which log lines reach the console. Hooks see every line whatever it says.
enum class LogConsole {
    Nothing,  ///< a silent console (tests that expect errors)
    Problems, ///< warnings and errors, on the error stream (the program's default)
    Every,    ///< also the info lines, on standard output (the program's --verbose)
};

/// Plain log lines with a level. The console shows them as SetConsole says: info on standard output,
/// warnings and errors on the error stream. Hooks see every message with a short stack text (where it
/// was logged) and its level; a log file is one such hook.
class Log {
  public:
    using Hook = std::function<void(std::string_view message, std::string_view stackTrace, LogLevel level)>;

    static void Info(std::string_view message, SourceLocation where = SourceLocation::current());
    static void Warning(std::string_view message, SourceLocation where = SourceLocation::current());
    static void Error(std::string_view message, SourceLocation where = SourceLocation::current());
    static void Write(LogLevel level, std::string_view message, SourceLocation where);

    static int AddHook(Hook hook);
    static void RemoveHook(int id);
    /// What the console shows from now on (Problems until set).
    static void SetConsole(LogConsole shows) { s_console = shows; }
    /// Tests: false silences the console, true brings back the default (warnings and errors).
    static void SetConsole(bool on) { s_console = on ? LogConsole::Problems : LogConsole::Nothing; }
    static LogConsole Console() { return s_console; }
    /// Whether the console shows a line of `level`.
    static bool OnConsole(LogLevel level);
    static bool IsDevelopmentBuild() { return s_development; }
    static void SetDevelopmentBuild(bool on) { s_development = on; }

  private:
    static inline LogConsole s_console = LogConsole::Problems;
#ifdef NDEBUG
    static inline bool s_development = false;
#else
    static inline bool s_development = true;
#endif
};

} // namespace engine
