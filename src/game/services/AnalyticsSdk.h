#pragma once

#include <string>

#include "engine/core/EnumNames.h"

class AdMediationSdk;
struct AdImpression;

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

// The names the journal writes ("Start", "RewardReceived", "Interstitial", ...).
template <> struct engine::EnumNames<ProgressionStatus> {
    static std::span<const std::pair<std::string_view, ProgressionStatus>> Get();
};
template <> struct engine::EnumNames<AdAction> {
    static std::span<const std::pair<std::string_view, AdAction>> Get();
};
template <> struct engine::EnumNames<AdType> {
    static std::span<const std::pair<std::string_view, AdType>> Get();
};

/// The four outcomes of the platform's tracking-authorisation prompt, as the analytics service
/// reports them.
class TrackingAuthorizationListener {
  public:
    virtual ~TrackingAuthorizationListener() = default;
    virtual void GameAnalyticsATTListenerNotDetermined() = 0;
    virtual void GameAnalyticsATTListenerRestricted() = 0;
    virtual void GameAnalyticsATTListenerDenied() = 0;
    virtual void GameAnalyticsATTListenerAuthorized() = 0;
};

/// Our analytics layer: progression, ad and design events, each recorded as one line of the
/// analytics journal. Events sent before Initialize are dropped (logged once), as a real service
/// would refuse them.
class AnalyticsSdk {
  public:
    /// Starts the service; a second call changes nothing.
    void Initialize();
    bool IsInitialized() const { return m_initialized; }
    /// Reports the ad-mediation service's shown adverts as ad revenue; once per service.
    void ConnectAdRevenue(AdMediationSdk& ads);
    bool IsConnected() const { return m_connected != nullptr; }

    void NewProgressionEvent(ProgressionStatus status, const std::string& progression);
    void NewAdEvent(AdAction action, AdType type, const std::string& networkName,
                    const std::string& placement);
    void NewDesignEvent(const std::string& eventName);

  private:
    bool Ready(const char* what);

    bool m_initialized = false;
    bool m_warned = false;
    AdMediationSdk* m_connected = nullptr;
};
