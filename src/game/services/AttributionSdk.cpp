#include "game/services/AttributionSdk.h"

#include "game/services/AnalyticsJournal.h"

void AttributionSdk::StartSdk(const AttributionConfig& config) {
    if (m_started) return;
    m_started = true;
    m_config = config;
    AnalyticsJournal::Record("attribution", "start",
                             {{"environment", Name(config.environment)},
                              {"log_level", Name(config.logLevel)},
                              {"allow_suppress_log_level", config.allowSuppressLogLevel},
                              {"send_in_background", config.sendInBackground},
                              {"has_app_token", !config.appToken.empty()}});
}

const char* AttributionSdk::Name(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* AttributionSdk::Name(AttributionLogLevel level) {
    switch (level) {
    case AttributionLogLevel::Verbose:
        return "verbose";
    case AttributionLogLevel::Debug:
        return "debug";
    case AttributionLogLevel::Info:
        return "info";
    case AttributionLogLevel::Warn:
        return "warn";
    case AttributionLogLevel::Error:
        return "error";
    case AttributionLogLevel::Assert:
        return "assert";
    case AttributionLogLevel::Suppress:
        return "suppress";
    }
    return "";
}
