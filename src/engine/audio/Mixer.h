#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/SoundBank.h"

namespace engine {

/// Mixes the bank's sounds into mono float buffers for the sound device.
///
/// Two threads use it: the game's, which asks for sounds (Play), sets the loops' levels and throws the
/// master switch, and the device's, which calls Mix. Requests go through a fixed lock-free queue read
/// by Mix; the switch and the loop levels are atomics. Nothing here reads or writes game state.
///
/// Up to `kMaxVoices` sounds play at once, at most `kMaxSameSound` of one kind (a new one replaces the
/// oldest of its kind, or the oldest of all when every voice plays). With the switch off Mix writes
/// silence and forgets every voice, queued request and loop, so switching off silences the very next
/// buffer and switching on again starts from quiet.
class Mixer {
  public:
    static constexpr int kMaxVoices = 16;
    static constexpr int kMaxSameSound = 4;
    static constexpr float kMasterGain = 0.7f;
    /// Seconds a loop takes to go from silent to full (or back).
    static constexpr float kLoopRamp = 0.08f;

    explicit Mixer(const SoundBank& bank);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- the game's thread ---
    /// Queues a one-shot sound at `gain` (0..1). Ignored while switched off or when the queue is full.
    void Play(SoundId id, float gain = 1.0f);
    /// How loud a loop plays (0 stops it); only loops (SoundBank::Loops) take a level.
    void SetLoopLevel(SoundId id, float level);
    /// The master switch; off by default.
    void SetEnabled(bool on) { m_enabled.store(on, std::memory_order_release); }
    bool Enabled() const { return m_enabled.load(std::memory_order_acquire); }

    // --- the device's thread ---
    /// Writes `frames` mono samples in [-1, 1] to `out`.
    void Mix(float* out, int frames);
    /// One-shot voices now playing.
    int ActiveVoices() const;

    const SoundBank& Bank() const { return m_bank; }

  private:
    struct Request {
        SoundId id = SoundId::BundleCollected;
        float gain = 1;
    };
    struct Voice {
        bool active = false;
        SoundId id = SoundId::BundleCollected;
        float gain = 1;
        std::size_t position = 0;
        std::uint64_t started = 0;
    };
    static constexpr std::uint32_t kQueueSize = 64; // a power of two

    void Start(const Request& request);
    void Silence();

    const SoundBank& m_bank;
    std::array<Request, kQueueSize> m_queue{};
    std::atomic<std::uint32_t> m_queueHead{0}; // next to read (device thread)
    std::atomic<std::uint32_t> m_queueTail{0}; // next to write (game thread)
    std::atomic<bool> m_enabled{false};
    std::array<std::atomic<float>, kSoundCount> m_loopTarget{};

    // Owned by the device's thread.
    std::array<Voice, kMaxVoices> m_voices{};
    std::array<float, kSoundCount> m_loopLevel{};
    std::array<std::size_t, kSoundCount> m_loopPosition{};
    std::uint64_t m_started = 0;
};

} // namespace engine
