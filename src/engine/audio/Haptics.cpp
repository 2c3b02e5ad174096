/*
 * Hands each rumble request to the current sink, or drops it.
 */
#include "engine/audio/Haptics.h"

#include "engine/audio/HapticSink.h"

namespace engine {

void Haptics::Rumble(float strength, int ms) {
    if (s_sink) s_sink->Rumble(strength, ms);
}

} // namespace engine
