#include "render/X11Desktop.h"

#include <cstring>

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BATHHOUSE_HAS_X11)
#include <X11/Xatom.h>
#endif

namespace render {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BATHHOUSE_HAS_X11)
namespace {

/// Takes the X errors of the questions below quietly: the question's own call then fails.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace
#endif

bool X11Desktop::HasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BATHHOUSE_HAS_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // A window manager that follows the desktop conventions names a window of its own on the root
    // window, and names that window again on itself (so a stale name left by one that quit is not
    // taken for it).
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    auto named = [&](Window on, Window& found) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool ok = XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                           &after, &data) == Success &&
                        type == XA_WINDOW && format == 32 && count == 1 && data;
        if (ok) std::memcpy(&found, data, sizeof found);
        if (data) XFree(data);
        return ok;
    };
    // A stale name may point at a window that is gone: asking it raises an X error, taken quietly
    // here (the answer is then "none") instead of by the handler in place, which may end the program.
    XSync(display, False);
    auto* before = XSetErrorHandler(IgnoreError);
    Window manager = 0, itself = 0;
    const bool found =
        named(DefaultRootWindow(display), manager) && named(manager, itself) && itself == manager;
    XSync(display, False);
    XSetErrorHandler(before);
    return found;
#else
    (void)window;
    return true;
#endif
}

} // namespace render
