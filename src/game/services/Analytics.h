#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <variant>

#include "game/core/GameEnums.h"
#include "game/core/SceneSingleton.h"
#include "game/services/AnalyticsSdk.h"

struct ServiceConfig;

namespace Tarnwick {

/// Starts the analytics and the install-attribution services at launch and turns the game's events
/// into analytics events.
class Analytics : public engine::Cloneable<Analytics, SceneSingleton<Analytics>>,
                  public TrackingAuthorizationListener {
  public:
    /// A value passed with an event: a whole number (stage, facility number, level) or a text
    /// (ad network, placement).
    using LogParameter = std::variant<int, std::string>;

    /// Takes the attribution app token and the privacy-policy address from the settings.
    void Configure(const ServiceConfig& config);
    void SetAppToken(std::string token) { m_appToken = std::move(token); }
    const std::string& PrivacyPolicyUrl() const { return m_privacyPolicyUrl; }

    /// Starts analytics (GAInit) and attribution (InitAdjust), then completes at once.
    void Load(Complete complete) override;
    /// Starts the attribution service on a new scene object named "Adjust".
    void InitAdjust(const std::string& token);
    void InitGameAnalytics() { GAInit(); }
    /// Starts the analytics service and connects its ad-revenue reporting to the ad-mediation service.
    void GAInit();

    void GameAnalyticsATTListenerNotDetermined() override { GAInit(); }
    void GameAnalyticsATTListenerRestricted() override { GAInit(); }
    void GameAnalyticsATTListenerDenied() override { GAInit(); }
    void GameAnalyticsATTListenerAuthorized() override { GAInit(); }

    /// Sends one event. Parameters per kind: GameStart, GameResult_Fail, GameResult_Success: [stage
    /// number]; Interstitial, RewardVideo: [network name, placement]; FacilityProgress: [facility
    /// number, level]. Other kinds send nothing; wrong parameters are a caller error.
    void SendLog(SendLogType logType, std::span<const LogParameter> parameters);
    void SendLog(SendLogType logType, std::initializer_list<LogParameter> parameters) {
        SendLog(logType, std::span<const LogParameter>(parameters.begin(), parameters.size()));
    }

    AnalyticsSdk& Sdk() { return m_sdk; }

  private:
    void SendStage(const char* customEvent, ProgressionStatus status,
                   std::span<const LogParameter> parameters);
    void SendAd(AdAction action, AdType type, std::span<const LogParameter> parameters);

    std::string m_appToken; // a secret: never logged
    std::string m_privacyPolicyUrl;
    AnalyticsSdk m_sdk;
};

} // namespace Tarnwick
