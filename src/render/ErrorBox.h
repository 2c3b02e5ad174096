#pragma once

#include <string>

namespace render {

/// Tells a player who started the game from a desktop, with no terminal to read, why it stopped.
class ErrorBox {
  public:
    ErrorBox() = delete;

    /// A message box with an OK button; false when none can be shown (no display).
    static bool Show(const std::string& title, const std::string& message);
};

} // namespace render
