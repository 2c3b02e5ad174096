/*
 * Passes the stored key and start delay to the ad service and starts it.
 */
#include "game/services/AppLovinManager.h"

#include "game/services/ServiceConfig.h"

void AppLovinManager::Configure(const ServiceConfig& config) {
    m_sdkKey = config.sdkKey;
    m_sdk.SetStartDelayFrames(config.adStartDelayFrames);
}

void AppLovinManager::Load(Complete complete) {
    // Subscribed before the start, so the notice cannot come too early to be heard.
    m_sdk.SubscribeSdkInitialized([complete = std::move(complete)] {
        if (complete) complete();
    });
    m_sdk.SetSdkKey(m_sdkKey);
    m_sdk.InitializeSdk();
}
