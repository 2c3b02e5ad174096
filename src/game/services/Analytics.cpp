/*
 * Starts the analytics and attribution services and turns game events into calls on them.
 * Configure stores the token that Load passes on, so it has to run before Load. SendLog chooses
 * the event by type, and the parameter types are checked before any value is read. Stage events go
 * to both CustomEventAnalytics and m_sdk, ad and facility events to m_sdk alone.
 */
#include "game/services/Analytics.h"

#include <cassert>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/services/AppLovinManager.h"
#include "game/services/AttributionSdk.h"
#include "game/services/CustomEventAnalytics.h"
#include "game/services/ServiceConfig.h"

namespace Tarnwick {

namespace {

/// "{0:D4}": at least four digits, zero-padded after the sign.
std::string FourDigits(int value) {
    // Widened before taking the magnitude, because the lowest int has no positive counterpart in
    // int. The sign is added after padding: 7 gives "0007", -7 gives "-0007", and 12345 stays as
    // it is.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// True when the first n parameters exist and are ints; further ones are ignored. This guards the
// std::get calls, which throw on a wrong type.
bool Ints(std::span<const Analytics::LogParameter> p, std::size_t n) {
    if (p.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!std::holds_alternative<int>(p[i])) return false;
    return true;
}

bool Texts(std::span<const Analytics::LogParameter> p, std::size_t n) {
    if (p.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!std::holds_alternative<std::string>(p[i])) return false;
    return true;
}

} // namespace

void Analytics::Configure(const ServiceConfig& config) {
    m_appToken = config.appToken;
    m_privacyPolicyUrl = config.analyticsPrivacyUrl;
}

// The callback runs before Load returns and says only that both start calls were made.
void Analytics::Load(Complete complete) {
    GAInit();
    InitAdjust(m_appToken);
    if (complete) complete();
}

void Analytics::GAInit() {
    m_sdk.Initialize();
    engine::Scene* scene = engine::Scene::Current();
    // Ad revenue is connected only if the current scene already holds an AppLovinManager at this
    // moment; otherwise the analytics start without it.
    if (AppLovinManager* ads = scene ? scene->FindObjectOfType<AppLovinManager>() : nullptr)
        m_sdk.ConnectAdRevenue(ads->Sdk());
}

void Analytics::InitAdjust(const std::string& token) {
    AttributionConfig config(token, AttributionEnvironment::Production, true);
    config.logLevel = AttributionLogLevel::Info;
    config.sendInBackground = true;
    // The attribution component lives on its own object, created in this object's scene.
    engine::GameObject* adjust = GetGameObject().GetScene().CreateObject("Adjust");
    adjust->AddComponent<AttributionSdk>()->StartSdk(config);
    engine::Log::Info("Adjust Init Complete");
}

// The order of the parameters is fixed by the log type.
void Analytics::SendLog(SendLogType logType, std::span<const LogParameter> parameters) {
    switch (logType) {
    case SendLogType::GameStart:
        SendStage("StageStart", ProgressionStatus::Start, parameters);
        break;
    case SendLogType::GameResult_Fail:
        SendStage("StageFail", ProgressionStatus::Fail, parameters);
        break;
    case SendLogType::GameResult_Success:
        SendStage("StageComplete", ProgressionStatus::Complete, parameters);
        break;
    case SendLogType::Interstitial:
        SendAd(AdAction::Show, AdType::Interstitial, parameters);
        break;
    case SendLogType::RewardVideo:
        SendAd(AdAction::RewardReceived, AdType::RewardedVideo, parameters);
        break;
    case SendLogType::FacilityProgress:
        assert(Ints(parameters, 2) && "FacilityProgress takes the facility number and the level");
        // The assert stops a debug build; where asserts are compiled out, the event is dropped
        // instead. Facility 3 at level 2 is sent as "FacilityProgress:3_2", without padding.
        if (!Ints(parameters, 2)) return;
        m_sdk.NewDesignEvent("FacilityProgress:" + std::to_string(std::get<int>(parameters[0])) + "_" +
                             std::to_string(std::get<int>(parameters[1])));
        break;
    }
}

void Analytics::SendStage(const char* customEvent, ProgressionStatus status,
                          std::span<const LogParameter> parameters) {
    assert(Ints(parameters, 1) && "a stage event takes the stage number");
    if (!Ints(parameters, 1)) return;
    // Both services get the same padded text, so stage 12 is "0012" in each.
    const std::string stageNo = FourDigits(std::get<int>(parameters[0]));
    CustomEventAnalytics::CustomEvent(customEvent, {{"StageNo", stageNo}});
    m_sdk.NewProgressionEvent(status, stageNo);
}

void Analytics::SendAd(AdAction action, AdType type, std::span<const LogParameter> parameters) {
    assert(Texts(parameters, 2) && "an ad event takes the network name and the placement");
    if (!Texts(parameters, 2)) return;
    m_sdk.NewAdEvent(action, type, std::get<std::string>(parameters[0]),
                     std::get<std::string>(parameters[1]));
}

} // namespace Tarnwick
