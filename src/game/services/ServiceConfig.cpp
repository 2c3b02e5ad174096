#include "game/services/ServiceConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "engine/content/ContentError.h"
#include "engine/content/JsonParser.h"
#include "engine/content/JsonReader.h"

namespace {

// The cast is needed because isalnum is undefined for negative values, which a non-ASCII byte in a
// plain char can be.
bool IsKeyChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}
bool IsTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// True for an empty string, so callers test the length as well.
bool AllOf(const std::string& s, bool (*ok)(char)) {
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}

bool IsAddress(const std::string& s) {
    return (s.rfind("https://", 0) == 0 && s.size() > 8) || (s.rfind("http://", 0) == 0 && s.size() > 7);
}

/// One setting: from the file, then the environment; `where` names the source of the value in errors.
struct Setting {
    const char* key;
    const char* variable;
};

constexpr Setting kSdkKey{"AdMediationSdkKey", "BATHHOUSE_SDK_KEY"};
constexpr Setting kAppToken{"AttributionAppToken", "BATHHOUSE_APP_TOKEN"};
constexpr Setting kAnalyticsPrivacy{"AnalyticsPrivacyPolicyUrl", "BATHHOUSE_ANALYTICS_PRIVACY_URL"};
constexpr Setting kPrivacy{"PrivacyPolicyUrl", "BATHHOUSE_PRIVACY_URL"};
constexpr Setting kDelay{"AdMediationStartDelayFrames", "BATHHOUSE_AD_START_FRAMES"};
constexpr const char* kTapCount = "DebugTapCount";
constexpr const char* kTimeWindow = "DebugTimeWindow";

bool IsSetting(std::string_view k) {
    return k == kSdkKey.key || k == kAppToken.key || k == kAnalyticsPrivacy.key || k == kPrivacy.key ||
           k == kDelay.key || k == kTapCount || k == kTimeWindow;
}

/// The part of a JSON path an error line may show: its steps while each is a setting's name or an
/// array index (any other key could be a secret left where a name stands); "/" when none is.
std::string ShownPath(const std::string& path) {
    std::string shown;
    for (std::size_t at = 1; at < path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string_view step(path.data() + at, end - at);
        const bool index = !step.empty() &&
                           std::all_of(step.begin(), step.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!index && !IsSetting(step)) break;
        shown += "/" + std::string(step);
        at = end + 1;
    }
    return shown.empty() ? "/" : shown;
}

} // namespace

namespace {

/// The settings of a parsed file (`path` names it) with the environment applied.
ServiceConfig ReadDocument(const nlohmann::json& doc, const std::string& path,
                           const ServiceConfig::EnvironmentLookup& environment) {
    engine::JsonReader root(doc, path);
    root.ExpectObject();
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!IsSetting(it.key())) root.Fail(it.key(), "unknown setting");

    ServiceConfig c;
    // Where each value came from, for the error line.
    auto text = [&](const Setting& s, std::string& out, std::string& source) {
        source = path + ": /" + s.key;
        if (const char* env = environment ? environment(s.variable) : nullptr; env && *env) {
            out = env;
            source = std::string("environment ") + s.variable;
            return;
        }
        root.Read(s.key, out);
    };
    auto fail = [](const std::string& source, const std::string& message) {
        // The source is "file: /key" or "environment NAME"; ContentError joins file and field.
        auto colon = source.find(": ");
        if (colon == std::string::npos) throw engine::ContentError(source, "value", message);
        throw engine::ContentError(source.substr(0, colon), source.substr(colon + 2), message);
    };

    std::string source;
    text(kSdkKey, c.sdkKey, source);
    if (c.sdkKey.size() != 86 || !AllOf(c.sdkKey, IsKeyChar))
        fail(source, "expected 86 letters, digits, '-' or '_' (got " + std::to_string(c.sdkKey.size()) +
                         " characters; the value is not shown)");
    text(kAppToken, c.appToken, source);
    if (c.appToken.size() != 12 || !AllOf(c.appToken, IsTokenChar))
        fail(source, "expected 12 lowercase letters or digits (got " + std::to_string(c.appToken.size()) +
                         " characters; the value is not shown)");
    text(kAnalyticsPrivacy, c.analyticsPrivacyUrl, source);
    if (!IsAddress(c.analyticsPrivacyUrl)) fail(source, "expected an http:// or https:// address");
    text(kPrivacy, c.privacyPolicyUrl, source);
    if (!IsAddress(c.privacyPolicyUrl)) fail(source, "expected an http:// or https:// address");

    const char* env = environment ? environment(kDelay.variable) : nullptr;
    if (env && *env) {
        std::string v = env;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), c.adStartDelayFrames);
        if (ec != std::errc() || end != v.data() + v.size())
            fail(std::string("environment ") + kDelay.variable, "expected a whole number of frames");
        source = std::string("environment ") + kDelay.variable;
    } else {
        root.Optional(kDelay.key, c.adStartDelayFrames);
        source = path + ": /" + kDelay.key;
    }
    if (c.adStartDelayFrames < 1 || c.adStartDelayFrames > 600) fail(source, "expected 1 to 600 frames");
    if (root.Optional(kTapCount, c.debugTapCount) && (c.debugTapCount < 1 || c.debugTapCount > 100))
        root.Fail(kTapCount, "expected 1 to 100 taps");
    if (root.Optional(kTimeWindow, c.debugTimeWindow) && !(c.debugTimeWindow > 0))
        root.Fail(kTimeWindow, "expected a time above 0 seconds");
    return c;
}

} // namespace

ServiceConfig ServiceConfig::Read(const std::string& path) {
    return Read(path, [](const char* name) -> const char* { return std::getenv(name); });
}

ServiceConfig ServiceConfig::Read(const std::string& path, const EnvironmentLookup& environment) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw engine::ContentError(path, "/", "cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    return ReadText(std::move(text).str(), path, environment);
}

ServiceConfig ServiceConfig::ReadText(std::string_view text, const std::string& source,
                                      const EnvironmentLookup& environment) {
    nlohmann::json doc;
    engine::JsonParser::Failure failure;
    if (!engine::JsonParser::Parse(text, source, doc, failure)) {
        // The parser's path names the keys it was in and its syntax errors end with the text it last
        // read, either of which may be a secret: the line keeps what went wrong, where in the text, and
        // the path as far as it goes through settings.
        const std::string path = ShownPath(failure.path);
        if (failure.kind != engine::JsonParser::Failure::Kind::Syntax)
            throw engine::ContentError(source, path, failure.message);
        std::string message = failure.message.substr(0, failure.message.find("; last read: "));
        if (path != "/") message += " (in " + path + ")";
        throw engine::ContentError(source, "/", "not valid JSON: " + message + "; the text is not shown");
    }
    return ReadDocument(doc, source, environment);
}
