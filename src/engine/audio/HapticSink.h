#pragma once

namespace engine {

/// Where the game's rumble requests go: set by the platform on Haptics (the window sets one that
/// drives the gamepad). Called on the game's thread only.
class HapticSink {
  public:
    virtual ~HapticSink() = default;
    /// Rumbles at `strength` (0..1) for `ms` milliseconds; a strength or time of 0 stops a rumble.
    virtual void Rumble(float strength, int ms) = 0;
};

} // namespace engine
