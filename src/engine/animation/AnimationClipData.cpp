/*
 * Checks a clip before it is stored and repairs what it can in place; only a bad length refuses
 * it.
 */
#include "engine/animation/AnimationClipData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

bool ValidateClip(AnimationClipData& clip, std::string_view owner) {
    std::string where = std::string(owner) + ", clip '" + clip.name + "'";
    if (!std::isfinite(clip.length) || clip.length < 0) {
        Log::Error(where + ": length " + std::to_string(clip.length) + " is not a length; clip refused");
        return false;
    }
    if (clip.loop && clip.length == 0) {
        Log::Warning(where + ": a looping clip of length 0; it plays once");
        clip.loop = false;
    }
    auto outside = [&](const AnimationEvent& e) {
        // Written as a negation so that a NaN time counts as outside too. With length 2, an event
        // at 2 stays and one at 2.1 goes.
        bool bad = !(e.time >= 0 && e.time <= clip.length);
        if (bad)
            Log::Error(where + ": event '" + e.name + "' at " + std::to_string(e.time) +
                       " s lies outside the clip; skipped");
        return bad;
    };
    std::erase_if(clip.events, outside);
    // NaN times are already gone, which the comparison needs for a valid order. Events at the same
    // time keep their given order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return true;
}

} // namespace engine
