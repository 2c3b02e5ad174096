#include "render/WindowRunner.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include <SDL.h>

#include "engine/core/GameSpeed.h"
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
#include "render/GameFeedback.h"
#include "render/GlWindow.h"
#include "render/InputRouter.h"
#include "render/LeakCheckPause.h"

namespace {

constexpr double kCountedFrameSeconds = 1.0 / 60.0;
/// A replay in the window holds where the player paused by key for as long as the pause lasted, but
/// not longer than this.
constexpr double kMostReplayHoldSeconds = 3.0;

/// The speed key 1 to 4 (top row or keypad) that `k` is, else 0.
int SpeedKey(SDL_Keycode k) {
    if (k >= SDLK_1 && k <= SDLK_4) return static_cast<int>(k - SDLK_1) + 1;
    if (k >= SDLK_KP_1 && k <= SDLK_KP_4) return static_cast<int>(k - SDLK_KP_1) + 1;
    return 0;
}

double SecondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

struct WindowRunner::Impl {
    GameSession* session;
    render::WindowSettings settings;
    std::function<void()> onEscape;
    ReplayPlayer* replay = nullptr;
    engine::InputSource* bot = nullptr;

    render::GlWindow window;
    std::unique_ptr<render::FrameRenderer> renderer; // released before the window's context
    render::InputRouter input;
    std::unique_ptr<render::GameFeedback> feedback; // sound and rumble; goes before the input router
    render::FrameStats stats;
    render::ScreenLayout screen; // the last drawn frame's

    bool running = true;
    bool newGame = false; // the player confirmed a new game: the window stays open for it
    bool paused = false;
    bool focusLost = false;
    bool minimised = false;
    int exitCode = 0;
    std::uint64_t gameFrames = 0;
    engine::GameSpeed speed;    // the keys' speed and pause (a replay's: its pace lines)
    bool replayHolding = false; // a replay stands where the player paused by key
    double replayHoldUntil = 0;

