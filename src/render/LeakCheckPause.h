#pragma once

// The window system's libraries (D-Bus, the X client, the OpenGL driver) keep memory for the life of the
// process and free none of it at exit. In the sanitizer build the leak check would report those
// blocks on every run, so what is allocated while the window opens and closes, and while a frame is
// drawn and shown, is left out of it. Everything the game's own frames allocate is still checked.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define BATHHOUSE_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define BATHHOUSE_LSAN 1
#endif
#endif

namespace render {

/// While alive, the leak checker ignores new allocations (no-op outside the sanitizer build).
class LeakCheckPause {
  public:
#ifdef BATHHOUSE_LSAN
    LeakCheckPause() {
        __lsan_disable();
    }
    ~LeakCheckPause() {
        __lsan_enable();
    }
#else
    LeakCheckPause() {}
    ~LeakCheckPause() {}
#endif
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

} // namespace render
