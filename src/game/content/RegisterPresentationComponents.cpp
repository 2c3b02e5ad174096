/*
 * Registers the readers of the camera, the tweens, small visual helpers and two UI panels. The
 * tween kinds share a base reader, and those that move, turn or scale an object go through a
 * template that takes the object's current placement as the default for both ends. Numbers with a
 * limit pass through one helper that tests a value when content gives it. The options panel is
 * configured from a settings file first and from its own keys afterwards.
 */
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
// Gives ReadEnum the content names of TweenPlayType. The specialization has to stand in namespace
// engine and ahead of its first use in ReadTweenBase. A new play type needs a row here before
// content can name it.
template <> struct EnumNames<TweenPlayType> {
    static std::span<const std::pair<std::string_view, TweenPlayType>> Get() {
        // Static storage is required: the returned span just points at the table, which would be
        // gone after the return if it were an ordinary local.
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

using engine::ContentKeys;
using engine::OptionalCurve;

namespace {

/// A float member that must not be negative (or, with `positive`, must be above 0).
void NonNegative(const JsonReader& r, std::string_view key, float& out, bool positive = false) {
    // An absent key leaves `out` at its default, and that default is not tested.
    if (!r.Optional(key, out)) return;
    // With `positive` unset 0 passes, and with it set 0 fails. Written as negated comparisons so
    // that a value that is not a number would be refused too.
    if (positive ? !(out > 0) : !(out >= 0))
        r.Fail(key, positive ? "must be greater than 0" : "must not be negative");
}

// Holds the keys common to the plain Tween and the three kinds with a start and an end, so a key
// added here reaches the four of them.
void ReadTweenBase(Tween& t, const JsonReader& r, ContentKeys& key) {
    r.Optional(key("playAwake"), t.playAwake);
    NonNegative(r, key("startDelay"), t.startDelay);
    NonNegative(r, key("playTime"), t.playTime);
    if (r.Has(key("tweenPlayType"))) engine::ReadEnum(r.Child("tweenPlayType"), t.tweenPlayType);
    OptionalCurve(r, key("animationCurve"), t.animationCurve);
}

/// Reads a tween kind with two extra value keys, which default to `placed`.
template <class T>
void ReadTweenKind(T& t, const JsonReader& r, ContentKeys& key, std::string_view startKey,
                   std::string_view endKey, engine::Vector3& start, engine::Vector3& end,
                   engine::Vector3 placed) {
    ReadTweenBase(t, r, key);
    // Must come before the two optional reads, which overwrite just what content names. An object
    // placed at (0, 1, 0) with only an end of (0, 3, 0) gets the start (0, 1, 0); with neither key
    // both ends equal the placement.
    start = end = placed;
    r.Optional(key(startKey), start);
    r.Optional(key(endKey), end);
}

void ReadCameraFollow(CameraFollow& c, const JsonReader& r, LoadContext&, ContentKeys& key) {
    OptionalCurve(r, key("m_moveAnimationCurve"), c.m_moveAnimationCurve);
    r.Optional(key("m_distance"), c.m_distance);
    // The one camera number that may not be 0; the waiting time below may.
    NonNegative(r, key("m_cameraMoveSpeed"), c.m_cameraMoveSpeed, true);
    // The pair is tested as a whole: [0.5, 2] and [1, 1] pass, [2, 0.5] and [-1, 2] fail.
    if (r.Optional(key("m_cameraMoveMinMaxTime"), c.m_cameraMoveMinMaxTime) &&
        !(c.m_cameraMoveMinMaxTime.x >= 0 && c.m_cameraMoveMinMaxTime.x <= c.m_cameraMoveMinMaxTime.y))
        r.Fail("m_cameraMoveMinMaxTime", "expected [shortest, longest] with 0 <= shortest <= longest");
    NonNegative(r, key("m_cameraWaitTime"), c.m_cameraWaitTime);
}

void ReadUIPopupOption(UIPopup_Option& p, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    // The privacy address and the hidden tap sequence are settings ("config": the settings file,
    // relative to this content file); fields given here override them.
    if (r.Has(key("config"))) {
        std::string file = r.Get<std::string>("config");
        // Has to stay ahead of the reads below, or the settings would replace the fields that
        // content gives explicitly. The file name is joined to the folder of the content file, so
        // "settings.json" beside "data/ui.json" is found as "data/settings.json".
        p.Configure(ServiceConfig::Read((std::filesystem::path(ctx.File()).parent_path() / file).string()));
    }
    // Pairs each key with the member it fills. The loop treats the buttons as optional, so a panel
    // may leave some out; a new button needs a row here.
    const std::pair<std::string_view, engine::Button**> buttons[] = {
        {"m_exitButton", &p.m_exitButton},
        {"m_soundEnableButton", &p.m_soundEnableButton},
        {"m_soundDisableButton", &p.m_soundDisableButton},
        {"m_hapticEnableButton", &p.m_hapticEnableButton},
        {"m_hapticDisableButton", &p.m_hapticDisableButton},
        {"m_privacyButton", &p.m_privacyButton},
        {"m_newGameButton", &p.m_newGameButton},
        {"m_newGameConfirmButton", &p.m_newGameConfirmButton},
        {"m_newGameCancelButton", &p.m_newGameCancelButton},
        {"m_debugTouchButton", &p.m_debugTouchButton},
        {"m_debugTouchButton2", &p.m_debugTouchButton2},
        {"m_debugTouchButton3", &p.m_debugTouchButton3},
    };
    for (auto& [name, slot] : buttons)
        if (r.Has(key(name))) ctx.Ref(r, name, *slot);
    if (r.Has(key("m_newGameConfirm"))) ctx.RefObject(r, "m_newGameConfirm", p.m_newGameConfirm);
    r.Optional(key("m_privacyUrl"), p.m_privacyUrl);
    // A sequence of 0 taps would have nothing to count, so 1 is the least.
    if (r.Optional(key("m_debugTapCount"), p.m_debugTapCount) && p.m_debugTapCount < 1)
        r.Fail("m_debugTapCount", "must be at least 1");
    // The time window must be above 0, as `true` selects the stricter test.
    NonNegative(r, key("m_debugTimeWindow"), p.m_debugTimeWindow, true);
}

void ReadUIDebug(UIDebug& d, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    // The list may be left out, but if present it must be complete: a button is identified by its
    // position, in the order the message gives, so a shorter list could not tell which one is
    // missing.
    if (r.Has(key("buttons"))) {
        if (r.Child("buttons").Size() != UIDebug::ButtonTypeCount)
            r.Fail("buttons", "expected " + std::to_string(UIDebug::ButtonTypeCount) +
                                  " buttons: Close, UIOnOff, Money, Popup_DebugOpen, Popup_ShowDebugLog, "
                                  "Popup_ShowErrorLog, Popup_DebugClose");
        ctx.RefList(r, "buttons", d.buttons);
    }
    if (r.Has(key("debugPopup"))) ctx.RefObject(r, "debugPopup", d.debugPopup);
    if (r.Has(key("debugText"))) ctx.Ref(r, "debugText", d.debugText);
}

} // namespace

// The tween kinds are wrapped in lambdas because each supplies its own key names, members and
// default placement to the shared template.
void RegisterPresentationComponents(engine::ComponentRegistry& registry) {
    registry.AddKeyed<CameraFollow>("CameraFollow", ReadCameraFollow);
    registry.AddKeyed<Tween>("Tween", [](Tween& t, const JsonReader& r, LoadContext&, ContentKeys& key) {
        ReadTweenBase(t, r, key);
    });
    registry.AddKeyed<TweenPosition>(
        "TweenPosition", [](TweenPosition& t, const JsonReader& r, LoadContext&, ContentKeys& key) {
            // The local position is taken at the moment of reading, so the object's transform must
            // already have its content values by then.
            ReadTweenKind(t, r, key, "startPosition", "endPosition", t.startPosition, t.endPosition,
                          t.GetTransform().LocalPosition());
        });
    registry.AddKeyed<TweenRotation>(
        "TweenRotation", [](TweenRotation& t, const JsonReader& r, LoadContext&, ContentKeys& key) {
            // The defaults are local Euler angles, in the same form as the two keys.
            ReadTweenKind(t, r, key, "startEulerAngle", "endEulerAngle", t.startEulerAngle, t.endEulerAngle,
                          t.GetTransform().LocalEulerAngles());
        });
    registry.AddKeyed<TweenScale>("TweenScale",
                                  [](TweenScale& t, const JsonReader& r, LoadContext&, ContentKeys& key) {
                                      // Falls back to the object's own scale and not to zero, so a
                                      // missing key does not shrink the object away.
                                      ReadTweenKind(t, r, key, "startScale", "endScale", t.startScale,
                                                    t.endScale, t.GetTransform().LocalScale());
                                  });
    registry.AddKeyed<FlowThings>("FlowThings",
                                  [](FlowThings& f, const JsonReader& r, LoadContext&, ContentKeys& key) {
                                      r.Optional(key("height"), f.height);
                                      r.Optional(key("period"), f.period);
                                  });
    registry.AddKeyed<GetCameraDepth>(
        "GetCameraDepth", [](GetCameraDepth& g, const JsonReader& r, LoadContext&, ContentKeys& key) {
            r.Optional(key("RenderDepth"), g.RenderDepth);
        });
    registry.AddKeyed<UIPopup_Option>("UIPopup_Option", ReadUIPopupOption);
    registry.AddKeyed<UIDebug>("UIDebug", ReadUIDebug);
}
