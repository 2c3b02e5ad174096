#include "render/ErrorBox.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/core/Log.h"
#include "render/FrameCapture.h"
#include "render/GlApi.h"
#include "render/GlWindow.h"
#include "render/LeakCheckPause.h"
#include "render/TextWrap.h"
#include "render/UiDrawer.h"

namespace render {

namespace {

// In points of the window (pixels on a screen that is not HiDPI).
constexpr int kWidth = 560;
constexpr int kLeastHeight = 200;
constexpr float kPad = 24;
constexpr float kTitle = 24, kText = 18, kHint = 14;
constexpr float kLineSpacing = 1.35f;
constexpr const char* kHintText = "Press any key or click to close.";

/// The message in lines no wider than `width` pixels, a long word (a path) broken too.
std::vector<std::string> Lines(const FontAtlas& font, const std::string& message, float px, float width) {
    std::vector<std::string> lines;
    for (const std::string& line : WrapText(font, message, px, width))
        for (std::string& part : BreakLine(font, line, px, width))
            lines.push_back(std::move(part));
    return lines;
}

/// The window's height in points for `lines` of the message.
int HeightFor(std::size_t lines) {
    const float h = kPad + kTitle * kLineSpacing + 10 + kText * kLineSpacing * static_cast<float>(lines) +
                    14 + kHint * kLineSpacing + kPad;
    return std::max(kLeastHeight, static_cast<int>(h + 0.5f));
}

void Draw(UiDrawer& ui, const std::string& title, const std::vector<std::string>& lines, int width,
          int height, float scale) {
    glViewport(0, 0, width, height);
    glClearColor(0.12f, 0.13f, 0.17f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Begin(width, height);
    const float h = static_cast<float>(height), pad = kPad * scale;
    // A red rule down the left edge says something went wrong.
    ui.AddOverlayRect(0, 0, 6 * scale, h, 0, {0.78f, 0.2f, 0.18f, 1});
    float baseline = h - pad - kTitle * scale * 0.8f;
    ui.AddOverlayText(title, pad, baseline, kTitle * scale, {1, 0.86f, 0.5f, 1});
    baseline -= kTitle * scale * kLineSpacing * 0.5f + 10 * scale + kText * scale * kLineSpacing * 0.75f;
    for (const std::string& line : lines) {
        ui.AddOverlayText(line, pad, baseline, kText * scale, {1, 1, 1, 1});
        baseline -= kText * scale * kLineSpacing;
    }
    ui.AddOverlayText(kHintText, pad, pad, kHint * scale, {0.72f, 0.75f, 0.8f, 1});
    ui.End();
}

} // namespace

bool ErrorBox::Show(const std::string& title, const std::string& message) {
    const SystemBox sdl = [](const std::string& t, const std::string& m, std::string& error) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), nullptr) == 0) return true;
        error = SDL_GetError();
        return false;
    };
    return Show(title, message, sdl, InWindow{});
}

bool ErrorBox::Show(const std::string& title, const std::string& message, const SystemBox& system,
                    const InWindow& how) {
    std::string error;
    if (system(title, message, error)) return true;
    engine::Log::Warning("no system message box (" + error + "); the game shows its own");
    return ShowInWindow(title, message, how) != Answer::NoWindow;
}

namespace {

/// Draws the message until the player closes it or the time is up.
ErrorBox::Answer Wait(GlWindow& window, UiDrawer& ui, const std::string& title, const std::string& message,
                      std::vector<std::string> lines, const ErrorBox::InWindow& how) {
    const Uint64 start = SDL_GetTicks64();
    bool pictured = how.screenshotFile.empty();
    std::string error;
    for (;;) {
        int w = 1, h = 1, points = 1, pointsHigh = 1;
        window.DrawableSize(w, h);
        window.WindowSize(points, pointsHigh);
        const float scale = static_cast<float>(w) / static_cast<float>(std::max(1, points));
        ui.Resize(w, h);
        if (scale != 1)
            lines = Lines(ui.Font(), message, kText * scale, static_cast<float>(w) - 2 * kPad * scale);
        {
            LeakCheckPause driverWork; // the driver compiles and caches as it draws
            Draw(ui, title, lines, w, h, scale);
            if (!pictured) {
                pictured = true;
                if (!CaptureFrame(how.screenshotFile, w, h, error))
                    engine::Log::Error("message window: " + error);
            }
            window.Swap();
        }
        SDL_Event e;
        while (SDL_WaitEventTimeout(&e, 100)) {
            if (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_QUIT ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
                return ErrorBox::Answer::Closed;
            if (e.type == SDL_WINDOWEVENT) break; // drawn again (exposed, resized)
        }
        if (how.timeoutMs > 0 && SDL_GetTicks64() - start >= how.timeoutMs) return ErrorBox::Answer::TimedOut;
    }
}

} // namespace

ErrorBox::Answer ErrorBox::ShowInWindow(const std::string& title, const std::string& message,
                                        const InWindow& how) {
    // The lines are known before the window opens (the font needs no window), so it opens at its size.
    UiDrawer measure;
    std::string error;
    if (!measure.LoadFont(error)) return Answer::NoWindow;
    measure.Resize(kWidth, kLeastHeight);
    std::vector<std::string> lines = Lines(measure.Font(), message, kText, kWidth - 2 * kPad);
    // The window system's libraries keep some memory to the end of the process: not the game's leaks.
    std::optional<LeakCheckPause> platform(std::in_place);
    auto window = std::make_unique<GlWindow>();
    auto ui = std::make_unique<UiDrawer>();
    Answer answer = Answer::NoWindow;
    if (window->Open(title.c_str(), nullptr, kWidth, HeightFor(lines.size()), true, error) &&
        ui->Init(error)) {
        platform.reset();
        answer = Wait(*window, *ui, title, message, lines, how);
        platform.emplace();
    }
    ui.reset(); // before the window's context
    window.reset();
    return answer;
}

} // namespace render
