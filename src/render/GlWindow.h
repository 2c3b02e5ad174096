#pragma once

#include <string>

struct SDL_Window;

namespace render {

/// The SDL window and its OpenGL context: OpenGL 3.3 core, or OpenGL ES 3.0 when core is not to be
/// had (or first, when the environment sets BATHHOUSE_GLES=1). Resizable and HiDPI aware.
class GlWindow {
  public:
    GlWindow() = default;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow();

    /// Starts SDL's video and controller parts and opens the window. False with the reason, also when
    /// SDL found no display and fell back to a driver that shows nothing (offscreen, dummy) that
    /// SDL_VIDEODRIVER did not ask for.
    bool Open(const char* title, int width, int height, bool vsync, std::string& error);
    void Swap();
    void ToggleFullscreen();
    /// Size in pixels (what is drawn) and in points (what pointer events use).
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    /// Where the window stands on the desktop and its size, in points.
    void WindowPlace(int& x, int& y, int& width, int& height) const;
    bool Fullscreen() const;
    SDL_Window* Handle() const { return m_window; }
    void* Context() const { return m_context; }
    const char* RendererName() const { return m_rendererName.c_str(); }
    /// Swaps wait for the display's refresh.
    bool VsyncOn() const { return m_vsync; }

  private:
    static void SetContextAttributes(bool es);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_sdl = false;
    bool m_vsync = false;
    std::string m_rendererName;
};

} // namespace render
