/*
 * Turns a curve's description, either a preset name or a list of keys, into an AnimationCurve. The
 * caller's curve is assigned only after the description has passed its checks, so a refused one
 * leaves it as it was.
 */
#include "engine/content/CurveContent.h"

namespace engine {

void ReadCurve(const JsonReader& r, AnimationCurve& out) {
    if (r.Json().is_string()) {
        const std::string name = r.Json().get<std::string>();
        if (name == "Linear")
            out = AnimationCurve::Linear(0, 0, 1, 1);
        else if (name == "EaseInOut")
            out = AnimationCurve::EaseInOut(0, 0, 1, 1);
        else
            r.Fail("unknown curve \"" + name + "\" (expected Linear, EaseInOut or a list of keys)");
        return;
    }
    r.ExpectArray();
    if (r.Size() == 0) r.Fail("a curve needs at least one key");
    std::vector<Keyframe> keys(r.Size());
    for (std::size_t i = 0; i < r.Size(); ++i) {
        JsonReader k = r.At(i);
        k.OnlyKeys({"time", "value", "inTangent", "outTangent"});
        k.Read("time", keys[i].time);
        k.Read("value", keys[i].value);
        // An omitted tangent keeps the value a fresh Keyframe starts with.
        k.Optional("inTangent", keys[i].inTangent);
        k.Optional("outTangent", keys[i].outTangent);
        if (keys[i].time < 0 || keys[i].time > 1) k.Fail("time", "must lie between 0 and 1");
    }
    out = AnimationCurve(std::move(keys));
}

void OptionalCurve(const JsonReader& r, std::string_view key, AnimationCurve& out) {
    // Without the member the caller's curve stays, which lets callers set a default first.
    if (r.Has(key)) ReadCurve(r.Child(key), out);
}

} // namespace engine
