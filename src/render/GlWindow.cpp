/*
 * Opens the game's SDL window with an OpenGL context and switches it between windowed and
 * fullscreen. Open starts SDL, chooses a place, then tries core and ES contexts in turn until one
 * loads; the other methods need the window it leaves behind. m_windowed holds the last windowed
 * place: Track updates it, SetFullscreen returns to it, and Remembered hands it out with the
 * current fullscreen state. Fullscreen goes through the window manager if there is one, otherwise
 * the window itself is stretched over the display.
 */
#include "render/GlWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "engine/core/Log.h"
#include "render/GlApi.h"
#include "render/X11Desktop.h"

namespace render {

// Open can fail at any stage, so each step is undone only if it happened. The context goes before
// its window, and SDL goes last.
GlWindow::~GlWindow() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdl) SDL_Quit();
}

void GlWindow::SetContextAttributes(bool es) {
    // Attributes persist between attempts, so a second try must not inherit the first one's. SDL
    // reads them when it creates the window and the context.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

std::vector<DisplayArea> GlWindow::DisplayAreas() {
    std::vector<DisplayArea> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{};
        // The usable area leaves out taskbars and docks; the full bounds serve when it cannot be
        // had. A display that gives neither is skipped, so positions in the list may differ from
        // SDL's display numbers.
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        if (r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

bool GlWindow::Open(const char* title, const engine::WindowState* remembered, int askedWidth, int askedHeight,
                    bool vsync, std::string& error) {
    // Ctrl+C, SIGTERM and SIGHUP are the program's own (engine::StopSignal), not SDL's quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Set as soon as SDL runs, so that the destructor shuts it down even when a later step fails.
    m_sdl = true;
    // With no display SDL falls back to drivers whose windows nobody can see ("offscreen" even gives
    // them an OpenGL context), and the game would run unseen until killed. Those count only when asked
    // for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // The driver's name may stand anywhere in the variable, so a list such as "x11,dummy" also
    // counts as asking for dummy.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strstr(asked, driver))) {
        error = std::string("no display found; SDL offered only its ") + driver + " driver";
        return false;
    }
    const std::vector<DisplayArea> areas = DisplayAreas();
    const DisplayArea main = areas.empty() ? DisplayArea{0, 0, 1280, 720} : areas.front();
    engine::WindowState place =
        remembered ? WindowFit::Restore(*remembered, areas) : WindowFit::FirstWindow(main);
    const bool sized = askedWidth > 0 && askedHeight > 0;
    // Centred on the first display. The corner may be negative: 1600 wide on a 1280 wide area
    // starts 160 points left of it.
    if (sized) // exactly the size asked for, even where it does not fit (a picture of a screen shape)
        place = engine::WindowState{main.x + (main.widthPoints - askedWidth) / 2,
                                    main.y + (main.heightPoints - askedHeight) / 2, askedWidth, askedHeight,
                                    false};
    const char* force = std::getenv("BATHHOUSE_GLES");
    const bool esFirst = force && std::strcmp(force, "1") == 0;
    // The variable only changes which kind goes first; the other is still tried if that one fails.
    const bool order[2] = {esFirst, !esFirst};
    std::string reasons;
    for (bool es : order) {
        // The attributes are bound to the window, so the other kind of context needs a new one.
        // The failed try has left no context behind.
        if (m_window) SDL_DestroyWindow(m_window);
        SetContextAttributes(es);
        m_window = SDL_CreateWindow(title, place.x, place.y, place.widthPoints, place.heightPoints,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_window) {
            reasons += std::string(es ? " ES: " : " core: ") + SDL_GetError();
            continue;
        }
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) {
            reasons += std::string(es ? " ES: " : " core: ") + SDL_GetError();
            continue;
        }
        // The functions can only be loaded while the context is current.
        SDL_GL_MakeCurrent(m_window, m_context);
        std::string loadError;
        if (!LoadGlFunctions(es, loadError)) {
            reasons += " " + loadError;
            SDL_GL_DeleteContext(m_context);
            // Cleared so that neither the check after the loop nor the destructor takes the
            // deleted context for a live one.
            m_context = nullptr;
            continue;
        }
        break;
    }
    if (!m_context) {
        error = "no OpenGL 3.3 core or OpenGL ES 3.0 context:" + reasons;
        return false;
    }
    // An asked size below the usual minimum lowers that minimum, since SDL would otherwise enlarge
    // the window to it.
    SDL_SetWindowMinimumSize(m_window, sized ? std::min(kMinWidthPoints, askedWidth) : kMinWidthPoints,
                             sized ? std::min(kMinHeightPoints, askedHeight) : kMinHeightPoints);
    Place(place.x, place.y);
    // Stored before going fullscreen, so that leaving it has a place to return to. The flag stays
    // false here because Remembered works it out afresh.
    m_windowed = place;
    m_windowed.fullscreen = false;
    if (place.fullscreen) SetFullscreen(true);
    // True only if vsync was wanted and the driver accepted it.
    m_vsync = vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) SDL_GL_SetSwapInterval(0);
    if (vsync && !m_vsync) engine::Log::Info("vsync is not available here; frames are paced by the clock");
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    m_rendererName = renderer ? renderer : "?";
    engine::Log::Info(std::string("OpenGL: ") + (version ? version : "?") + " on " + m_rendererName);
    return true;
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(m_window);
}

