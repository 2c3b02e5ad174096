/*
 * Collects a frame's requests as counts and one strongest rumble, then EndFrame turns them into
 * mixer and device calls and clears them. Without that call, requests would pile up into the next
 * frame.
 */
#include "engine/audio/FeedbackRouter.h"

#include <algorithm>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"

namespace engine {

void FeedbackRouter::Play(SoundId id) {
    ++m_played[SoundIndex(id)];
}

void FeedbackRouter::HoldLoop(SoundId id) {
    ++m_held[SoundIndex(id)];
}

void FeedbackRouter::Rumble(float strength, int ms) {
    if (strength > m_rumbleStrength || (strength == m_rumbleStrength && ms > m_rumbleMs)) {
        m_rumbleStrength = strength;
        m_rumbleMs = ms;
    }
}

float FeedbackRouter::LoopLevel(int holders) {
    // One holder gives 0.45, three give 0.75, and five or more reach the cap of 1.
    return holders <= 0 ? 0.0f : std::min(1.0f, 0.45f + 0.15f * static_cast<float>(holders - 1));
}

void FeedbackRouter::EndFrame(bool soundOn, bool hapticOn) {
    if (m_mixer) {
        // Switched first because the mixer ignores Play while disabled.
        m_mixer->SetEnabled(soundOn);
        for (std::size_t s = 0; s < kSoundCount; ++s) {
            const auto id = static_cast<SoundId>(s);
            // Loops get a level even when nobody holds them, since the 0 is what fades them out. A
            // one-shot asked for once plays at 0.75, twice at 0.85, four or more times at 1.
            if (SoundBank::Loops(id))
                m_mixer->SetLoopLevel(id, soundOn ? LoopLevel(m_held[s]) : 0.0f);
            else if (soundOn && m_played[s] > 0)
                m_mixer->Play(id, std::min(1.0f, 0.75f + 0.1f * static_cast<float>(m_played[s] - 1)));
        }
    }
    if (m_rumble) {
        if (hapticOn && m_rumbleStrength > 0 && m_rumbleMs > 0)
            m_rumble->Rumble(std::min(1.0f, m_rumbleStrength), m_rumbleMs);
        else if (!hapticOn && m_hapticOn)
            m_rumble->Rumble(0, 0); // switched off: a rumble still running stops now
    }
    // Remembered so the stop above is sent once, on the change.
    m_hapticOn = hapticOn;
    m_played.fill(0);
    m_held.fill(0);
    m_rumbleStrength = 0;
    m_rumbleMs = 0;
}

} // namespace engine
