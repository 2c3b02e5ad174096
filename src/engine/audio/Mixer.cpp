/*
 * Turns queued requests and loop levels into sample buffers. Mix first drains the queue into
 * voices through Start, so a request is heard in the buffer that picks it up, then adds the voices
 * and the ramped loops and scales the sum. Play and SetLoopLevel touch only the queue and atomics,
 * so voices and current loop levels need no lock.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>

namespace engine {

Mixer::Mixer(const SoundBank& bank) : m_bank(bank) {
    for (auto& level : m_loopTarget)
        level.store(0, std::memory_order_relaxed);
}

void Mixer::Play(SoundId id, float gain) {
    if (!Enabled() || SoundBank::Loops(id)) return;
    const std::uint32_t tail = m_queueTail.load(std::memory_order_relaxed);
    const std::uint32_t head = m_queueHead.load(std::memory_order_acquire);
    // The counters are not wrapped at the queue size, and unsigned subtraction gives the fill:
    // tail 70 and head 10 mean 60 waiting, with slot 70 % 64 = 6 written next.
    if (tail - head >= kQueueSize) return; // the device is behind: this one is dropped
    m_queue[tail % kQueueSize] = {id, std::clamp(gain, 0.0f, 1.0f)};
    // Released after the slot is written, so the acquire load in Mix sees the whole request.
    m_queueTail.store(tail + 1, std::memory_order_release);
}

void Mixer::SetLoopLevel(SoundId id, float level) {
    if (!SoundBank::Loops(id)) return;
    m_loopTarget[SoundIndex(id)].store(std::clamp(level, 0.0f, 1.0f), std::memory_order_relaxed);
}

int Mixer::ActiveVoices() const {
    return static_cast<int>(
        std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.active; }));
}

void Mixer::Start(const Request& request) {
    Voice* oldestSame = nullptr;
    Voice* oldest = nullptr;
    Voice* free = nullptr;
    int same = 0;
    for (Voice& v : m_voices) {
        if (!v.active) {
            if (!free) free = &v;
            continue;
        }
        if (!oldest || v.started < oldest->started) oldest = &v;
        if (v.id == request.id) {
            ++same;
            if (!oldestSame || v.started < oldestSame->started) oldestSame = &v;
        }
    }
    // A sound at its limit replaces its own oldest voice even when other voices are free. With no
    // free voice all are active, so oldest is set.
    Voice* slot = same >= kMaxSameSound ? oldestSame : free ? free : oldest;
    *slot = {true, request.id, request.gain, 0, ++m_started};
}

void Mixer::Silence() {
    m_queueHead.store(m_queueTail.load(std::memory_order_acquire), std::memory_order_release);
    for (Voice& v : m_voices)
        v.active = false;
    m_loopLevel.fill(0); // a loop still held comes back from quiet when switched on again
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    const auto n = static_cast<std::size_t>(frames);
    std::fill(out, out + n, 0.0f);
    if (!Enabled()) {
        Silence();
        return;
    }
    std::uint32_t head = m_queueHead.load(std::memory_order_relaxed);
    const std::uint32_t tail = m_queueTail.load(std::memory_order_acquire);
    for (; head != tail; ++head)
        Start(m_queue[head % kQueueSize]);
    // Published after the requests are copied out, so Play cannot overwrite a slot still being
    // read.
    m_queueHead.store(head, std::memory_order_release);

    for (Voice& v : m_voices) {
        if (!v.active) continue;
        const std::vector<float>& samples = m_bank.Samples(v.id);
        // The inner min keeps the unsigned subtraction from going below zero: 1000 samples at
        // position 900 leave 100 to add.
        const std::size_t count = std::min(n, samples.size() - std::min(samples.size(), v.position));
        for (std::size_t i = 0; i < count; ++i)
            out[i] += samples[v.position + i] * v.gain;
        v.position += count;
        if (v.position >= samples.size()) v.active = false;
    }

    // Level change per sample: at 48000 Hz a full ramp takes 3840 samples.
    const float step = 1.0f / (kLoopRamp * static_cast<float>(m_bank.SampleRate()));
    for (std::size_t s = 0; s < kSoundCount; ++s) {
        const float target = m_loopTarget[s].load(std::memory_order_relaxed);
        float& level = m_loopLevel[s];
        // Tests both values, so a released loop keeps sounding until its fade reaches 0.
        if (level <= 0 && target <= 0) continue;
        const std::vector<float>& samples = m_bank.Samples(static_cast<SoundId>(s));
        if (samples.empty()) continue;
        std::size_t& position = m_loopPosition[s];
        for (std::size_t i = 0; i < n; ++i) {
            level = level < target ? std::min(target, level + step) : std::max(target, level - step);
            out[i] += samples[position] * level;
            if (++position >= samples.size()) position = 0;
        }
    }

    // Overlapping sounds can sum past 1: 2.0 becomes 1.4 after the gain and is clipped to 1.
    for (std::size_t i = 0; i < n; ++i)
        out[i] = std::clamp(out[i] * kMasterGain, -1.0f, 1.0f);
}

} // namespace engine
