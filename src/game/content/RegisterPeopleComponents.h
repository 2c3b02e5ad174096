#pragma once

namespace engine {
class ComponentRegistry;
class ContentKeys;
class JsonReader;
class LoadContext;
} // namespace engine
class AIController;

/// Registers the content readers of the characters' components.
///
/// Keys are the field names; unknown keys are refused. References name objects ("./Model/Towel").
/// - HumanContoller: "m_shadow" (an object), "m_moveSpeed" (not negative).
/// - AIController: those and "m_ai" (a NavAgent), "m_seeker" (a NavSeeker).
/// - PlayerController: "m_shadow", "m_moveSpeed" and "m_weaponController" (a WeaponController).
/// - WeaponController: "m_handTowel", "m_bat", "m_cleaner" (objects), "m_towelEffectTransform",
///   "m_batEffectTransform" (objects whose place is used).
/// - AnimationReceiver: no keys.
/// - CustomerController: the AIController's keys and "m_skin", "m_shirt", "m_skirt", "m_pants",
///   "m_towelGown", "m_towelHat", "m_freeze" (renderers), "m_girlHairs", "m_manHairs" (non-empty lists
///   of hair objects); all required.
/// - NPCManager: "m_customer" (the customer template, "@Name", carrying a CustomerController on its
///   root), "m_cashier", "m_massage", "m_scrub", "m_cleaner" (worker templates), "m_hotSkinMats",
///   "m_coldSkinMats" (material sets of at least two, the second with the float
///   "_VerticalFogThreshold"), "m_noneSkinMats" (at least one), "m_hotRange", "m_coldRange" ([x, y]).
/// - ClothManager: "m_shirtMaterials", "m_skirtMaterials", "m_pantsMaterials" (non-empty lists).
/// Materials are {"name", "color", "floats": {"_Name": value}}.
void RegisterPeopleComponents(engine::ComponentRegistry& registry);

/// Reads the keys of "AIController" above into `a`, for the readers of its kinds registered elsewhere.
void ReadAIControllerFields(AIController& a, const engine::JsonReader& r, engine::LoadContext& ctx,
                            engine::ContentKeys& key);
