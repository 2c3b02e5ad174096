#pragma once

namespace engine {

/// One key of an AnimationCurve: a value at a time, with the slopes on its two sides (value per second).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;  // slope arriving at this key from the left
    float outTangent = 0; // slope leaving this key to the right
};

} // namespace engine
