#include "game/services/AnalyticsSdk.h"

#include "engine/core/Log.h"
#include "game/services/AdMediationSdk.h"
#include "game/services/AnalyticsJournal.h"

void AnalyticsSdk::Initialize() {
    if (m_initialized) return;
    m_initialized = true;
    AnalyticsJournal::Record("analytics", "initialize");
}

void AnalyticsSdk::ConnectAdRevenue(AdMediationSdk& ads) {
    if (m_connected == &ads) return;
    m_connected = &ads;
    ads.SubscribeAdRevenuePaid([this](const AdImpression& i) {
        if (!Ready("ad revenue")) return;
        AnalyticsJournal::Record("analytics", "ad_revenue",
                                 {{"network", i.networkName},
                                  {"ad_unit", i.adUnit},
                                  {"placement", i.placement},
                                  {"format", i.format},
                                  {"revenue", i.revenue}});
    });
}

bool AnalyticsSdk::Ready(const char* what) {
    if (m_initialized) return true;
    if (!m_warned)
        engine::Log::Warning(std::string("Analytics: a ") + what + " event before the start was dropped");
    m_warned = true;
    return false;
}

void AnalyticsSdk::NewProgressionEvent(ProgressionStatus status, const std::string& progression) {
    if (!Ready("progression")) return;
    AnalyticsJournal::Record("analytics", "progression",
                             {{"status", Name(status)}, {"progression", progression}});
}

void AnalyticsSdk::NewAdEvent(AdAction action, AdType type, const std::string& networkName,
                              const std::string& placement) {
    if (!Ready("ad")) return;
    AnalyticsJournal::Record("analytics", "ad",
                             {{"action", Name(action)},
                              {"ad_type", Name(type)},
                              {"network", networkName},
                              {"placement", placement}});
}

void AnalyticsSdk::NewDesignEvent(const std::string& eventName) {
    if (!Ready("design")) return;
    AnalyticsJournal::Record("analytics", "design", {{"name", eventName}});
}

const char* AnalyticsSdk::Name(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Complete:
        return "Complete";
    case ProgressionStatus::Fail:
        return "Fail";
    }
    return "";
}

const char* AnalyticsSdk::Name(AdAction action) {
    switch (action) {
    case AdAction::Clicked:
        return "Clicked";
    case AdAction::Show:
        return "Show";
    case AdAction::FailedShow:
        return "FailedShow";
    case AdAction::RewardReceived:
        return "RewardReceived";
    case AdAction::Request:
        return "Request";
    case AdAction::Loaded:
        return "Loaded";
    }
    return "";
}

const char* AnalyticsSdk::Name(AdType type) {
    switch (type) {
    case AdType::Video:
        return "Video";
    case AdType::RewardedVideo:
        return "RewardedVideo";
    case AdType::Playable:
        return "Playable";
    case AdType::Interstitial:
        return "Interstitial";
    case AdType::OfferWall:
        return "OfferWall";
    case AdType::Banner:
        return "Banner";
    }
    return "";
}
