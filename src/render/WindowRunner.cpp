/*
 * Runs a game session in an SDL window. The setters store their choices in Impl; Run opens the
 * window, builds the renderer, attaches an input source and loops. Each full pass drains events,
 * advances the game from live input or one replay step, draws and swaps. Run destroys Impl when it
 * ends, so the setters must come before it and it can be called only once.
 */
#include "render/WindowRunner.h"

#include <algorithm>
#include <optional>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/StopSignal.h"
#include "engine/core/Time.h"
#include "game/bot/DemoInput.h"
#include "game/core/GameSession.h"
#include "game/core/InvariantChecker.h"
#include "game/core/ReplayPlayer.h"
#include "game/ui/RenderView.h"
#include "render/FrameCapture.h"
#include "render/FrameRenderer.h"
#include "render/GlWindow.h"
#include "render/InputRouter.h"
#include "render/LeakCheckPause.h"

namespace {

constexpr double kCountedFrameSeconds = 1.0 / 60.0;

} // namespace

struct WindowRunner::Impl {
    GameSession& session;
    render::WindowSettings settings;
    std::function<void()> onEscape;
    ReplayPlayer* replay = nullptr;
    engine::InputSource* bot = nullptr;

    render::GlWindow window;
    std::unique_ptr<render::FrameRenderer> renderer; // released before the window's context
    render::InputRouter input;
    render::FrameStats stats;

    bool running = true;
    bool paused = false;
    // Kept apart from `minimised` because either one alone must hold the pause; `paused` is lifted
    // only when both are clear.
    bool focusLost = false;
    bool minimised = false;
    int exitCode = 0;
    std::uint64_t gameFrames = 0;

    Impl(GameSession& s, const render::WindowSettings& w) : session(s), settings(w), input(s.Input()) {}
    // A counted run steps by a fixed time and ignores idling and frame pacing.
    bool Counted() const { return settings.frames > 0; }
    void SetPaused(bool on);
    void HandleEvent(const SDL_Event& e);
    void HandleKey(const SDL_KeyboardEvent& key);
    int Run();
};

WindowRunner::WindowRunner(GameSession& session, const render::WindowSettings& settings)
    : m_impl(std::make_unique<Impl>(session, settings)) {}

WindowRunner::~WindowRunner() = default;

void WindowRunner::SetEscapeHandler(std::function<void()> handler) {
    m_impl->onEscape = std::move(handler);
}

void WindowRunner::SetAutoplay(engine::InputSource* bot) {
    m_impl->bot = bot;
}

void WindowRunner::SetReplay(ReplayPlayer& replay) {
    m_impl->replay = &replay;
}

int WindowRunner::Run() {
    int code = m_impl->Run();
    // Copied out now, since the counter goes away with Impl below.
    m_frames = m_impl->gameFrames;
    // The window closes here: the platform's libraries free what they free.
    render::LeakCheckPause platformEnd;
    m_impl.reset();
    return code;
}

void WindowRunner::Impl::SetPaused(bool on) {
    // A replay pauses where the recorded run paused, not when this window loses the focus.
    if (replay) return;
    // Passes on changes only: losing the focus and then being minimised pauses the session once.
    if (on == paused) return;
    paused = on;
    session.Pause(on);
}

void WindowRunner::Impl::HandleKey(const SDL_KeyboardEvent& key) {
    // A held key sends repeats, which would flip fullscreen or the overlay back and forth.
    if (key.repeat) return;
    const SDL_Keycode k = key.keysym.sym;
    if (k == SDLK_F11 || (k == SDLK_RETURN && (key.keysym.mod & KMOD_ALT))) {
        window.ToggleFullscreen();
    } else if (k == SDLK_F3) {
        renderer->Overlay().Toggle();
    } else if (k == SDLK_ESCAPE) {
        if (onEscape)
            onEscape();
        else if (replay)
            running = false; // a replay takes no input but this
        else
            input.Back();
    }
}

