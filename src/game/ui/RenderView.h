#pragma once

#include <functional>
#include <string>

namespace engine {
class Joystick;
class Scene;
class Text;
} // namespace engine
class UIGlobal;
class UIPopup_Option;

/// What the window reads of the game and the few things it asks of it, so that the drawing and the
/// window need none of the game's managers: the frame rate and screen the game wants, the options
/// popup that Escape opens and closes, the statistics panel that Tab opens and closes, a new game asked for
/// there, the on-screen stick, and how the game opens a web address. What to draw is the scene itself (its
/// renderers, particles, canvases and cameras).
class RenderView {
  public:
    explicit RenderView(engine::Scene& scene) : m_scene(scene) {}

    /// Frames a second the game asks for (-1: as fast as the display allows).
    static int TargetFrameRate();
    /// The game asks for a screen that never sleeps.
    static bool ScreenNeverSleeps();
    /// Installs how the options popup opens its privacy-policy address (the window's browser).
    static void SetAddressOpener(std::function<void(const std::string& url)> open);

    /// Whether the scene has an options popup, and whether it is open.
    bool HasOptions() const;
    bool OptionsOpen() const;
    /// Where the open options popup is on the screen: its middle and its bottom edge in pixels from
    /// the screen's left and bottom edges. False when it is not open.
    bool OptionsOnScreen(float& centreX, float& bottom) const;
    /// Opens the options popup, or closes the popups when it is open, as its own button would. False
    /// (and nothing done) when the scene has no options popup.
    bool ToggleOptions();
    /// Whether the statistics panel is open.
    bool StatisticsOpen() const;
    /// Opens the statistics panel, or closes it when it is open (Tab, and Escape while it is open);
    /// the other popups stay as they are. False (and nothing done) when the scene has no such panel.
    bool ToggleStatistics();
    /// The player confirmed "New game" in the options popup: the window starts a new game. Asked every
    /// frame: the popup is looked up once.
    bool NewGameRequested() const;
    /// The on-screen stick of the interface, or nullptr.
    engine::Joystick* Stick() const;
    /// The money strip's notice about the save ("Your game cannot be saved ...") while it is shown,
    /// else nullptr: the window draws it as a banner of its own. Asked every drawn frame: the strip is
    /// looked up until found, then kept.
    const engine::Text* SaveNotice() const;

  private:
    engine::Scene& m_scene;
    mutable const UIPopup_Option* m_options = nullptr;
    mutable bool m_optionsLooked = false;
    mutable const UIGlobal* m_strip = nullptr;
};
