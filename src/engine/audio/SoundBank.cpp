#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kEdgeFade = 0.004; // seconds faded in and out at each note's ends: no clicks

enum class Wave { Sine, Square };

/// A fixed-seed xorshift generator: the bank's noise is the same on every start.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1) {}
    /// Uniform in [-1, 1].
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483647.5f - 1.0f;
    }

  private:
    std::uint32_t m_state;
};

/// One note or burst laid over a buffer: when, how long, how loud, and its envelope (a linear attack,
/// then an exponential decay of `decay` per second).
struct Shape {
    double start = 0, length = 0.1, gain = 0.5, attack = 0.002, decay = 10;
};

class Synth {
  public:
    Synth(int rate, double seconds)
        : m_rate(rate), m_out(static_cast<std::size_t>(std::ceil(seconds * rate)), 0.0f) {}

    /// A tone gliding from `from` to `to` Hz. The square is its first three odd harmonics: round enough
    /// to sit under the game without buzzing.
    void Tone(const Shape& s, double from, double to, Wave wave) {
        double phase = 0;
        ForEach(s, [&](double t) {
            const double f = from + (to - from) * t / s.length;
            phase += kTwoPi * f / m_rate;
            if (wave == Wave::Sine) return std::sin(phase);
            return (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5) * 0.9;
        });
    }

    /// White noise through a one-pole low pass at `cutoff` Hz.
    void Burst(const Shape& s, double cutoff, std::uint32_t seed) {
        Noise noise(seed);
        const double k = 1.0 - std::exp(-kTwoPi * cutoff / m_rate);
        double low = 0;
        ForEach(s, [&](double) {
            low += k * (noise.Next() - low);
            return low * 2.0;
        });
    }

    /// Scales the buffer so that its loudest sample is `peak` (below 1).
    std::vector<float> Take(float peak) {
        float most = 0;
        for (float v : m_out)
            most = std::max(most, std::fabs(v));
        if (most > 0)
            for (float& v : m_out)
                v = std::clamp(v * peak / most, -1.0f, 1.0f);
        return std::move(m_out);
    }

  private:
    template <class Source> void ForEach(const Shape& s, Source source) {
        const auto first = static_cast<std::size_t>(s.start * m_rate);
        const auto count = static_cast<std::size_t>(s.length * m_rate);
        for (std::size_t i = 0; i < count && first + i < m_out.size(); ++i) {
            const double t = static_cast<double>(i) / m_rate;
            double env = std::min(1.0, t / s.attack) * std::exp(-s.decay * t);
            env *= std::min(1.0, (s.length - t) / kEdgeFade);
            m_out[first + i] += static_cast<float>(s.gain * env * source(t));
        }
    }

    double m_rate;
    std::vector<float> m_out;
};

// A bright two-note ping.
std::vector<float> BundleCollected(int rate) {
    Synth s(rate, 0.15);
    s.Tone({0.0, 0.06, 0.5, 0.002, 30}, 1318.5, 1318.5, Wave::Sine);
    s.Tone({0.045, 0.105, 0.5, 0.002, 28}, 1975.5, 1975.5, Wave::Sine);
    return s.Take(0.55f);
}

// A short falling tick.
std::vector<float> PaymentStep(int rate) {
    Synth s(rate, 0.08);
    s.Tone({0.0, 0.08, 0.5, 0.001, 45}, 880, 620, Wave::Square);
    return s.Take(0.4f);
}

// A rising major arpeggio.
std::vector<float> Purchase(int rate) {
    Synth s(rate, 0.6);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i)
        s.Tone({0.08 * i, 0.6 - 0.08 * i, 0.4, 0.004, 9}, notes[i], notes[i], Wave::Square);
    return s.Take(0.75f);
}

// A longer fanfare ending on a held chord with a sparkle an octave up.
std::vector<float> PlayerLevelUp(int rate) {
    Synth s(rate, 1.0);
    const double notes[] = {392.0, 523.25, 659.25, 783.99};
    for (int i = 0; i < 3; ++i)
        s.Tone({0.11 * i, 0.16, 0.45, 0.004, 12}, notes[i], notes[i], Wave::Square);
    s.Tone({0.33, 0.67, 0.45, 0.006, 3.5}, notes[3], notes[3], Wave::Square);
    s.Tone({0.33, 0.67, 0.3, 0.006, 3.5}, notes[1], notes[1], Wave::Sine);
    s.Tone({0.36, 0.6, 0.25, 0.003, 6}, 2 * notes[3], 2 * notes[3], Wave::Sine);
    return s.Take(0.8f);
}

// A locker door: a hollow knock, then the latch.
std::vector<float> Door(int rate) {
    Synth s(rate, 0.2);
    s.Tone({0.0, 0.12, 0.8, 0.001, 35}, 170, 95, Wave::Sine);
    s.Burst({0.0, 0.06, 0.5, 0.0005, 70}, 1800, 11);
    s.Burst({0.11, 0.05, 0.35, 0.0005, 140}, 4000, 23);
    return s.Take(0.65f);
}

// Running water: noise with its lows and highs taken off, filtered round the buffer so that the end
// flows into the start.
std::vector<float> Water(int rate) {
    const auto count = static_cast<std::size_t>(1.5 * rate);
    std::vector<float> white(count);
    Noise noise(97);
    for (float& v : white)
        v = noise.Next();
    const double kHigh = 1.0 - std::exp(-kTwoPi * 1400.0 / rate);
    const double kLow = 1.0 - std::exp(-kTwoPi * 250.0 / rate);
    std::vector<float> out(count);
    double soft = 0, softer = 0, low = 0; // two poles take the hiss off, one the rumble
    for (int pass = 0; pass < 2; ++pass)  // the first pass only settles the filters for the second
        for (std::size_t i = 0; i < count; ++i) {
            soft += kHigh * (white[i] - soft);
            softer += kHigh * (soft - softer);
            low += kLow * (softer - low);
            out[i] = static_cast<float>(softer - low);
        }
    float most = 0;
    for (float v : out)
        most = std::max(most, std::fabs(v));
    for (float& v : out)
        v = most > 0 ? v * 0.35f / most : 0;
    return out;
}

} // namespace

SoundBank::SoundBank(int sampleRate) : m_sampleRate(std::clamp(sampleRate, 8000, 192000)) {
    const int r = m_sampleRate;
    m_sounds[SoundIndex(SoundId::BundleCollected)] = BundleCollected(r);
    m_sounds[SoundIndex(SoundId::PaymentStep)] = PaymentStep(r);
    m_sounds[SoundIndex(SoundId::Purchase)] = Purchase(r);
    m_sounds[SoundIndex(SoundId::PlayerLevelUp)] = PlayerLevelUp(r);
    m_sounds[SoundIndex(SoundId::Door)] = Door(r);
    m_sounds[SoundIndex(SoundId::Water)] = Water(r);
}

} // namespace engine
