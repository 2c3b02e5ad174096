#pragma once

#include <cstdint>
#include <string>

namespace render {

/// How the program's window runs.
struct WindowSettings {
    /// Wait for the display's refresh between frames.
    bool vsync = true;
    /// After `frames` frames, write a picture of the window here (PNG) and close.
    std::string screenshotFile;
    /// Close after this many frames (0: no limit). A counted run advances the game 1/60 s a frame,
    /// whatever the machine's speed, so its pictures do not depend on it.
    std::uint64_t frames = 0;
    /// Close after this much game time in seconds (0: no limit).
    double seconds = 0;
    /// The settings file that remembers the window's size, place and fullscreen between runs
    /// (engine::WindowStateFile); empty: the window opens at its first size for the screen and is not
    /// remembered.
    std::string windowFile;
    /// The size asked for in points (--window), centred on the main display whatever its size; 0:
    /// the first size for the screen, or the remembered one.
    int width = 0, height = 0;
};

} // namespace render
