#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class JsonReader;

/// The first line of a replay file: everything a run started from, so that playing its input again
/// gives the same game (see docs/replay-format.md).
struct ReplayHeader {
    /// The replay format. Raised whenever a file of the old format would play differently.
    static constexpr int kVersion = 2;
    /// The value of the "replay" key that marks the first line of a replay file.
    static constexpr const char* kMagic = "bathhouse";

    int version = kVersion;
    /// Which build recorded it; another build of the same format should play it the same.
    std::string build;
    std::uint64_t seed = 1;
    /// The content folder's fingerprint (ContentFingerprint).
    std::string content;
    /// The save records as they were when the run started: record key to {"version": n, "document":
    /// {...}}, or to null when the record was absent.
    nlohmann::json save = nlohmann::json::object();
    // What the run was asked for: the frame time, and the steps of it a counted headless frame runs
    // (1 in the window, whose pace lines tell the speeds the player chose).
    double frameTime = 1.0 / 60.0;
    double speed = 1.0;
    float fixedStep = 0.02f;
    bool window = false;

    /// The header line's object, "replay" and "version" first.
    nlohmann::ordered_json ToJson() const;
    /// Reads the fields after "replay" and "version" have been checked; throws ContentError naming the
    /// field when one is missing or wrong.
    static ReplayHeader FromJson(const JsonReader& r);
};

} // namespace engine
