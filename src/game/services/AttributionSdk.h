#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

// The names the journal writes ("sandbox", "info", ...).
template <> struct engine::EnumNames<AttributionEnvironment> {
    static std::span<const std::pair<std::string_view, AttributionEnvironment>> Get();
};
template <> struct engine::EnumNames<AttributionLogLevel> {
    static std::span<const std::pair<std::string_view, AttributionLogLevel>> Get();
};

/// How the install-attribution service is started.
struct AttributionConfig {
    std::string appToken; // a secret: never written to a log or the journal
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool sendInBackground = false;

    AttributionConfig() = default;
    AttributionConfig(std::string token, AttributionEnvironment env, bool allowSuppress)
        : appToken(std::move(token)), environment(env), allowSuppressLogLevel(allowSuppress) {}
};

/// Our install-attribution layer: the service's component, attached to its own scene object and
/// started with a configuration. The start is recorded in the analytics journal, without the token.
class AttributionSdk : public engine::Cloneable<AttributionSdk, engine::Behaviour> {
  public:
    /// Starts once; a second call changes nothing.
    void StartSdk(const AttributionConfig& config);
    bool Started() const { return m_started; }
    const AttributionConfig& Config() const { return m_config; }

  private:
    AttributionConfig m_config;
    bool m_started = false;
};
