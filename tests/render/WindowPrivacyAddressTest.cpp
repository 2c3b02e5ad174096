// "Privacy policy" in the options of a window with no browser to open it shows the address under the
// popup, whole in the window, until the options close. The game plays in a window of this test
// process, on a private X display, with a PATH where no xdg-open is found.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <map>
#include <string>

#include "../game/SessionTestRun.h"
#include "WindowTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIElement.h"
#include "game/core/GameEnums.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopup_Option.h"
#include "render/WindowRunner.h"

namespace {

void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

/// A left click at the middle of the options popup's privacy button (window points, top-left origin).
void ClickPrivacy(int windowHeight) {
    const auto* option = dynamic_cast<UIPopup_Option*>(
        UIManager::instance()->popups[static_cast<std::size_t>(PopupType::Option)]);
    ASSERT_NE(option, nullptr);
    ASSERT_NE(option->m_privacyButton, nullptr);
    const auto* element = option->m_privacyButton->GetGameObject().GetComponent<engine::UIElement>();
    ASSERT_NE(element, nullptr);
    const engine::Rect r = element->CanvasRect();
    const engine::Vector2 middle =
        element->GetCanvas()->CanvasToScreenPoint({(r.Min().x + r.Max().x) / 2, (r.Min().y + r.Max().y) / 2});
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = static_cast<int>(middle.x);
    e.button.y = windowHeight - static_cast<int>(middle.y);
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

const render::ScreenRect* Piece(const render::ScreenLayout& screen, const std::string& name) {
    for (const render::ScreenLayout::Piece& p : screen.interface)
        if (p.name == name) return &p.rect;
    return nullptr;
}

} // namespace

TEST(WindowPrivacyAddress, NoBrowserShowsTheAddressUnderTheOptionsUntilTheyClose) {
    std::string why;
    const std::string display = window_test::UsePrivateDisplay(why);
    if (display.empty()) GTEST_SKIP() << why;
    session_test::SessionRun run(1);
    const char* oldPath = std::getenv("PATH");
    const std::string keptPath = oldPath ? oldPath : "";
    setenv("PATH", run.save.Path().c_str(), 1); // no xdg-open there

    render::WindowSettings settings;
    settings.vsync = false;
    settings.frames = 100;
    WindowRunner window(*run.session, settings);
    std::map<std::uint64_t, bool> shown;
    render::ScreenRect note;
    window.SetAfterFrame([&](std::uint64_t frame) {
        const render::ScreenRect* r = Piece(window.LastScreen(), "privacy address");
        shown[frame] = r != nullptr;
        if (r && frame == 50) note = *r;
        if (frame == 20) PushKey(SDLK_ESCAPE); // the options open
        if (frame == 40) ClickPrivacy(window.LastScreen().height);
        if (frame == 70) PushKey(SDLK_ESCAPE); // and close
    });
    const int code = window.Run();
    setenv("PATH", keptPath.c_str(), 1);
    ASSERT_EQ(code, 0);
    for (std::uint64_t f = 1; f <= settings.frames; ++f)
        EXPECT_EQ(shown[f], f > 40 && f <= 70) << "frame " << f;
    const float w = static_cast<float>(window.LastScreen().width),
                h = static_cast<float>(window.LastScreen().height);
    EXPECT_GE(note.x, 0);
    EXPECT_LE(note.x + note.width, w);
    EXPECT_GE(note.y, h * 0.5f) << "under the popup";
    EXPECT_LE(note.y + note.height, h);
    EXPECT_GE(run.log.CountContaining("cannot open a browser", engine::LogLevel::Warning), 1);
}

#endif
