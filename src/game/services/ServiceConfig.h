#pragma once

#include <functional>
#include <string>
#include <string_view>

/// The settings of the outside services: the ad-mediation SDK key, the attribution app token, the
/// analytics provider's privacy-policy address, the game's own privacy-policy address and the frames
/// the ad-mediation start takes, and the hidden tap sequence that opens the debug panel
/// ("DebugTapCount", "DebugTimeWindow", optional).
///
/// Read from config.json in the content folder; each value can be overridden by an environment
/// variable (BATHHOUSE_SDK_KEY, BATHHOUSE_APP_TOKEN, BATHHOUSE_ANALYTICS_PRIVACY_URL,
/// BATHHOUSE_PRIVACY_URL, BATHHOUSE_AD_START_FRAMES). The key and the token are secrets: no message,
/// log line or journal line ever shows them.
struct ServiceConfig {
    static constexpr const char* kFileName = "config.json";
    /// Reads an environment variable; null when unset.
    using EnvironmentLookup = std::function<const char*(const char* name)>;

    std::string sdkKey;              // 86 letters, digits, '-' or '_'
    std::string appToken;            // 12 lowercase letters or digits
    std::string analyticsPrivacyUrl; // an http(s) address
    std::string privacyPolicyUrl;    // an http(s) address
    int adStartDelayFrames = 1;      // 1 to 600
    int debugTapCount = 5;           // taps on the first hidden area of the options popup, 1 to 100
    float debugTimeWindow = 10.0f;   // seconds the whole hidden tap sequence may take, above 0

    /// Reads the file and applies the environment. Throws engine::ContentError naming the file (or the
    /// environment variable) and the setting when one is missing or malformed; the value is never shown.
    static ServiceConfig Read(const std::string& path, const EnvironmentLookup& environment);
    static ServiceConfig Read(const std::string& path);
    /// The same from the file's text; `source` names it in the error lines.
    static ServiceConfig ReadText(std::string_view text, const std::string& source,
                                  const EnvironmentLookup& environment);
};
