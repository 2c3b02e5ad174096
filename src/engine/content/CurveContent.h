#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/content/JsonReader.h"

namespace engine {

/// Reads a curve over normalised time 0..1: a list of keys {"time", "value", optional "inTangent",
/// "outTangent"} with times in [0, 1], or one of the names "Linear" and "EaseInOut" (0 to 1 over 0 to 1).
void ReadCurve(const JsonReader& r, AnimationCurve& out);
/// The same for member `key`, when present.
void OptionalCurve(const JsonReader& r, std::string_view key, AnimationCurve& out);

} // namespace engine
