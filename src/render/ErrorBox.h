#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace render {

/// Tells a player who started the game from a desktop, with no terminal to read, why it stopped.
///
/// First the system's message box; where that cannot be shown (a desktop without the dialog helper
/// SDL asks for), a small window of the game's own: the title, the message wrapped in the game's
/// font, white on dark, and "Press any key or click to close." It stays until a key, a click or
/// closing the window.
class ErrorBox {
  public:
    ErrorBox() = delete;

    /// How the game's own window went.
    enum class Answer : std::uint8_t {
        Closed,   ///< a key, a click or closing the window
        TimedOut, ///< InWindow::timeoutMs passed first
        NoWindow, ///< no window can be opened (no display), or nothing can be drawn in it
    };
    /// For tests: how long the game's own window waits, and a picture of it.
    struct InWindow {
        std::uint32_t timeoutMs = 0; ///< 0: no limit
        std::string screenshotFile;  ///< a PNG of its first frame, when set
    };

    /// The system's message box with an OK button, else the game's own window; false when neither
    /// can be shown (no display).
    static bool Show(const std::string& title, const std::string& message);
    /// Shows the message in a system box: true when shown, else false with the reason in `error`.
    using SystemBox =
        std::function<bool(const std::string& title, const std::string& message, std::string& error)>;
    /// Show with the system box given (SDL's, or a test's) and the game's own window as `how` says.
    static bool Show(const std::string& title, const std::string& message, const SystemBox& system,
                     const InWindow& how);
    /// The game's own window alone.
    static Answer ShowInWindow(const std::string& title, const std::string& message, const InWindow& how);
};

} // namespace render
