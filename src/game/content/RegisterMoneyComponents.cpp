/*
 * Registers the readers of the money piles, their columns, the ledger and the two kinds of flight.
 * A pile's height is checked as it is read and its columns are requested as references. Both
 * flight components are disabled by their readers, so something else has to enable them when a
 * flight starts.
 */
#include "game/content/RegisterMoneyComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/CurveContent.h"
#include "engine/content/LoadContext.h"
#include "game/money/FlyObject.h"
#include "game/money/MoneyLedger.h"
#include "game/money/MoneyStack.h"
#include "game/money/MoneyStack_Part.h"
#include "game/money/SpreadFlyObject.h"

using engine::ContentKeys;
using engine::JsonReader;
using engine::LoadContext;

void RegisterMoneyComponents(engine::ComponentRegistry& registry) {
    registry.AddKeyed<MoneyStack>("MoneyStack",
                                  [](MoneyStack& m, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
                                      // Optional reports whether the key was there, so a height
                                      // left out of the content keeps its default and is not
                                      // tested. A height of 0 is refused.
                                      if (r.Optional(key("m_height"), m.m_height) && !(m.m_height > 0))
                                          r.Fail("m_height", "must be greater than 0");
                                      // The order of the list is kept as meaningful data, so
                                      // entries should not be sorted.
                                      if (r.Has(key("m_moneyStack_Parts")))
                                          ctx.RefList(r, "m_moneyStack_Parts", m.m_moneyStack_Parts);
                                  });
    registry.AddKeyed<MoneyStack_Part>(
        "MoneyStack_Part", [](MoneyStack_Part&, const JsonReader&, LoadContext&, ContentKeys&) {});
    // The flights run only between their start and arrival.
    registry.AddKeyed<SpreadFlyObject>(
        "SpreadFlyObject", [](SpreadFlyObject& s, const JsonReader& r, LoadContext&, ContentKeys& key) {
            engine::OptionalCurve(r, key("m_spreadAnimationCurve"), s.m_spreadAnimationCurve);
            engine::OptionalCurve(r, key("m_getAnimationCurve"), s.m_getAnimationCurve);
            s.SetEnabled(false);
        });
    registry.AddKeyed<MoneyLedger>("MoneyLedger", {});
    registry.AddKeyed<FlyObject>("FlyObject", [](FlyObject& f, const JsonReader&, LoadContext&,
                                                 ContentKeys&) { f.SetEnabled(false); });
}
