#pragma once

#include <array>

#include "engine/audio/AudioSink.h"
#include "engine/audio/HapticSink.h"

namespace engine {

class Mixer;

/// The platform's side of the game's sound and rumble requests: it gathers what a frame asked for and,
/// once the frame has run, hands it to the mixer and the rumble device as the player's switches allow.
///
/// Sound: each one-shot asked for in the frame plays once (a little louder when several asked at
/// once); a loop plays while held, louder the more held it (the water of several shower heads). With
/// sound off the mixer is switched off, which silences it at once, loops included.
/// Rumble: the strongest request of the frame goes to the device while the haptic switch is on;
/// switching it off stops a rumble that is running, and with it off the device is never called.
///
/// Game thread only; the mixer does the crossing to the device's thread. Either output may be absent.
class FeedbackRouter : public AudioSink, public HapticSink {
  public:
    FeedbackRouter(Mixer* mixer, HapticSink* rumble) : m_mixer(mixer), m_rumble(rumble) {}

    void Play(SoundId id) override;
    void HoldLoop(SoundId id) override;
    void Rumble(float strength, int ms) override;

    /// Once a frame, after the game ran (or did not, when paused), with the saved switches.
    void EndFrame(bool soundOn, bool hapticOn);

    /// The loop level for `holders` holding it in a frame: 0 for none, rising to 1.
    static float LoopLevel(int holders);

  private:
    Mixer* m_mixer;
    HapticSink* m_rumble;
    std::array<int, kSoundCount> m_played{};
    std::array<int, kSoundCount> m_held{};
    float m_rumbleStrength = 0;
    int m_rumbleMs = 0;
    bool m_hapticOn = false;
};

} // namespace engine
