#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/animation/AnimationClipData.h"

namespace engine {

/// The clock of one clip being played, shared by Animator and Animation: time within the clip, looping
/// or holding at the end, and the events crossed by each step.
///
/// A step from time a to time b fires the events in (a, b]; the first step after Start also fires
/// those at exactly a (time 0). A looping clip that wraps fires (a, length], then [0, rest], so every
/// event fires once per pass. Events fire in time order.
class ClipPlayback {
  public:
    /// Plays `clip` from time 0 (nullptr: nothing). The clip must outlive the playback or be rebound.
    void Start(const AnimationClipData* clip) {
        m_clip = clip;
        m_time = 0;
        m_fresh = clip != nullptr;
        ++m_generation;
    }
    /// Points at an equal copy of the clip (after the owner was cloned), keeping the time.
    void Rebind(const AnimationClipData* clip) { m_clip = clip; }

    const AnimationClipData* Clip() const { return m_clip; }
    /// Seconds into the clip, in [0, length].
    float Time() const { return m_time; }
    /// Time over length, in [0, 1]; 1 for a clip of length 0.
    float NormalizedTime() const {
        if (!m_clip) return 0;
        return m_clip->length > 0 ? m_time / m_clip->length : 1.0f;
    }
    /// A clip that does not loop has been played to its end.
    bool Finished() const { return m_clip && !m_clip->loop && !m_fresh && m_time >= m_clip->length; }

    /// Moves the clock by `dt` seconds (negative counts as 0) and calls `fire(name)` for each event
    /// crossed. `fire` returns false to stop (its owner was switched off); a Start from inside `fire`
    /// also ends the step, so the events of a clip that was replaced are not fired.
    template <class Fire> void Advance(float dt, Fire&& fire) {
        if (!m_clip) return;
        const AnimationClipData& clip = *m_clip;
        const float length = clip.length;
        const bool inclusive = m_fresh;
        m_fresh = false;
        const float from = m_time;
        const float to = from + (dt > 0 ? dt : 0.0f);
        if (!clip.loop || length <= 0 || to < length) {
            m_time = to < length ? to : length;
            FireBetween(clip, from, m_time, inclusive, fire);
            return;
        }
        // Wrapped: whole passes in between fire all their events too (a bounded number of them).
        float rest = to - length;
        int passes = 0;
        while (rest >= length && passes < kMaxPassesPerStep) {
            rest -= length;
            ++passes;
        }
        if (rest >= length) rest = std::fmod(rest, length);
        m_time = rest;
        if (!FireBetween(clip, from, length, inclusive, fire)) return;
        for (int i = 0; i < passes; ++i)
            if (!FireBetween(clip, 0, length, true, fire)) return;
        FireBetween(clip, 0, rest, true, fire);
    }

  private:
    static constexpr int kMaxPassesPerStep = 64;

    template <class Fire>
    bool FireBetween(const AnimationClipData& clip, float from, float to, bool inclusive, Fire& fire) {
        const std::uint32_t generation = m_generation;
        for (const AnimationEvent& e : clip.events) {
            if (e.time > to) break;
            if (e.time < from || (!inclusive && e.time == from)) continue;
            if (!fire(std::string_view(e.name)) || generation != m_generation) return false;
        }
        return true;
    }

    const AnimationClipData* m_clip = nullptr;
    float m_time = 0;
    bool m_fresh = false; // started and not yet stepped: the first step includes time 0
    std::uint32_t m_generation = 0;
};

} // namespace engine
