#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

/// The developers' debug panel, opened by the hidden tap sequence of the options popup. It can hide
/// itself and flip a switch; in development builds it also captures the game's log lines and errors
/// and shows either log in its text field (log lines in white, errors in red). Each log keeps at most
/// about 10000 characters: when a line makes it longer, its oldest 1000 characters go.
///
/// The screen manager calls `Initialize` once at start-up; the panel's object is shown by `Show` and
/// hidden by its Close button. The logs grow while the panel is hidden.
class UIDebug : public engine::Cloneable<UIDebug, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Presentation; }
    /// The index of each button in `buttons`.
    enum class ButtonType : int {
        Close = 0,
        UIOnOff = 1,
        Money = 2,
        Popup_DebugOpen = 3,
        Popup_ShowDebugLog = 4,
        Popup_ShowErrorLog = 5,
        Popup_DebugClose = 6,
    };
    static constexpr int ButtonTypeCount = 7;
    static constexpr std::size_t kLogLimit = 10000; // characters a log may hold
    static constexpr std::size_t kLogCut = 1000;    // characters dropped when it grows past the limit

    // Set in the editor.
    std::vector<engine::Button*> buttons;     // indexed by ButtonType; an entry may be empty
    engine::GameObject* debugPopup = nullptr; // the log sub-panel
    engine::Text* debugText = nullptr;        // shows one of the logs

    bool debug = false;       // a development build (asked at Initialize)
    std::string debugLog;     // captured ordinary log lines
    std::string errorLog;     // captured errors and exceptions, each with where it came from
    bool debugLogView = true; // the text field shows debugLog (else errorLog)

    UIDebug() = default;
    UIDebug(const UIDebug& o);
    ~UIDebug() override;

    bool UIOnOff() const { return m_uiOnOff; }

    /// Attaches the buttons; in a development build starts capturing the log, otherwise hides the
    /// four log buttons.
    void Initialize();
    /// Shows the panel.
    void Show();
    /// One line of the game's log (development builds only).
    void OnLogMessageReceived(std::string_view message, std::string_view stackTrace, engine::LogLevel type);

    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    void SetUIOnOff(bool on) { m_uiOnOff = on; }
    engine::Button* ButtonAt(ButtonType type) const;
    void ShowLog(bool debugLogView);
    void RefreshText();
    void StopCapture();

    bool m_uiOnOff = false;
    int m_hook = 0; // the log hook while capturing, else 0
};
