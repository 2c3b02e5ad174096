#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the money piles and the flights of money bundles.
///
/// Keys are the field names; unknown keys are refused.
/// - MoneyStack: "m_height" (between two slots, above 0), "m_moneyStack_Parts" (the columns, objects
///   with a MoneyStack_Part, in the order that decides ties).
/// - MoneyStack_Part: no keys (its trigger volume is a collider on the same object).
/// - SpreadFlyObject: "m_spreadAnimationCurve", "m_getAnimationCurve" (curves). Starts switched off.
/// - FlyObject: no keys. Starts switched off.
/// - MoneyLedger: no keys.
void RegisterMoneyComponents(engine::ComponentRegistry& registry);
