#pragma once

#include <string>
#include <vector>

#include "engine/save/WindowStateFile.h"
#include "render/WindowFit.h"

struct SDL_Window;

namespace render {

/// The SDL window and its OpenGL context: OpenGL 3.3 core, or OpenGL ES 3.0 when core is not to be
/// had (or first, when the environment sets BATHHOUSE_GLES=1). Resizable and HiDPI aware.
///
/// It opens at a size that fits the display (WindowFit), or where the player left it. Fullscreen
/// covers the window's display: through the window manager, or, on an X11 desktop without one (where
/// SDL's fullscreen changes nothing on the screen), by making the window itself cover the display.
class GlWindow {
  public:
    GlWindow() = default;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow();

    /// Starts SDL's video and controller parts and opens the window: where `remembered` says, moved
    /// onto the displays there are (WindowFit::Restore), or, without it, at the first size for the
    /// main display (WindowFit::FirstWindow). False with the reason, also when SDL found no display and
    /// fell back to a driver that shows nothing (offscreen, dummy) that SDL_VIDEODRIVER did not ask for.
    bool Open(const char* title, const engine::WindowState* remembered, int askedWidth, int askedHeight,
              bool vsync, std::string& error);
    void Swap();
    void ToggleFullscreen() { SetFullscreen(!Fullscreen()); }
    void SetFullscreen(bool on);
    /// Follows where the window is, for Remembered(); call once a frame, after its events.
    void Track();
    /// The window as it should open next time: its place and size out of fullscreen (the last seen),
    /// and whether it is fullscreen.
    engine::WindowState Remembered() const;
    /// The usable areas of the displays there are now, the main one first.
    static std::vector<DisplayArea> DisplayAreas();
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
    /// Puts the window's inside at the place asked for, where a window manager placed its frame there.
    void Place(int x, int y);

    /// Frames after a change of fullscreen during which Track() leaves the remembered place alone
    /// (the window manager's answer to the change can come a few frames late).
    static constexpr int kSettleFrames = 30;
    /// The smallest window the player can make, in points.
    static constexpr int kMinWidthPoints = 320;
    static constexpr int kMinHeightPoints = 240;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_sdl = false;
    bool m_vsync = false;
    bool m_windowManager = true;    // fullscreen through SDL; else the window covers the display itself
    bool m_covering = false;        // the window covers its display itself (fullscreen without a manager)
    int m_settle = 0;               // frames Track() still waits after a change of fullscreen
    engine::WindowState m_windowed; // the last place and size out of fullscreen
    std::string m_rendererName;
};

} // namespace render
