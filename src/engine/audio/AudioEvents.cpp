/*
 * Passes each sound request straight to the current sink, if there is one.
 */
#include "engine/audio/AudioEvents.h"

#include "engine/audio/AudioSink.h"

namespace engine {

void AudioEvents::Play(SoundId id) {
    if (s_sink) s_sink->Play(id);
}

void AudioEvents::HoldLoop(SoundId id) {
    if (s_sink) s_sink->HoldLoop(id);
}

} // namespace engine