    Impl(GameSession& s, const render::WindowSettings& w) : session(&s), settings(w), input(s.Input()) {}
    bool Counted() const { return settings.frames > 0; }
    void SetPaused(bool on);
    void HandleEvent(const SDL_Event& e);
    void HandleKey(const SDL_KeyboardEvent& key);
    void PaceKey(SDL_Keycode k);
    void RunSteps(double dt, double realTime);
    bool StepReplay(double realTime);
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

bool WindowRunner::NewGameRequested() const {
    return m_impl && m_impl->newGame;
}

void WindowRunner::SetSession(GameSession& session) {
    m_impl->session = &session;
    m_impl->input.SetGame(session.Input());
}

int WindowRunner::Run() {
    int code = m_impl->Run();
    m_frames = m_impl->gameFrames;
    m_screen = m_impl->screen;
    if (m_impl->newGame && code == 0) return code; // the window stays for the new game
    // The window closes here: the platform's libraries free what they free.
    render::LeakCheckPause platformEnd;
    m_impl.reset();
    return code;
}

void WindowRunner::Impl::SetPaused(bool on) {
    // A replay pauses where the recorded run paused, not when this window loses the focus.
    if (replay) return;
    if (on == paused) return;
    paused = on;
    session->Pause(on);
}

void WindowRunner::Impl::PaceKey(SDL_Keycode k) {
    bool changed = true;
    if (k == SDLK_p)
        speed.TogglePause();
    else
        changed = speed.PressSpeedKey(SpeedKey(k));
    if (changed) session->RecordPace(speed.Speed(), speed.Paused());
}

void WindowRunner::Impl::HandleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    const SDL_Keycode k = key.keysym.sym;
    if (!replay && (k == SDLK_p || SpeedKey(k) > 0)) {
        PaceKey(k);
    } else if (k == SDLK_F11 || (k == SDLK_RETURN && (key.keysym.mod & KMOD_ALT))) {
        window.ToggleFullscreen();
    } else if (k == SDLK_F3) {
        renderer->Overlay().Toggle();
    } else if (k == SDLK_TAB || (k == SDLK_ESCAPE && RenderView(session->GetScene()).StatisticsOpen())) {
        RenderView(session->GetScene()).ToggleStatistics(); // the statistics panel: only the window sees it
    } else if (k == SDLK_ESCAPE) {
        if (onEscape)
            onEscape();
        else if (replay)
            running = false; // a replay takes no input but this
        else {
            // The options open with the next step: a game paused by key resumes for it.
            if (speed.Paused()) PaceKey(SDLK_p);
            input.Back();
        }
    }
}

void WindowRunner::Impl::RunSteps(double dt, double realTime) {
    // A faster game runs more steps of the same frame time; taps and the back action go with the first
    // (the router hands them out once), the stick holds for all.
    const Uint64 start = SDL_GetPerformanceCounter();
    for (int done = 0; speed.MoreSteps(done, SecondsSince(start), !Counted()); ++done) {
        session->RunFrame(static_cast<float>(dt), realTime);
        ++gameFrames;
        if (session->InvariantFailed() ||
            (settings.seconds > 0 && engine::Time::GameTime() >= settings.seconds))
            break;
    }
}

bool WindowRunner::Impl::StepReplay(double realTime) {
    if (replayHolding) {
        if (realTime < replayHoldUntil) return true;
        replayHolding = false;
    }
    if (replay->TakeLeading()) { // the player paused by key here
        speed.Set(replay->Speed(), true);
        replayHolding = true;
        replayHoldUntil = realTime + std::min(kMostReplayHoldSeconds, replay->PausedSeconds());
        return true;
    }
    speed.Set(replay->Speed(), false);
    // The recorded frame times, not the clock's; a drawn frame's steps end where the pace changed.
    const Uint64 start = SDL_GetPerformanceCounter();
    for (int done = 0; speed.MoreSteps(done, SecondsSince(start), true); ++done) {
        if (done > 0 && replay->PaceAhead()) break;
        if (!replay->Step()) return false;
        ++gameFrames;
    }
    return true;
}

void WindowRunner::Impl::HandleEvent(const SDL_Event& e) {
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
    std::optional<render::LeakCheckPause> platformStart(std::in_place);
    running = true;
    newGame = paused = false;
    if (!window.Handle() &&
        !window.Open("bathhouse", settings.width, settings.height, settings.vsync, error)) {
        engine::Log::Error("bathhouse: cannot open a window (" + error + "); run with --headless");
        return 1;
    }
    renderer = std::make_unique<render::FrameRenderer>();
    if (!renderer->Init(window.Handle(), window.Context(), error)) {
        engine::Log::Error("bathhouse: cannot draw in the window (" + error + ")");
        renderer.reset();
        return 1;
    }
    feedback = std::make_unique<render::GameFeedback>(input);
    platformStart.reset();
    stats.glRenderer = window.RendererName();
    // What the game asks of the platform: a screen that stays awake, its frame rate, and a browser
    // for the privacy policy (the address is a checked http(s) setting).
    if (RenderView::ScreenNeverSleeps()) SDL_DisableScreenSaver();
    const double pacedFrameSeconds = 1.0 / std::max(1, RenderView::TargetFrameRate());
    RenderView::SetAddressOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0)
            engine::Log::Warning(std::string("window: cannot open a browser: ") + SDL_GetError());
    });
    engine::Scene& scene = session->GetScene();
    std::optional<DemoInput> demo;
    if (bot) demo.emplace(input, *bot);
    if (!replay) session->SetInputSource(demo ? static_cast<engine::InputSource*>(&*demo) : &input);
    const RenderView view(scene);

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    std::uint64_t frames = 0, figuresDrawn = 0, figuresShown = 0;
    std::size_t mostFigures = 0;
    double averageMs = 0;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            HandleEvent(e);
        if (engine::StopSignal::Requested()) running = false; // quits like closing the window
        if (!running) break;
        feedback->EndFrame(); // the last frame's sounds and rumbles; held loops fade while paused
        const bool idle = paused && !Counted();
        if (idle && minimised) {
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        const double realDt = static_cast<double>(now - last) / static_cast<double>(frequency);
        const double realTime = static_cast<double>(now - start) / static_cast<double>(frequency);
        last = now;
        averageMs += (realDt * 1000.0 - averageMs) * 0.05;
        stats.frameMs = realDt * 1000.0;
        stats.averageMs = averageMs;

        int w = 1, h = 1, ww = 1, wh = 1;
        window.DrawableSize(w, h);
        window.WindowSize(ww, wh);
        input.SetScreen(ww, wh, w, h);
        renderer->SetScreenSize(scene, w, h);
        if (replay) {
            input.LogDirection(realTime);
            if (!StepReplay(realTime)) break;
        } else {
            input.Update(realTime);
            if (!idle)
                RunSteps(Counted() ? kCountedFrameSeconds
                                   : std::clamp(realDt, double{engine::Time::kMinFrameStep},
                                                double{engine::Time::kMaxFrameStep}),
                         realTime);
        }
        renderer->Badge().SetText(speed.Label());
        {
            render::LeakCheckPause driverWork; // the driver compiles and caches as it draws
            renderer->Draw(scene, input.CurrentStick(), engine::Time::GameTime(), stats);
        }
        screen = renderer->Layout();
        window.WindowPlace(screen.windowX, screen.windowY, screen.windowWidth, screen.windowHeight);
        screen.fullscreen = window.Fullscreen();
        ++frames;
        figuresDrawn += stats.characters;
        figuresShown += stats.charactersShown;
        mostFigures = std::max(mostFigures, stats.characters);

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
        if (session->InvariantFailed()) { // logged by the checker; the game quits as usual
            exitCode = kInvariantExitCode;
            running = false;
        }
        if (view.NewGameRequested()) { // a replay ends there: its recording ended there too
            newGame = !replay;
            running = false;
        }
        if (idle)
            SDL_Delay(30); // unfocused: keep drawing, gently
        else if (settings.vsync && !window.VsyncOn() && !Counted()) {
            double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            if (spent < pacedFrameSeconds)
                SDL_Delay(static_cast<Uint32>((pacedFrameSeconds - spent) * 1000.0));
        }
    }
    if (frames > 0) { // what the frame rate was measured at (scripts/bench-window reads it)
        char line[160];
        std::snprintf(line, sizeof line,
                      "window: drawn frames %llu, figures per drawn frame: mean %.1f, most %zu, on screen "
                      "mean %.1f",
                      static_cast<unsigned long long>(frames),
                      static_cast<double>(figuresDrawn) / static_cast<double>(frames), mostFigures,
                      static_cast<double>(figuresShown) / static_cast<double>(frames));
        engine::Log::Info(line);
    }
    session->Quit();
    if (!replay) session->SetInputSource(nullptr);
    renderer.reset();
    return exitCode;
}
