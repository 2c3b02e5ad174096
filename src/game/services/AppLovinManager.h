#pragma once

#include <string>

#include "game/core/SceneSingleton.h"
#include "game/services/AdMediationSdk.h"

struct ServiceConfig;

/// Starts the ad-mediation service at launch and reports back when it is up. The game shows no adverts.
class AppLovinManager : public engine::Cloneable<AppLovinManager, SceneSingleton<AppLovinManager>> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Services; }
    /// Takes the SDK key and the start delay from the settings.
    void Configure(const ServiceConfig& config);
    void SetSdkKey(std::string key) { m_sdkKey = std::move(key); }

    /// Subscribes `complete` to the service's "initialised" notice, sets the key and starts the
    /// service; `complete` runs when the service reports, on a later frame.
    void Load(Complete complete) override;

    void Update() override { m_sdk.Tick(); }

    AdMediationSdk& Sdk() { return m_sdk; }

  private:
    std::string m_sdkKey; // a secret: never logged
    AdMediationSdk m_sdk;
};
