#pragma once

namespace engine {

/// Where in the source a call was written: its file, line and function, taken where the call is by
/// the default arguments of `current()` (the same use as std::source_location, which needs a compiler
/// built-in that not every compiler the game builds with has; these built-ins they all have).
class SourceLocation {
  public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            const char* function = __builtin_FUNCTION(),
                                            unsigned line = __builtin_LINE()) noexcept {
        SourceLocation where;
        where.m_file = file;
        where.m_function = function;
        where.m_line = line;
        return where;
    }

    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr const char* function_name() const noexcept { return m_function; }
    constexpr unsigned line() const noexcept { return m_line; }

  private:
    const char* m_file = "";
    const char* m_function = "";
    unsigned m_line = 0;
};

} // namespace engine
