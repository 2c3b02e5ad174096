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
    /// The window's first size in points.
    int width = 1280;
    int height = 720;
};

} // namespace render
