#pragma once

#include "engine/audio/SoundId.h"

namespace engine {

class AudioSink;

/// How the game asks for sounds without knowing the platform: one line where something is heard.
/// Without a sink (a headless run) a request does nothing. Nothing the game decides may depend on a
/// request: they only go out. Game thread only.
class AudioEvents {
  public:
    static void SetSink(AudioSink* sink) { s_sink = sink; }
    static AudioSink* Sink() { return s_sink; }

    static void Play(SoundId id);
    /// See AudioSink::HoldLoop.
    static void HoldLoop(SoundId id);

  private:
    static inline AudioSink* s_sink = nullptr;
};

} // namespace engine
