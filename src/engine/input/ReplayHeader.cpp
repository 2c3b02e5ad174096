/*
 * Converts the replay header to JSON and back. Both directions share their key names and reading
 * rejects unlisted keys, so a new field goes into ToJson, FromJson and the key lists together.
 */
#include "engine/input/ReplayHeader.h"

#include "engine/content/JsonReader.h"

namespace engine {

nlohmann::ordered_json ReplayHeader::ToJson() const {
    // `save` is a plain json and the result an ordered_json, which are different types, so the
    // save records cross over as text.
    return {{"replay", kMagic},
            {"version", version},
            {"build", build},
            {"seed", seed},
            {"content", content},
            {"save", nlohmann::ordered_json::parse(save.dump())},
            {"options",
             {{"frame_time", frameTime},
              {"speed", speed},
              {"fixed_step", static_cast<double>(fixedStep)},
              {"window", window}}}};
}

ReplayHeader ReplayHeader::FromJson(const JsonReader& r) {
    r.OnlyKeys({"replay", "version", "build", "seed", "content", "save", "options"});
    ReplayHeader h;
    r.Read("version", h.version);
    r.Read("build", h.build);
    const JsonReader seed = r.Child("seed");
    // A negative number is held as signed and 1.0 as floating point, so both are refused here
    // instead of being converted to some other seed.
    if (!seed.Json().is_number_unsigned())
        seed.Fail("expected a whole number from 0 to 18446744073709551615");
    h.seed = seed.Json().get<std::uint64_t>();
    r.Read("content", h.content);
    const JsonReader save = r.Child("save");
    save.ExpectObject();
    for (auto it = save.Json().begin(); it != save.Json().end(); ++it) {
        const JsonReader record = save.Child(it.key());
        if (record.Json().is_null()) continue;
        record.OnlyKeys({"version", "document"});
        // The value is dropped: the call only makes sure that the version is there and is an int.
        record.Get<int>("version");
        record.Child("document").ExpectObject();
    }
    h.save = save.Json();
    const JsonReader options = r.Child("options");
    options.OnlyKeys({"frame_time", "speed", "fixed_step", "window"});
    options.Read("frame_time", h.frameTime);
    options.Read("speed", h.speed);
    options.Read("fixed_step", h.fixedStep);
    options.Read("window", h.window);
    // The negated comparisons also refuse NaN, which `<= 0` would let through.
    if (!(h.frameTime > 0)) options.Fail("frame_time", "expected a positive number");
    if (!(h.speed > 0)) options.Fail("speed", "expected a positive number");
    if (!(h.fixedStep > 0)) options.Fail("fixed_step", "expected a positive number");
    return h;
}

} // namespace engine
