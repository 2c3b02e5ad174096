#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SourceLocation.h"

namespace engine {

enum class LogLevel { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// Plain log lines with a level. Info goes to standard output, warnings and errors to the error stream.
/// Hooks see every message with a short stack text (where it was logged) and its level.
class Log {
  public:
    using Hook = std::function<void(std::string_view message, std::string_view stackTrace, LogLevel level)>;

    static void Info(std::string_view message, SourceLocation where = SourceLocation::current());
    static void Warning(std::string_view message, SourceLocation where = SourceLocation::current());
    static void Error(std::string_view message, SourceLocation where = SourceLocation::current());
    static void Write(LogLevel level, std::string_view message, SourceLocation where);

    static int AddHook(Hook hook);
    static void RemoveHook(int id);
    /// Silences the console (tests); hooks still run.
    static void SetConsole(bool on) { s_console = on; }
    static bool IsDevelopmentBuild() { return s_development; }
    static void SetDevelopmentBuild(bool on) { s_development = on; }

  private:
    static inline bool s_console = true;
#ifdef NDEBUG
    static inline bool s_development = false;
#else
    static inline bool s_development = true;
#endif
};

} // namespace engine
