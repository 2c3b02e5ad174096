#include "game/content/RegisterPresentationComponents.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/CurveContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EnumNames.h"
#include "engine/content/LoadContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/FlowThings.h"
#include "game/presentation/GetCameraDepth.h"
#include "game/presentation/Tween.h"
#include "game/services/ServiceConfig.h"
#include "game/ui/UIDebug.h"
#include "game/ui/UIPopup_Option.h"

namespace engine {
template <> struct EnumNames<TweenPlayType> {
    static std::span<const std::pair<std::string_view, TweenPlayType>> Get() {
        static constexpr std::pair<std::string_view, TweenPlayType> names[] = {
            {"Once", TweenPlayType::Once},
            {"PingPong", TweenPlayType::PingPong},
            {"Loop", TweenPlayType::Loop}};
        return names;
    }
};
} // namespace engine

using engine::JsonReader;
using engine::LoadContext;

using engine::OnlyKeys;
using engine::OptionalCurve;
using Keys = std::span<const std::string_view>;

namespace {

/// A float member that must not be negative (or, with `positive`, must be above 0).
void NonNegative(const JsonReader& r, std::string_view key, float& out, bool positive = false) {
    if (!r.Optional(key, out)) return;
    if (positive ? !(out > 0) : !(out >= 0))
        r.Fail(key, positive ? "must be greater than 0" : "must not be negative");
}

constexpr std::string_view kTweenKeys[] = {"playAwake", "startDelay", "playTime", "tweenPlayType",
                                           "animationCurve"};

void ReadTweenBase(Tween& t, const JsonReader& r) {
    r.Optional("playAwake", t.playAwake);
    NonNegative(r, "startDelay", t.startDelay);
    NonNegative(r, "playTime", t.playTime);
    if (r.Has("tweenPlayType")) engine::ReadEnum(r.Child("tweenPlayType"), t.tweenPlayType);
    OptionalCurve(r, "animationCurve", t.animationCurve);
}

/// Reads a tween kind with two extra value keys, which default to `placed`.
template <class T>
void ReadTweenKind(T& t, const JsonReader& r, std::string_view startKey, std::string_view endKey,
                   engine::Vector3& start, engine::Vector3& end, engine::Vector3 placed) {
    const std::string_view values[] = {startKey, endKey};
    OnlyKeys(r, kTweenKeys, values);
    ReadTweenBase(t, r);
    start = end = placed;
    r.Optional(startKey, start);
    r.Optional(endKey, end);
}

void ReadCameraFollow(CameraFollow& c, const JsonReader& r, LoadContext&) {
    OnlyKeys(r, {"m_moveAnimationCurve", "m_distance", "m_cameraMoveSpeed", "m_cameraMoveMinMaxTime",
                 "m_cameraWaitTime"});
    OptionalCurve(r, "m_moveAnimationCurve", c.m_moveAnimationCurve);
    r.Optional("m_distance", c.m_distance);
    NonNegative(r, "m_cameraMoveSpeed", c.m_cameraMoveSpeed, true);
    if (r.Optional("m_cameraMoveMinMaxTime", c.m_cameraMoveMinMaxTime) &&
        !(c.m_cameraMoveMinMaxTime.x >= 0 && c.m_cameraMoveMinMaxTime.x <= c.m_cameraMoveMinMaxTime.y))
        r.Fail("m_cameraMoveMinMaxTime", "expected [shortest, longest] with 0 <= shortest <= longest");
    NonNegative(r, "m_cameraWaitTime", c.m_cameraWaitTime);
}

void ReadUIPopupOption(UIPopup_Option& p, const JsonReader& r, LoadContext& ctx) {
    OnlyKeys(r, {"m_exitButton", "m_soundEnableButton", "m_soundDisableButton", "m_hapticEnableButton",
                 "m_hapticDisableButton", "m_privacyButton", "m_debugTouchButton", "m_debugTouchButton2",
                 "m_debugTouchButton3", "m_privacyUrl", "m_debugTapCount", "m_debugTimeWindow", "config"});
    // The privacy address and the hidden tap sequence are settings ("config": the settings file,
    // relative to this content file); fields given here override them.
    if (r.Has("config")) {
        std::string file = r.Get<std::string>("config");
        p.Configure(ServiceConfig::Read((std::filesystem::path(ctx.File()).parent_path() / file).string()));
    }
    const std::pair<std::string_view, engine::Button**> buttons[] = {
        {"m_exitButton", &p.m_exitButton},
        {"m_soundEnableButton", &p.m_soundEnableButton},
        {"m_soundDisableButton", &p.m_soundDisableButton},
        {"m_hapticEnableButton", &p.m_hapticEnableButton},
        {"m_hapticDisableButton", &p.m_hapticDisableButton},
        {"m_privacyButton", &p.m_privacyButton},
        {"m_debugTouchButton", &p.m_debugTouchButton},
        {"m_debugTouchButton2", &p.m_debugTouchButton2},
        {"m_debugTouchButton3", &p.m_debugTouchButton3},
    };
    for (auto& [key, slot] : buttons)
        if (r.Has(key)) ctx.Ref(r, key, *slot);
    r.Optional("m_privacyUrl", p.m_privacyUrl);
    if (r.Optional("m_debugTapCount", p.m_debugTapCount) && p.m_debugTapCount < 1)
        r.Fail("m_debugTapCount", "must be at least 1");
    NonNegative(r, "m_debugTimeWindow", p.m_debugTimeWindow, true);
}

void ReadUIDebug(UIDebug& d, const JsonReader& r, LoadContext& ctx) {
    OnlyKeys(r, {"buttons", "debugPopup", "debugText"});
    if (r.Has("buttons")) {
        if (r.Child("buttons").Size() != UIDebug::ButtonTypeCount)
            r.Fail("buttons", "expected " + std::to_string(UIDebug::ButtonTypeCount) +
                                  " buttons: Close, UIOnOff, Money, Popup_DebugOpen, Popup_ShowDebugLog, "
                                  "Popup_ShowErrorLog, Popup_DebugClose");
        ctx.RefList(r, "buttons", d.buttons);
    }
    if (r.Has("debugPopup")) ctx.RefObject(r, "debugPopup", d.debugPopup);
    if (r.Has("debugText")) ctx.Ref(r, "debugText", d.debugText);
}

} // namespace

