#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A named moment of a clip ("DoorOpen" at 0.4 s); reaches the AnimationEventSink components of the
/// animated object when playback crosses it.
struct AnimationEvent {
    float time = 0;
    std::string name;
};

/// What the game knows of an animation clip: its name, length in seconds, whether it loops, and its
/// events. The renderer poses the model from the clip name and the normalised time.
struct AnimationClipData {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationEvent> events;
};

/// Makes a clip safe to play: refuses a negative or non-finite length, plays a looping clip of length 0
/// once, drops events outside [0, length] and sorts the rest by time. Problems are logged naming
/// `owner` (the controller or object the clip belongs to). Returns false when the clip is refused.
bool ValidateClip(AnimationClipData& clip, std::string_view owner);

} // namespace engine
