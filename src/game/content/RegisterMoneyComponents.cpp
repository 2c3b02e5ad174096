#include "game/content/RegisterMoneyComponents.h"

#include <initializer_list>
#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/CurveContent.h"
#include "engine/content/LoadContext.h"
#include "game/money/FlyObject.h"
#include "game/money/MoneyStack.h"
#include "game/money/MoneyStack_Part.h"
#include "game/money/SpreadFlyObject.h"

using engine::JsonReader;
using engine::LoadContext;
using engine::OnlyKeys;

void RegisterMoneyComponents(engine::ComponentRegistry& registry) {
    registry.Add<MoneyStack>("MoneyStack", [](MoneyStack& m, const JsonReader& r, LoadContext& ctx) {
        OnlyKeys(r, {"m_height", "m_moneyStack_Parts"});
        if (r.Optional("m_height", m.m_height) && !(m.m_height > 0))
            r.Fail("m_height", "must be greater than 0");
        if (r.Has("m_moneyStack_Parts")) ctx.RefList(r, "m_moneyStack_Parts", m.m_moneyStack_Parts);
    });
    registry.Add<MoneyStack_Part>(
        "MoneyStack_Part", [](MoneyStack_Part&, const JsonReader& r, LoadContext&) { OnlyKeys(r, {}); });
    // The flights run only between their start and arrival.
    registry.Add<SpreadFlyObject>(
        "SpreadFlyObject", [](SpreadFlyObject& s, const JsonReader& r, LoadContext&) {
            OnlyKeys(r, {"m_spreadAnimationCurve", "m_getAnimationCurve"});
            engine::OptionalCurve(r, "m_spreadAnimationCurve", s.m_spreadAnimationCurve);
            engine::OptionalCurve(r, "m_getAnimationCurve", s.m_getAnimationCurve);
            s.SetEnabled(false);
        });
    registry.Add<FlyObject>("FlyObject", [](FlyObject& f, const JsonReader& r, LoadContext&) {
        OnlyKeys(r, {});
        f.SetEnabled(false);
    });
}