void WindowRunner::Impl::HandleEvent(const SDL_Event& e) {
    // The overlay has first call on every event; what it takes reaches neither the window handling
    // nor the game. The renderer must exist by now.
    if (renderer->Overlay().HandleEvent(e)) return;
    switch (e.type) {
    case SDL_QUIT:
        running = false;
        break;
    case SDL_KEYDOWN:
        HandleKey(e.key);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost = true;
            input.ReleaseAll();
            SetPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost = false;
            // A window that gains the focus while still minimised stays paused until it is
            // restored.
            if (!minimised) SetPaused(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised = true;
            SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised = false;
            if (!focusLost) SetPaused(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            running = false;
            break;
        default:
            break;
        }
        break;
    default:
        if (!replay) input.HandleEvent(e);
        break;
    }
}

int WindowRunner::Impl::Run() {
    std::string error;
    engine::StopSignal::Install();
    // Optional so that it can end before the loop starts; the early returns end it through its
    // destructor.
    std::optional<render::LeakCheckPause> platformStart(std::in_place);
    if (!window.Open("bathhouse", settings.width, settings.height, settings.vsync, error)) {
        engine::Log::Error("bathhouse: cannot open a window (" + error + "); run with --headless");
        return 1;
    }
    renderer = std::make_unique<render::FrameRenderer>();
    if (!renderer->Init(window.Handle(), window.Context(), error)) {
        engine::Log::Error("bathhouse: cannot draw in the window (" + error + ")");
        renderer.reset();
        return 1;
    }
    platformStart.reset();
    stats.glRenderer = window.RendererName();
    // What the game asks of the platform: a screen that stays awake, its frame rate, and a browser
    // for the privacy policy (the address is a checked http(s) setting).
    if (RenderView::ScreenNeverSleeps()) SDL_DisableScreenSaver();
    // A target of zero or less counts as 1, which avoids dividing by zero; 60 gives about 16.7 ms
    // a frame.
    const double pacedFrameSeconds = 1.0 / std::max(1, RenderView::TargetFrameRate());
    RenderView::SetAddressOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0)
            engine::Log::Warning(std::string("window: cannot open a browser: ") + SDL_GetError());
    });
    engine::Scene& scene = session.GetScene();
    // Lives on this stack frame and wraps `input`, so the session must let go of it before Run
    // returns.
    std::optional<DemoInput> demo;
    if (bot) demo.emplace(input, *bot);
    if (!replay) session.SetInputSource(demo ? static_cast<engine::InputSource*>(&*demo) : &input);

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    std::uint64_t frames = 0;
    double averageMs = 0;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            HandleEvent(e);
        if (engine::StopSignal::Requested()) running = false; // quits like closing the window
        if (!running) break;
        // A counted run is never idle, so it reaches its frame limit even without the focus.
        const bool idle = paused && !Counted();
        if (idle && minimised) {
            // Sleeps until an event comes or 100 ms pass; the null argument leaves the event
            // queued for the poll above. Resetting `last` keeps the wait out of the next frame's
            // time.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        const double realDt = static_cast<double>(now - last) / static_cast<double>(frequency);
        const double realTime = static_cast<double>(now - start) / static_cast<double>(frequency);
        last = now;
        // Moving average that takes 5% of each new frame. It starts at 0, so steady 20 ms frames
        // show 1, then 1.95, and climb towards 20.
        averageMs += (realDt * 1000.0 - averageMs) * 0.05;
        stats.frameMs = realDt * 1000.0;
        stats.averageMs = averageMs;

        int w = 1, h = 1, ww = 1, wh = 1;
        window.DrawableSize(w, h);
        window.WindowSize(ww, wh);
        input.SetScreen(ww, wh, w, h);
        renderer->SetScreenSize(scene, w, h);
        if (replay) {
            // The recorded frame times, not the clock's.
            input.LogDirection(realTime);
            // The step after the recording's end leaves the loop at once, without drawing another
            // frame.
            if (!replay->Step()) break;
            ++gameFrames;
        } else {
            // Devices are updated even when idle; only the game's step is skipped.
            input.Update(realTime);
            if (!idle) {
                // The clamp keeps a long stall from reaching the game as one huge step.
                double dt = Counted() ? kCountedFrameSeconds
                                      : std::clamp(realDt, 0.0, double{engine::Time::kMaxFrameStep});
                session.RunFrame(static_cast<float>(dt), realTime);
                ++gameFrames;
            }
        }
        {
            render::LeakCheckPause driverWork; // the driver compiles and caches as it draws
            renderer->Draw(scene, input.CurrentStick(), engine::Time::GameTime(), stats);
        }
        // Counts drawn frames, idle ones included, unlike gameFrames.
        ++frames;

        // Captured before the swap, which leaves the back buffer's contents undefined. Clearing
        // `running` does not cut this pass short, so the last frame is still shown.
        if (Counted() && frames >= settings.frames) {
            if (!settings.screenshotFile.empty()) {
                if (render::CaptureFrame(settings.screenshotFile, w, h, error))
                    engine::Log::Info("Screenshot written to " + settings.screenshotFile);
                else {
                    engine::Log::Error("bathhouse: screenshot: " + error);
                    exitCode = 1;
                }
            }
            running = false;
        }
        {
            render::LeakCheckPause driverWork;
            window.Swap();
        }
        if (settings.seconds > 0 && engine::Time::GameTime() >= settings.seconds) running = false;
        // Checked after the capture, so this exit code replaces the 1 of a failed screenshot.
        if (session.InvariantFailed()) { // logged by the checker; the game quits as usual
            exitCode = kInvariantExitCode;
            running = false;
        }
        if (idle)
            SDL_Delay(30); // unfocused: keep drawing, gently
        else if (settings.vsync && !window.VsyncOn() && !Counted()) {
            // Stands in for a vsync that was asked for but is not on. The cast drops fractions: at
            // 60 frames a second, 10 ms of work leaves 6.67 ms and sleeps 6.
            double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            if (spent < pacedFrameSeconds)
                SDL_Delay(static_cast<Uint32>((pacedFrameSeconds - spent) * 1000.0));
        }
    }
    // Every way out of the loop comes through here. The session quits while its input source is
    // still attached; only then is the source removed, before `demo` is destroyed.
    session.Quit();
    if (!replay) session.SetInputSource(nullptr);
    renderer.reset();
    return exitCode;
}
