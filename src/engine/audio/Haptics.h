#pragma once

namespace engine {

class HapticSink;

/// How the game asks for a rumble of the player's device without knowing the platform. Without a sink
/// (a headless run, or no gamepad support) a request does nothing. Game thread only.
class Haptics {
  public:
    /// A light rumble: a purchase.
    static constexpr float kLightStrength = 0.35f;
    static constexpr int kLightMs = 120;
    /// A stronger, longer one: the player's level-up.
    static constexpr float kStrongStrength = 0.6f;
    static constexpr int kStrongMs = 260;

    static void SetSink(HapticSink* sink) { s_sink = sink; }
    static HapticSink* Sink() { return s_sink; }

    static void Rumble(float strength, int ms);

  private:
    static inline HapticSink* s_sink = nullptr;
};

} // namespace engine
