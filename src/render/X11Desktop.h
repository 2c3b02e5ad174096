#pragma once

struct SDL_Window;

namespace render {

/// What SDL does not say about an X11 desktop. On other video drivers (Wayland, a browser) every
/// answer is the one that lets SDL do its usual work.
class X11Desktop {
  public:
    /// Whether a window manager runs on the window's X display (one that announces itself, as the
    /// usual ones do). Without one, SDL's fullscreen changes nothing on the screen while SDL takes the
    /// window for fullscreen, so the window makes itself cover the display instead. True on any
    /// display that is not X11.
    static bool HasWindowManager(SDL_Window* window);
};

} // namespace render
