#pragma once

#include "engine/audio/SoundId.h"

namespace engine {

/// Where the game's sound requests go: set by the platform on AudioEvents (the window sets one that
/// feeds its sound device). Called on the game's thread only.
class AudioSink {
  public:
    virtual ~AudioSink() = default;
    /// A one-shot sound, once.
    virtual void Play(SoundId id) = 0;
    /// A loop is wanted during this frame; it fades out after a frame in which nobody held it.
    virtual void HoldLoop(SoundId id) = 0;
};

} // namespace engine
