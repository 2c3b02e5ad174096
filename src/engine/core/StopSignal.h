#pragma once

#include <csignal>

namespace engine {

/// Asks a running game to end from outside the game: SIGINT (Ctrl+C), SIGTERM and SIGHUP (the terminal
/// or the session went away) set a flag that the frame loops read, so the game leaves through its quit
/// hook, which saves, instead of dying mid-frame. A second such signal ends the program at once.
class StopSignal {
  public:
    /// Installs the handlers; installing again is harmless.
    static void Install();
    /// A stop was asked for since the handlers were installed.
    static bool Requested() { return s_signal != 0; }
    /// The signal that asked, 0 when none did.
    static int Signal() { return s_signal; }

  private:
    static void OnSignal(int signal);
    static inline volatile std::sig_atomic_t s_signal = 0;
};

} // namespace engine