void GlWindow::Place(int x, int y) {
    int atX = 0, atY = 0;
    SDL_PumpEvents(); // the window manager's frame and placement, as far as they have come
    SDL_GetWindowPosition(m_window, &atX, &atY);
    // A window already in place is not moved again.
    if (atX != x || atY != y) SDL_SetWindowPosition(m_window, x, y);
}

void GlWindow::SetFullscreen(bool on) {
    if (on == Fullscreen()) return;
    // Makes Track skip its next calls, so sizes reported during the switch do not overwrite the
    // windowed place.
    m_settle = kSettleFrames;
    // A window manager may have come or gone since the window opened; leaving goes the way entering went.
    if (on) m_windowManager = X11Desktop::HasWindowManager(m_window);
    if (m_windowManager) {
        SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!on) { // back where it was, whatever the manager remembered
            SDL_SetWindowSize(m_window, m_windowed.widthPoints, m_windowed.heightPoints);
            Place(m_windowed.x, m_windowed.y);
        }
        return;
    }
    m_covering = on;
    if (on) {
        SDL_Rect display{};
        // The display index is negative on failure, and the first display then stands in. If the
        // bounds cannot be read either, the window stays as it was.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &display) != 0) {
            m_covering = false;
            return;
        }
        SDL_SetWindowBordered(m_window, SDL_FALSE);
        SDL_SetWindowPosition(m_window, display.x, display.y);
        SDL_SetWindowSize(m_window, display.w, display.h);
    } else {
        SDL_SetWindowBordered(m_window, SDL_TRUE);
        SDL_SetWindowSize(m_window, m_windowed.widthPoints, m_windowed.heightPoints);
        SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
    }
}

void GlWindow::Track() {
    if (m_settle > 0) {
        --m_settle;
        return;
    }
    const Uint32 flags = SDL_GetWindowFlags(m_window);
    // A fullscreen, minimised or hidden window says nothing useful about the windowed place, so
    // the last good one is kept.
    if (Fullscreen() || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) return;
    SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
    SDL_GetWindowSize(m_window, &m_windowed.widthPoints, &m_windowed.heightPoints);
}

engine::WindowState GlWindow::Remembered() const {
    engine::WindowState state = m_windowed;
    state.fullscreen = Fullscreen();
    return state;
}

void GlWindow::DrawableSize(int& width, int& height) const {
    // These are pixels, while WindowSize gives points; on a high-DPI display the two can differ.
    SDL_GL_GetDrawableSize(m_window, &width, &height);
}

void GlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(m_window, &width, &height);
}

void GlWindow::WindowPlace(int& x, int& y, int& width, int& height) const {
    SDL_GetWindowPosition(m_window, &x, &y);
    SDL_GetWindowSize(m_window, &width, &height);
}

bool GlWindow::Fullscreen() const {
    // SDL's flags do not show a window stretched by hand, so m_covering is asked as well.
    return m_covering || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

} // namespace render
