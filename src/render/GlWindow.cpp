#include "render/GlWindow.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "engine/core/Log.h"
#include "render/GlApi.h"

namespace render {

GlWindow::~GlWindow() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdl) SDL_Quit();
}

void GlWindow::SetContextAttributes(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

bool GlWindow::Open(const char* title, int width, int height, bool vsync, std::string& error) {
    // Ctrl+C, SIGTERM and SIGHUP are the program's own (engine::StopSignal), not SDL's quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    m_sdl = true;
    // With no display SDL falls back to drivers whose windows nobody can see ("offscreen" even gives
    // them an OpenGL context), and the game would run unseen until killed. Those count only when asked
    // for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strstr(asked, driver))) {
        error = std::string("no display found; SDL offered only its ") + driver + " driver";
        return false;
    }
    const char* force = std::getenv("BATHHOUSE_GLES");
    const bool esFirst = force && std::strcmp(force, "1") == 0;
    const bool order[2] = {esFirst, !esFirst};
    std::string reasons;
    for (bool es : order) {
        if (m_window) SDL_DestroyWindow(m_window);
        SetContextAttributes(es);
        m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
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
        SDL_GL_MakeCurrent(m_window, m_context);
        std::string loadError;
        if (!LoadGlFunctions(es, loadError)) {
            reasons += " " + loadError;
            SDL_GL_DeleteContext(m_context);
            m_context = nullptr;
            continue;
        }
        break;
    }
    if (!m_context) {
        error = "no OpenGL 3.3 core or OpenGL ES 3.0 context:" + reasons;
        return false;
    }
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

void GlWindow::ToggleFullscreen() {
    SDL_SetWindowFullscreen(m_window, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GlWindow::DrawableSize(int& width, int& height) const {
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
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

} // namespace render
