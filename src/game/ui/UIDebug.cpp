/*
 * Wires the debug panel's buttons and, in development builds, gathers log lines through a hook on
 * the engine's log. Each captured line goes into one of two capped strings, and RefreshText shows
 * the one selected. The hook calls back into this object, so it is removed on destruction.
 */
#include "game/ui/UIDebug.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

/// Appends and, past the limit, drops the oldest characters.
void Append(std::string& log, std::string_view a, std::string_view b = {}, std::string_view c = {}) {
    // The text is copied, so the views need to last only for this call.
    log.append(a).append(b).append(c).push_back('\n');
    // One cut per line: a log of 9990 characters that gains 21 reaches 10011 and drops to 9011.
    if (log.size() > UIDebug::kLogLimit) log.erase(0, UIDebug::kLogCut);
}

} // namespace

// A copy (a template clone) starts without a capture of its own; its Initialize starts one.
UIDebug::UIDebug(const UIDebug& o)
    : Cloneable(o), buttons(o.buttons), debugPopup(o.debugPopup), debugText(o.debugText), debug(o.debug),
      debugLog(o.debugLog), errorLog(o.errorLog), debugLogView(o.debugLogView), m_uiOnOff(o.m_uiOnOff) {}

// The hook holds a bare `this`, so it must be gone before the object is. After OnDestroy this
// finds nothing left to remove.
UIDebug::~UIDebug() {
    StopCapture();
}

void UIDebug::OnDestroy() {
    StopCapture();
}

void UIDebug::RemapReferences(const engine::CloneMap& map) {
    for (engine::Button*& b : buttons)
        b = map.Remap(b);
    debugPopup = map.Remap(debugPopup);
    debugText = map.Remap(debugText);
}

// Clearing the number makes repeated calls harmless.
void UIDebug::StopCapture() {
    if (m_hook) engine::Log::RemoveHook(m_hook);
    m_hook = 0;
}

// Null for a list too short as well as for an empty entry, so callers test the result before using
// it.
engine::Button* UIDebug::ButtonAt(ButtonType type) const {
    const auto i = static_cast<std::size_t>(type);
    return i < buttons.size() ? buttons[i] : nullptr;
}

void UIDebug::Initialize() {
    SetUIOnOff(true);
    if (auto* b = ButtonAt(ButtonType::Close)) b->AddOnClick([this] { GetGameObject().SetActive(false); });
    if (auto* b = ButtonAt(ButtonType::UIOnOff)) b->AddOnClick([this] { SetUIOnOff(!UIOnOff()); });
    if (auto* b = ButtonAt(ButtonType::Money)) b->AddOnClick([] {});

    debug = engine::Log::IsDevelopmentBuild();
    if (debug) {
        // Drops a running capture first: overwriting `m_hook` would lose the only number by which
        // the old hook can be removed.
        StopCapture();
        m_hook = engine::Log::AddHook(
            [this](std::string_view message, std::string_view stackTrace, engine::LogLevel type) {
                OnLogMessageReceived(message, stackTrace, type);
            });
        if (auto* b = ButtonAt(ButtonType::Popup_DebugOpen))
            b->AddOnClick([this] {
                if (debugPopup) debugPopup->SetActive(true);
            });
        if (auto* b = ButtonAt(ButtonType::Popup_DebugClose))
            b->AddOnClick([this] {
                if (debugPopup) debugPopup->SetActive(false);
            });
        if (auto* b = ButtonAt(ButtonType::Popup_ShowDebugLog)) b->AddOnClick([this] { ShowLog(true); });
        if (auto* b = ButtonAt(ButtonType::Popup_ShowErrorLog)) b->AddOnClick([this] { ShowLog(false); });
    } else {
        // Nothing is captured in this case, so the buttons that lead to the logs are hidden.
        for (ButtonType t : {ButtonType::Popup_DebugOpen, ButtonType::Popup_DebugClose,
                             ButtonType::Popup_ShowDebugLog, ButtonType::Popup_ShowErrorLog})
            if (auto* b = ButtonAt(t)) b->GetGameObject().SetActive(false);
    }
}

void UIDebug::Show() {
    GetGameObject().SetActive(true);
}

void UIDebug::ShowLog(bool showDebugLog) {
    debugLogView = showDebugLog;
    RefreshText();
}

void UIDebug::RefreshText() {
    if (!debugText) return;
    debugText->SetText(debugLogView ? debugLog : errorLog);
    debugText->SetColor(debugLogView ? engine::Color{1, 1, 1, 1} : engine::Color{1, 0, 0, 1});
}

void UIDebug::OnLogMessageReceived(std::string_view message, std::string_view stackTrace,
                                   engine::LogLevel type) {
    if (!debug) return;
    switch (type) {
    case engine::LogLevel::Error:
    case engine::LogLevel::Exception:
        Append(errorLog, message, " |||| ", stackTrace);
        break;
    case engine::LogLevel::Log:
        Append(debugLog, message);
        break;
    case engine::LogLevel::Warning:
    case engine::LogLevel::Assert:
        // Neither log has changed, so the text needs no refresh.
        return;
    }
    RefreshText();
}
