/*
 * Runs a one-way start from Idle through Starting to Initialized, counted down by Tick, and passes
 * shown adverts on to the revenue handlers. Repeated InitializeSdk calls change nothing once
 * started.
 */
#include "game/services/AdMediationSdk.h"

#include "engine/core/Log.h"
#include "game/services/AnalyticsJournal.h"

void AdMediationSdk::InitializeSdk() {
    if (m_state != State::Idle) return;
    if (m_sdkKey.empty()) {
        engine::Log::Error("Ads: the ad-mediation SDK key is not set; the service does not start");
        return;
    }
    m_state = State::Starting;
    m_framesLeft = m_delayFrames;
}

void AdMediationSdk::Tick() {
    // The countdown moves only while starting; a delay of 3 reports on the third Tick.
    if (m_state != State::Starting || --m_framesLeft > 0) return;
    m_state = State::Initialized;
    AnalyticsJournal::Record("ads", "sdk_initialized");
    // Handlers may subscribe more handlers; those wait for a later start.
    std::vector<InitializedHandler> handlers = m_initialized;
    for (auto& h : handlers)
        if (h) h();
}

void AdMediationSdk::ReportImpression(const AdImpression& impression) {
    for (auto& h : m_revenue)
        if (h) h(impression);
}
