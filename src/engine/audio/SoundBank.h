#pragma once

#include <array>
#include <vector>

#include "engine/audio/SoundId.h"

namespace engine {

/// The game's sounds, synthesized when it is made: no audio file is read. Each sound is mono float
/// samples in [-1, 1] at the bank's sample rate, built from sine, square and noise sources shaped by
/// envelopes. The noise comes from the bank's own generator with a fixed seed, so the same rate always
/// gives the same samples (the game's random streams are never drawn).
///
/// The water loop is a soft low-passed noise whose end runs smoothly into its start, so that it can be
/// played round and round without a click.
class SoundBank {
  public:
    static constexpr int kDefaultSampleRate = 44100;

    /// `sampleRate` is clamped to 8000..192000.
    explicit SoundBank(int sampleRate = kDefaultSampleRate);

    int SampleRate() const { return m_sampleRate; }
    const std::vector<float>& Samples(SoundId id) const { return m_sounds[SoundIndex(id)]; }
    /// True for the sounds that loop while held (the water).
    static bool Loops(SoundId id) { return id == SoundId::Water; }

  private:
    int m_sampleRate;
    std::array<std::vector<float>, kSoundCount> m_sounds;
};

} // namespace engine
