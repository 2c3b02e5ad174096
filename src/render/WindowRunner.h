#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "render/ScreenLayout.h"
#include "render/WindowSettings.h"

class GameSession;
namespace engine {
class InputSource;
}
class ReplayPlayer;

/// Runs a game in a window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 when core
/// is not to be had, or when BATHHOUSE_GLES=1), the frame loop with the real frame time, the drawing
/// of the scene and its interface every frame, and the player's devices fed into the scene.
///
/// The window opens where the player left it (its settings file, written when it changes and at the
/// end), else at a size that fits the screen; every frame draws at the drawable size it has then.
/// Keys: WASD and the arrows walk; Escape opens or closes the options popup; F11 or
/// Alt+Enter switch fullscreen; F3 shows the developer overlay (navmesh, frame timings).
/// Losing the focus or minimising pauses the game as P does (the badge says "Paused", the pace is
/// recorded) and sends the session's pause hook (which saves); the game stays paused when the window
/// comes back, until P, a speed key, Escape or a click or tap in the window (which does nothing else)
/// resumes it, with the session's resume. A click on a game paused by P resumes it the same way. A
/// run of a counted number of frames (WindowSettings::frames: pictures, tests) does not pause for the
/// focus, so that it plays the same frames whatever the desktop does.
/// closing the window, Ctrl+C, SIGTERM or SIGHUP (engine::StopSignal) send the quit hook, which saves.
/// With SetStickLog on, the log gets "Joystick direction X Y" when the stick turns.
/// The devices reach the game only as input records (InputRouter); a replay plays its file instead,
/// with its recorded frame times and pauses, and takes from the player only Escape or closing the
/// window, which stop it.
class WindowRunner {
  public:
    WindowRunner(GameSession& session, const render::WindowSettings& settings);
    /// From any set of program flags that carries the window's fields (the program's Options).
    template <class Flags>
    requires requires(const Flags& f) {
        f.vsync;
        f.screenshotFile;
        f.frames;
        f.seconds;
        f.windowWidth;
        f.windowHeight;
    }
    WindowRunner(GameSession& session, const Flags& flags)
        : WindowRunner(session,
                       render::WindowSettings{flags.vsync, flags.screenshotFile, flags.frames, flags.seconds,
                                              RememberedWindowFile(flags.screenshotFile, flags.windowWidth),
                                              flags.windowWidth, flags.windowHeight}) {}
    /// The settings file the window is remembered in (in the settings folder of the environment); none
    /// for a run that takes a `screenshot`, whose picture shows the window a new player sees, nor for
    /// one that asks for its own size (`askedWidth` > 0, --window).
    static std::string RememberedWindowFile(const std::string& screenshot, int askedWidth = 0);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    /// Called when the player presses Escape instead of the default, the game's back action (its
    /// options popup opens, or the popups close).
    void SetEscapeHandler(std::function<void()> handler);
    /// Demo mode: `bot` walks the player (not owned); the devices still give Escape, taps and the
    /// other keys, and a person holding the stick walks instead while they hold it (DemoInput).
    void SetAutoplay(engine::InputSource* bot);
    /// Logs the stick's direction as it turns (InputRouter; the program's --verbose). Off by default:
    /// the developer overlay (F3) shows it.
    void SetStickLog(bool on);
    /// Plays a replay instead of the player's devices; the run ends after its last frame.
    void SetReplay(ReplayPlayer& replay);
    /// Opens the window and runs until it is closed, a stop signal comes or a limit is reached. Returns
    /// the exit code: 0 on a normal close, 1 when the window, OpenGL or the screenshot failed (with one
    /// line on the error stream). Without a display that a person can see (SDL's offscreen or dummy
    /// drivers, unless SDL_VIDEODRIVER names them) no window opens.
    int Run();
    /// Game frames run by Run.
    std::uint64_t Frames() const { return m_frames; }
    /// The last Run ended because the player confirmed "New game" in the options popup (never in a
    /// replay). The window stays open: give it the new game's session and Run again.
    bool NewGameRequested() const;
    /// Where the last drawn frame put the window, its labels and its interface (for the report; during
    /// a Run, for the after-frame hook, the frame just drawn).
    const render::ScreenLayout& LastScreen() const;
    /// The session the next Run plays (the new game), in the window that is still open.
    void SetSession(GameSession& session);
    /// Tests: called after each frame is drawn, before it is shown (render::CaptureFrame reads it
    /// here), with the count of frames drawn so far; events pushed here with SDL_PushEvent reach the
    /// next frame.
    void SetAfterFrame(std::function<void(std::uint64_t drawnFrames)> hook);
    /// What the speed badge showed in the last drawn frame: "Paused", "×2", "×4", "×8"; empty at ×1.
    std::string BadgeText() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::uint64_t m_frames = 0;
    render::ScreenLayout m_screen;
    std::string m_badgeText;
};
