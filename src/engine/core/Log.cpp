/*
 * Writes each log message to the console, if its level passes the console setting, then hands it
 * to the registered hooks. The level-named calls all funnel into one writer, which shares the hook
 * list and a re-entry flag with hook registration.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace engine {

namespace {
// Built on first call, so hooks can be added even during static initialisation.
std::vector<std::pair<int, Log::Hook>>& Hooks() {
    static std::vector<std::pair<int, Log::Hook>> hooks;
    return hooks;
}
int g_nextHook = 1;
bool g_inHook = false;
} // namespace

void Log::Info(std::string_view m, SourceLocation w) {
    Write(LogLevel::Log, m, w);
}
void Log::Warning(std::string_view m, SourceLocation w) {
    Write(LogLevel::Warning, m, w);
}
void Log::Error(std::string_view m, SourceLocation w) {
    Write(LogLevel::Error, m, w);
}

bool Log::OnConsole(LogLevel level) {
    switch (s_console) {
    case LogConsole::Nothing:
        return false;
    case LogConsole::Problems:
        return level != LogLevel::Log;
    case LogConsole::Every:
        break;
    }
    return true;
}

void Log::Write(LogLevel level, std::string_view message, SourceLocation where) {
    if (OnConsole(level)) {
        std::FILE* out = level == LogLevel::Log ? stdout : stderr;
        std::fwrite(message.data(), 1, message.size(), out);
        std::fputc('\n', out);
        if (out == stderr) std::fflush(stderr);
    }
    // A message logged inside a hook still reaches the console, but no hook.
    if (Hooks().empty() || g_inHook) return;
    // A single frame, the caller's, for example "Load (at a.cpp:12)".
    std::string stack = std::string(where.function_name()) + " (at " + where.file_name() + ":" +
                        std::to_string(where.line()) + ")";
    g_inHook = true; // a hook that logs does not recurse
    for (std::size_t i = 0; i < Hooks().size(); ++i)
        Hooks()[i].second(message, stack, level);
    g_inHook = false;
}

int Log::AddHook(Hook hook) {
    int id = g_nextHook++;
    Hooks().emplace_back(id, std::move(hook));
    return id;
}

void Log::RemoveHook(int id) {
    // An unknown id removes nothing.
    std::erase_if(Hooks(), [id](auto& h) { return h.first == id; });
}

} // namespace engine
