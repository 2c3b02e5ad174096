#include "render/WindowRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <SDL.h>

#include "engine/core/GameSpeed.h"
#include "engine/core/Log.h"
#include "engine/core/StopSignal.h"
#include "engine/core/Time.h"
#include "engine/save/WindowStateFile.h"
#include "game/bot/DemoInput.h"
#include "game/core/GameSession.h"
#include "game/core/InvariantChecker.h"
#include "game/core/ReplayPlayer.h"
#include "game/ui/RenderView.h"
#include "render/AddressOpener.h"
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
/// Drawn frames a changed window must stay as it is before its settings file is written (a window
/// being dragged or resized changes every frame).
constexpr int kWindowSettledFrames = 30;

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
    render::ScreenLayout screen; // the last drawn frame's, once the run has ended

    bool running = true;
    bool newGame = false; // the player confirmed a new game: the window stays open for it
    bool paused = false;  // the session's pause hook has been sent (focus lost), and no resume yet
    bool focusLost = false;
    bool minimised = false;
    int exitCode = 0;
    std::uint64_t gameFrames = 0;
    engine::GameSpeed speed;    // the keys' speed and pause (a replay's: its pace lines)
    bool replayHolding = false; // a replay stands where the player paused by key
    double replayHoldUntil = 0;
    std::optional<engine::WindowStateFile> windowFile; // where the window is remembered, if anywhere
    engine::WindowState windowSeen;                    // as it was last frame
    int windowUnchanged = 0;                           // frames it has stayed so

    Impl(GameSession& s, const render::WindowSettings& w) : session(&s), settings(w), input(s.Input()) {}
    bool Counted() const { return settings.frames > 0; }
    void PauseForFocus();
    void HandleEvent(const SDL_Event& e);
    /// The frame's size from the drawable (pixels) and the window (points): the viewport, the
    /// interface and the input's screen all take it.
    void FollowSize();
    /// Reads the remembered window, if there is one to read.
    std::optional<engine::WindowState> RememberedWindow();
    /// Writes the window's settings once it has settled after a change (`now`: at once).
    void RememberWindow(bool now);
    void HandleKey(const SDL_KeyboardEvent& key);
    void PaceKey(SDL_Keycode k);
    void RunSteps(double dt, double realTime);
    bool StepReplay(double realTime);
    int Run();

    std::function<void(std::uint64_t)> afterFrame; // tests: called after each drawn frame
    std::string badgeText;                         // the last drawn frame's
    render::AddressOpener browser;                 // the privacy policy's
    std::string unopenedAddress; // the last address no browser opened, while the options are open
};

WindowRunner::WindowRunner(GameSession& session, const render::WindowSettings& settings)
    : m_impl(std::make_unique<Impl>(session, settings)) {}

WindowRunner::~WindowRunner() = default;

std::string WindowRunner::RememberedWindowFile(const std::string& screenshot, int askedWidth) {
    if (!screenshot.empty() || askedWidth > 0) return {};
    return engine::WindowStateFile::DefaultPath([](const char* name) { return std::getenv(name); });
}

void WindowRunner::SetEscapeHandler(std::function<void()> handler) {
    m_impl->onEscape = std::move(handler);
}

void WindowRunner::SetAutoplay(engine::InputSource* bot) {
    m_impl->bot = bot;
}

void WindowRunner::SetStickLog(bool on) {
    m_impl->input.SetDirectionLog(on);
}

void WindowRunner::SetReplay(ReplayPlayer& replay) {
    m_impl->replay = &replay;
}

void WindowRunner::SetAfterFrame(std::function<void(std::uint64_t drawnFrames)> hook) {
    m_impl->afterFrame = std::move(hook);
}

const render::ScreenLayout& WindowRunner::LastScreen() const {
    if (!m_impl) return m_screen;
    return m_impl->renderer ? m_impl->renderer->Layout() : m_impl->screen;
}

std::string WindowRunner::BadgeText() const {
    return m_impl ? m_impl->badgeText : m_badgeText;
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
    m_badgeText = m_impl->badgeText;
    if (m_impl->newGame && code == 0) return code; // the window stays for the new game
    // The window closes here: the platform's libraries free what they free.
    render::LeakCheckPause platformEnd;
    m_impl.reset();
    return code;
}

void WindowRunner::Impl::PauseForFocus() {
    // A replay pauses where the recorded run paused, not when this window loses the focus; a counted
    // run (pictures, tests) plays the same frames whatever the desktop does.
    if (replay || Counted()) return;
    input.ReleaseAll();
    if (!speed.Paused()) PaceKey(SDLK_p); // as P does: the badge says so and the pace is recorded
    if (paused) return;
    paused = true;
    session->Pause(true); // the pause hook saves
}

