/*
 * Turns progression, ad, design and ad-revenue events into journal lines under the service name
 * "analytics". Each event first passes Ready, so nothing is recorded until Initialize has run.
 * ConnectAdRevenue may come before or after Initialize, because the check is made when an
 * impression arrives and not when the callback is subscribed. The tables at the end hold the texts
 * for the enum values in those lines.
 */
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
    // Connecting the same service again must not add a second subscription, which would record
    // each impression twice.
    if (m_connected == &ads) return;
    m_connected = &ads;
    // The callback keeps a bare pointer to this object, which must therefore stay at its address
    // for as long as the ad service can call back.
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

// The one warning is shared by all kinds of event: if an "ad" event is dropped first and a
// "design" event after it, the log names only the ad.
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
                             {{"status", engine::EnumText(status)}, {"progression", progression}});
}

void AnalyticsSdk::NewAdEvent(AdAction action, AdType type, const std::string& networkName,
                              const std::string& placement) {
    if (!Ready("ad")) return;
    AnalyticsJournal::Record("analytics", "ad",
                             {{"action", engine::EnumText(action)},
                              {"ad_type", engine::EnumText(type)},
                              {"network", networkName},
                              {"placement", placement}});
}

void AnalyticsSdk::NewDesignEvent(const std::string& eventName) {
    if (!Ready("design")) return;
    AnalyticsJournal::Record("analytics", "design", {{"name", eventName}});
}

namespace engine {

std::span<const std::pair<std::string_view, ProgressionStatus>> EnumNames<ProgressionStatus>::Get() {
    using P = ProgressionStatus;
    // Static because the returned span only points at the array and does not own it.
    static constexpr std::pair<std::string_view, P> names[] = {
        {"Start", P::Start}, {"Complete", P::Complete}, {"Fail", P::Fail}};
    return names;
}

std::span<const std::pair<std::string_view, AdAction>> EnumNames<AdAction>::Get() {
    using A = AdAction;
    static constexpr std::pair<std::string_view, A> names[] = {
        {"Clicked", A::Clicked},       {"Show", A::Show},
        {"FailedShow", A::FailedShow}, {"RewardReceived", A::RewardReceived},
        {"Request", A::Request},       {"Loaded", A::Loaded}};
    return names;
}

std::span<const std::pair<std::string_view, AdType>> EnumNames<AdType>::Get() {
    using T = AdType;
    // A value added to AdType needs a row here to have a name.
    static constexpr std::pair<std::string_view, T> names[] = {
        {"Video", T::Video},         {"RewardedVideo", T::RewardedVideo},
        {"Playable", T::Playable},   {"Interstitial", T::Interstitial},
        {"OfferWall", T::OfferWall}, {"Banner", T::Banner}};
    return names;
}

} // namespace engine