void RegisterPresentationComponents(engine::ComponentRegistry& registry) {
    registry.Add<CameraFollow>("CameraFollow", ReadCameraFollow);
    registry.Add<Tween>("Tween", [](Tween& t, const JsonReader& r, LoadContext&) {
        OnlyKeys(r, kTweenKeys);
        ReadTweenBase(t, r);
    });
    registry.Add<TweenPosition>("TweenPosition", [](TweenPosition& t, const JsonReader& r, LoadContext&) {
        ReadTweenKind(t, r, "startPosition", "endPosition", t.startPosition, t.endPosition,
                      t.GetTransform().LocalPosition());
    });
    registry.Add<TweenRotation>("TweenRotation", [](TweenRotation& t, const JsonReader& r, LoadContext&) {
        ReadTweenKind(t, r, "startEulerAngle", "endEulerAngle", t.startEulerAngle, t.endEulerAngle,
                      t.GetTransform().LocalEulerAngles());
    });
    registry.Add<TweenScale>("TweenScale", [](TweenScale& t, const JsonReader& r, LoadContext&) {
        ReadTweenKind(t, r, "startScale", "endScale", t.startScale, t.endScale,
                      t.GetTransform().LocalScale());
    });
    registry.Add<FlowThings>("FlowThings", [](FlowThings& f, const JsonReader& r, LoadContext&) {
        OnlyKeys(r, {"height", "period"});
        r.Optional("height", f.height);
        r.Optional("period", f.period);
    });
    registry.Add<GetCameraDepth>("GetCameraDepth", [](GetCameraDepth& g, const JsonReader& r, LoadContext&) {
        OnlyKeys(r, {"RenderDepth"});
        r.Optional("RenderDepth", g.RenderDepth);
    });
    registry.Add<UIPopup_Option>("UIPopup_Option", ReadUIPopupOption);
    registry.Add<UIDebug>("UIDebug", ReadUIDebug);
}
