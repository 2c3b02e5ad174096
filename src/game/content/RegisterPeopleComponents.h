#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the characters' components.
///
/// Keys are the field names; unknown keys are refused. References name objects ("./Model/Towel").
/// - HumanContoller: "m_shadow" (an object), "m_moveSpeed" (not negative).
/// - AIController: those and "m_ai" (a NavAgent), "m_seeker" (a NavSeeker).
/// - PlayerController: "m_shadow", "m_moveSpeed" and "m_weaponController" (a WeaponController).
/// - WeaponController: "m_handTowel", "m_bat", "m_cleaner" (objects), "m_towelEffectTransform",
///   "m_batEffectTransform" (objects whose place is used).
/// - AnimationReceiver: no keys.
void RegisterPeopleComponents(engine::ComponentRegistry& registry);
