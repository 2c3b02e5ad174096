#pragma once

#include <functional>
#include <string>

#include "game/ui/UIPopup.h"

namespace engine {
class Button;
}
struct ServiceConfig;

/// The options popup: the sound and vibration switches of the saved user record, a button that opens
/// the privacy policy, the "New game" button, and a hidden tap sequence that opens the developers'
/// debug panel.
///
/// "New game" first shows its confirmation panel over the popup ("Start a new game? ..." with "New
/// game" and "Cancel"). Cancel hides the panel and changes nothing; confirming hides it, closes the
/// popups and raises NewGameRequested, which the window answers by saving, setting the save aside and
/// starting a new game in the same window. Opening the popup again shows it without the panel.
///
/// Each switch is a pair of buttons of which only the one that changes the setting is shown (sound on:
/// the "off" button). The hidden sequence: tap the first area `m_debugTapCount` times (or once more),
/// the second area once, then the third, all within `m_debugTimeWindow` seconds of real time from the
/// first tap; any other order starts over. Its counters live as long as the popup, across closing and
/// opening.
class UIPopup_Option : public engine::Cloneable<UIPopup_Option, UIPopup> {
  public:
    /// Opens an address in the system browser. The window installs one; without a window the address
    /// is only logged.
    static std::function<void(const std::string& url)> OpenUrl;

    // Set in the editor.
    engine::Button* m_soundEnableButton = nullptr;
    engine::Button* m_soundDisableButton = nullptr;
    engine::Button* m_hapticEnableButton = nullptr;
    engine::Button* m_hapticDisableButton = nullptr;
    engine::Button* m_privacyButton = nullptr;
    engine::Button* m_newGameButton = nullptr;
    engine::GameObject* m_newGameConfirm = nullptr; // the confirmation panel, hidden until asked
    engine::Button* m_newGameConfirmButton = nullptr;
    engine::Button* m_newGameCancelButton = nullptr;
    // The three hidden touch areas; each may be empty (then nothing calls its handler).
    engine::Button* m_debugTouchButton = nullptr;
    engine::Button* m_debugTouchButton2 = nullptr;
    engine::Button* m_debugTouchButton3 = nullptr;

    // Settings: the privacy-policy address (from the service settings, see Configure) and the debug
    // lock's tap count and time window.
    std::string m_privacyUrl;
    int m_debugTapCount = 5;
    float m_debugTimeWindow = 10.0f; // s

    // The hidden sequence.
    float startTime = 0; // s of real time at the first tap
    int debugState = 0;  // taps on the first area
    int debugState2 = 0; // 1 once the second area has been tapped in the right state

    /// Takes the privacy-policy address from the service settings.
    void Configure(const ServiceConfig& config);

    /// The close button (base), then the switches and the privacy button.
    void Initialize() override;
    /// Shows the right button of each pair.
    void OnEnter(const UIParameters& parameters) override;

    /// The player confirmed a new game (and nothing has started it yet).
    bool NewGameRequested() const { return m_newGameRequested; }
    /// The confirmation panel is shown.
    bool NewGameConfirmShown() const;

    void OnDebugTouch();
    void OnDebugTouch2();
    void OnDebugTouch3();

    void RemapReferences(const engine::CloneMap& map) override;

  private:
    void SetSound(bool on);
    void SetHaptic(bool on);
    void RefreshSoundButtons();
    void RefreshHapticButtons();
    void OpenPrivacyPolicy();
    void ResetDebugSequence();
    void ShowNewGameConfirm(bool shown);
    void ConfirmNewGame();

    bool m_newGameRequested = false;
};
