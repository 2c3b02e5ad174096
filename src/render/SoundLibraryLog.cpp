#include "render/SoundLibraryLog.h"

#include <cstdarg>
#include <cstdio>

#include <unistd.h>

#include "engine/core/Log.h"

#ifdef BATHHOUSE_HAS_ALSA
#include <alsa/asoundlib.h>
#endif

namespace render {

#ifdef BATHHOUSE_HAS_ALSA
namespace {

/// ALSA's error handler: the line it would have printed, as a log line. Only on the game's main thread
/// (on Linux its thread id is the process id): the log is not for other threads, and the complaints of
/// SDL's sound thread (an underrun while playing) are left out.
void ToLog(const char* file, int line, const char* function, int err, const char* format, ...) {
    if (::gettid() != ::getpid()) return;
    char what[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(what, sizeof what, format, args);
    va_end(args);
    char text[768];
    std::snprintf(text, sizeof text, "ALSA lib %s:%d:(%s) %s%s%s", file ? file : "?", line,
                  function ? function : "?", what, err ? ": " : "", err ? snd_strerror(err) : "");
    engine::Log::Info(text);
}

} // namespace
#endif

void SoundLibraryLog::Install() {
#ifdef BATHHOUSE_HAS_ALSA
    snd_lib_error_set_handler(&ToLog);
#endif
}

} // namespace render
