/*
 * Starts attribution once and records that start as a journal line. The first configuration wins:
 * a later call returns before it touches the stored copy or the journal. The two tables supply the
 * lowercase names under which the environment and the log level are written.
 */
#include "game/services/AttributionSdk.h"

#include "game/services/AnalyticsJournal.h"

void AttributionSdk::StartSdk(const AttributionConfig& config) {
    if (m_started) return;
    m_started = true;
    m_config = config;
    // The line tells only whether a token was given, as has_app_token; the token itself stays in
    // m_config.
    AnalyticsJournal::Record("attribution", "start",
                             {{"environment", engine::EnumText(config.environment)},
                              {"log_level", engine::EnumText(config.logLevel)},
                              {"allow_suppress_log_level", config.allowSuppressLogLevel},
                              {"send_in_background", config.sendInBackground},
                              {"has_app_token", !config.appToken.empty()}});
}

namespace engine {

std::span<const std::pair<std::string_view, AttributionEnvironment>>
EnumNames<AttributionEnvironment>::Get() {
    using E = AttributionEnvironment;
    // Must outlive the call, since the caller receives a view of it.
    static constexpr std::pair<std::string_view, E> names[] = {{"sandbox", E::Sandbox},
                                                               {"production", E::Production}};
    return names;
}

std::span<const std::pair<std::string_view, AttributionLogLevel>> EnumNames<AttributionLogLevel>::Get() {
    using L = AttributionLogLevel;
    static constexpr std::pair<std::string_view, L> names[] = {
        {"verbose", L::Verbose}, {"debug", L::Debug},   {"info", L::Info},        {"warn", L::Warn},
        {"error", L::Error},     {"assert", L::Assert}, {"suppress", L::Suppress}};
    return names;
}

} // namespace engine
