/*
 * Runs the options popup. Initialize wires each button to a handler; the sound and vibration
 * handlers write to UserDataManager and then redraw their button pair from what it holds. The
 * new-game buttons only move a confirmation panel and raise a flag for others to read. Three touch
 * areas drive a small state machine in `debugState` and `debugState2` that opens the debug panel.
 */
#include "game/ui/UIPopup_Option.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/data/UserDataManager.h"
#include "game/services/ServiceConfig.h"
#include "game/ui/UIDebug.h"
#include "game/ui/UIManager.h"

// Replaceable at run time, and possibly emptied, which is why OpenPrivacyPolicy tests it before
// the call.
std::function<void(const std::string&)> UIPopup_Option::OpenUrl = [](const std::string& url) {
    engine::Log::Info("No browser is available to open " + url);
};

namespace {

/// Shows `shown` and hides `hidden` (either may be missing).
void ShowOne(engine::Button* shown, engine::Button* hidden) {
    if (shown) shown->GetGameObject().SetActive(true);
    if (hidden) hidden->GetGameObject().SetActive(false);
}

} // namespace

// Also replaces the tap count and time window, so the defaults in the class hold only until this
// is called.
void UIPopup_Option::Configure(const ServiceConfig& config) {
    m_privacyUrl = config.privacyPolicyUrl;
    m_debugTapCount = config.debugTapCount;
    m_debugTimeWindow = config.debugTimeWindow;
}

// Adds listeners without removing old ones, so it should run once per popup. The handlers capture
// `this`, so the popup must still exist when a button is clicked.
void UIPopup_Option::Initialize() {
    UIPopup::Initialize();
    if (m_soundEnableButton) m_soundEnableButton->AddOnClick([this] { SetSound(true); });
    if (m_soundDisableButton) m_soundDisableButton->AddOnClick([this] { SetSound(false); });
    if (m_hapticEnableButton) m_hapticEnableButton->AddOnClick([this] { SetHaptic(true); });
    if (m_hapticDisableButton) m_hapticDisableButton->AddOnClick([this] { SetHaptic(false); });
    if (m_privacyButton) m_privacyButton->AddOnClick([this] { OpenPrivacyPolicy(); });
    if (m_newGameButton) m_newGameButton->AddOnClick([this] { ShowNewGameConfirm(true); });
    if (m_newGameCancelButton) m_newGameCancelButton->AddOnClick([this] { ShowNewGameConfirm(false); });
    if (m_newGameConfirmButton) m_newGameConfirmButton->AddOnClick([this] { ConfirmNewGame(); });
    ShowNewGameConfirm(false);
    if (m_debugTouchButton) m_debugTouchButton->AddOnClick([this] { OnDebugTouch(); });
    if (m_debugTouchButton2) m_debugTouchButton2->AddOnClick([this] { OnDebugTouch2(); });
    if (m_debugTouchButton3) m_debugTouchButton3->AddOnClick([this] { OnDebugTouch3(); });
}

void UIPopup_Option::OnEnter(const UIParameters& /*parameters*/) {
    RefreshSoundButtons();
    RefreshHapticButtons();
    ShowNewGameConfirm(false);
}

bool UIPopup_Option::NewGameConfirmShown() const {
    return m_newGameConfirm && m_newGameConfirm->ActiveSelf();
}

void UIPopup_Option::ShowNewGameConfirm(bool shown) {
    if (m_newGameConfirm) m_newGameConfirm->SetActive(shown);
}

// Only records the request and closes the popups; no save data is touched here. Nothing in this
// class lowers the flag again.
void UIPopup_Option::ConfirmNewGame() {
    ShowNewGameConfirm(false);
    m_newGameRequested = true;
    engine::Log::Info("New game: the player asked for a new game");
    if (UIManager* ui = UIManager::instance()) ui->SetPopup(PopupType::None, {}, true);
}

// The buttons are refreshed from the stored value, not from `on`, so they show what the user data
// really holds.
void UIPopup_Option::SetSound(bool on) {
    if (UserDataManager* data = UserDataManager::instance()) data->SetSound(on);
    RefreshSoundButtons();
}

void UIPopup_Option::SetHaptic(bool on) {
    if (UserDataManager* data = UserDataManager::instance()) data->SetHaptic(on);
    RefreshHapticButtons();
}

// Without user data the setting counts as off, so the enable button is the one shown.
void UIPopup_Option::RefreshSoundButtons() {
    UserDataManager* data = UserDataManager::instance();
    if (data && data->Sound())
        ShowOne(m_soundDisableButton, m_soundEnableButton);
    else
        ShowOne(m_soundEnableButton, m_soundDisableButton);
}

void UIPopup_Option::RefreshHapticButtons() {
    UserDataManager* data = UserDataManager::instance();
    if (data && data->Haptic())
        ShowOne(m_hapticDisableButton, m_hapticEnableButton);
    else
        ShowOne(m_hapticEnableButton, m_hapticDisableButton);
}

void UIPopup_Option::OpenPrivacyPolicy() {
    if (m_privacyUrl.empty()) {
        engine::Log::Warning("UIPopup_Option: no privacy-policy address is configured");
        return;
    }
    if (OpenUrl) OpenUrl(m_privacyUrl);
}

void UIPopup_Option::OnDebugTouch() {
    // Once the second area has been accepted, further taps here are ignored and do not spoil the
    // sequence.
    if (debugState2 == 1) return;
    // Only the first tap sets the clock, so the window covers the whole sequence and not the gap
    // between taps.
    if (debugState == 0) startTime = static_cast<float>(engine::Time::RealTime());
    ++debugState;
}

void UIPopup_Option::OnDebugTouch2() {
    // With a tap count of 5, five or six taps pass; four or seven reset. A second tap on this area
    // also resets, because `debugState2` is already 1.
    if ((debugState == m_debugTapCount || debugState == m_debugTapCount + 1) && debugState2 == 0)
        debugState2 = 1;
    else
        ResetDebugSequence();
}

void UIPopup_Option::OnDebugTouch3() {
    // The limit is exclusive: with a window of 10 s, a third tap at exactly 10 s is too late.
    if (debugState2 == 1 && static_cast<float>(engine::Time::RealTime()) - startTime < m_debugTimeWindow)
        if (UIManager* ui = UIManager::instance())
            if (::UIDebug* panel = ui->UIDebug()) panel->Show();
    // Reset on success as well, so opening the panel again takes the full sequence.
    ResetDebugSequence();
}

void UIPopup_Option::ResetDebugSequence() {
    debugState = 0;
    debugState2 = 0;
}

void UIPopup_Option::RemapReferences(const engine::CloneMap& map) {
    UIPopup::RemapReferences(map);
    for (engine::Button** b :
         {&m_soundEnableButton, &m_soundDisableButton, &m_hapticEnableButton, &m_hapticDisableButton,
          &m_privacyButton, &m_newGameButton, &m_newGameConfirmButton, &m_newGameCancelButton,
          &m_debugTouchButton, &m_debugTouchButton2, &m_debugTouchButton3})
        *b = map.Remap(*b);
    m_newGameConfirm = map.Remap(m_newGameConfirm);
}
