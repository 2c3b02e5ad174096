/*
 * Hands an address to a spawned xdg-open or to SDL, and reports later failures without blocking.
 * Open stores the child's process id in m_child, and Poll asks about it until it has ended. A
 * positive m_child means a child is being watched, so resetting it to -1 makes each failure show
 * once.
 */
#include "render/AddressOpener.h"

#include <SDL.h>

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define BATHHOUSE_XDG_OPEN 1
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace render {

AddressOpener::~AddressOpener() {
#ifdef BATHHOUSE_XDG_OPEN
    if (m_child > 0) waitpid(m_child, nullptr, WNOHANG);
#endif
}

bool AddressOpener::Open(const std::string& url, std::string& why) {
#ifdef BATHHOUSE_XDG_OPEN
    if (m_child > 0) {
        waitpid(m_child, nullptr, WNOHANG); // the last one is no longer watched
        m_child = -1;
    }
    m_url = url;
    char program[] = "xdg-open";
    // The argument array takes pointers to writable char, so the constant url is copied first.
    std::string address = url;
    char* argv[] = {program, address.data(), nullptr};
    pid_t child = -1;
    // posix_spawnp returns the error number itself, so strerror gets that value and not errno.
    if (const int failed = posix_spawnp(&child, program, nullptr, nullptr, argv, environ); failed != 0) {
        why = std::string("xdg-open cannot be started: ") + std::strerror(failed);
        return false;
    }
    m_child = child;
    return true;
#else
    m_url = url;
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    why = SDL_GetError();
    return false;
#endif
}

bool AddressOpener::Poll(std::string& url, std::string& why) {
#ifdef BATHHOUSE_XDG_OPEN
    if (m_child <= 0) return false;
    int status = 0;
    const pid_t ended = waitpid(m_child, &status, WNOHANG);
    if (ended == 0) return false; // still at it
    m_child = -1;
    if (ended == -1) return false; // not ours to watch any more
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return false;
    url = m_url;
    // Without WUNTRACED, waitpid reports ended children only, so one that did not exit was killed
    // by a signal.
    why = WIFEXITED(status) ? "xdg-open ended with status " + std::to_string(WEXITSTATUS(status))
                            : "xdg-open was stopped by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) why = "xdg-open could not be run";
    return true;
#else
    (void)url;
    (void)why;
    return false;
#endif
}

} // namespace render