void WindowRunner::Impl::PaceKey(SDL_Keycode k) {
    bool changed = true;
    if (k == SDLK_p)
        speed.TogglePause();
    else
        changed = speed.PressSpeedKey(SpeedKey(k));
    if (changed) session->RecordPace(speed.Speed(), speed.Paused());
    // A game paused by losing the focus resumes only by the player's hand, and then as a whole.
    if (paused && !speed.Paused()) {
        paused = false;
        session->Pause(false);
    }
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
        // Away from the window the game pauses as P pauses it, and stays paused when the player comes
        // back, until P, a speed key, Escape or a click.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost = true;
            PauseForFocus();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised = true;
            PauseForFocus();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            running = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            FollowSize();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // A click or a tap on a paused game resumes it and does nothing else.
        if (!replay && speed.Paused() && e.button.button == SDL_BUTTON_LEFT) {
            PaceKey(SDLK_p);
            break;
        }
        if (!replay) input.HandleEvent(e);
        break;
    default:
        if (!replay) input.HandleEvent(e);
        break;
    }
}

void WindowRunner::Impl::FollowSize() {
    int w = 1, h = 1, ww = 1, wh = 1;
    window.DrawableSize(w, h);
    window.WindowSize(ww, wh);
    input.SetScreen(ww, wh, w, h);
    renderer->SetScreenSize(session->GetScene(), w, h);
}

std::optional<engine::WindowState> WindowRunner::Impl::RememberedWindow() {
    if (settings.windowFile.empty()) return std::nullopt;
    windowFile.emplace(settings.windowFile);
    engine::WindowState state;
    std::string message;
    switch (windowFile->Read(state, message)) {
    case engine::WindowStateFile::ReadStatus::Ok:
        return state;
    case engine::WindowStateFile::ReadStatus::Missing:
        return std::nullopt;
    default:
        engine::Log::Warning(message);
        return std::nullopt;
    }
}

void WindowRunner::Impl::RememberWindow(bool now) {
    if (!windowFile) return;
    const engine::WindowState state = window.Remembered();
    windowUnchanged = state == windowSeen ? windowUnchanged + 1 : 0;
    windowSeen = state;
    if (!now && windowUnchanged != kWindowSettledFrames) return;
    std::string error;
    if (!windowFile->Write(state, error)) {
        engine::Log::Warning("Window settings: cannot write " + windowFile->Path() + " (" + error +
                             "); the window will not be remembered");
        windowFile.reset(); // said once
    }
}

int WindowRunner::Impl::Run() {
    std::string error;
    engine::StopSignal::Install();
    std::optional<render::LeakCheckPause> platformStart(std::in_place);
    running = true;
    newGame = paused = false;
    if (!window.Handle()) {
        const std::optional<engine::WindowState> remembered = RememberedWindow();
        if (!window.Open("bathhouse", remembered ? &*remembered : nullptr, settings.width, settings.height,
                         settings.vsync, error)) {
            engine::Log::Error("bathhouse: cannot open a window (" + error + "); run with --headless");
            return 1;
        }
        windowSeen = window.Remembered();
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
    // An address that no browser opens is shown under the options popup, to copy by hand.
    RenderView::SetAddressOpener([this](const std::string& url) {
        std::string why;
        if (browser.Open(url, why)) return;
        engine::Log::Warning("window: cannot open a browser: " + why);
        unopenedAddress = url;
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
        const bool idle = !replay && (focusLost || minimised) && !Counted(); // nobody is looking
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

        window.Track();
        RememberWindow(false);
        FollowSize();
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
        badgeText = speed.Label();
        renderer->Badge().SetText(badgeText);
        if (std::string url, why; browser.Poll(url, why)) {
            engine::Log::Warning("window: no browser opened " + url + ": " + why);
            unopenedAddress = url;
        }
        float popupCentre = 0, popupBottom = 0;
        if (!unopenedAddress.empty() && view.OptionsOnScreen(popupCentre, popupBottom))
            renderer->Note().Show(unopenedAddress, popupCentre, popupBottom);
        else {
            unopenedAddress.clear(); // shown while the options stay open
            renderer->Note().Hide();
        }
        {
            render::LeakCheckPause driverWork; // the driver compiles and caches as it draws
            renderer->SetSaveNotice(view.SaveNotice());
            renderer->Draw(scene, input.CurrentStick(), engine::Time::GameTime(), stats);
        }
        render::ScreenLayout& drawn = renderer->Layout();
        window.WindowPlace(drawn.windowX, drawn.windowY, drawn.windowWidth, drawn.windowHeight);
        drawn.fullscreen = window.Fullscreen();
        ++frames;
        figuresDrawn += stats.characters;
        figuresShown += stats.charactersShown;
        mostFigures = std::max(mostFigures, stats.characters);

        if (Counted() && frames >= settings.frames) {
            if (!settings.screenshotFile.empty()) {
                if (render::CaptureFrame(settings.screenshotFile, drawn.width, drawn.height, error))
                    engine::Log::Info("Screenshot written to " + settings.screenshotFile);
                else {
                    engine::Log::Error("bathhouse: screenshot: " + error);
                    exitCode = 1;
                }
            }
            running = false;
        }
        if (afterFrame) afterFrame(frames); // the frame is drawn, not yet shown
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
    window.Track();
    RememberWindow(true);
    RenderView::SetAddressOpener([](const std::string& url) { // no window from now on
        engine::Log::Info("No browser is available to open " + url);
    });
    session->Quit();
    if (!replay) session->SetInputSource(nullptr);
    screen = renderer->Layout(); // kept for the report once the drawing is gone
    renderer.reset();
    return exitCode;
}
