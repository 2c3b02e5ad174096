#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the game-core and effect components: "VariableManager",
/// "Effect", "Effect_Emoji", "EffectManager", "ObjectManager" and "GenerateEmoji".
///
/// Keys are the field names. Unknown keys are refused, so typos do not pass silently.
/// - VariableManager: optional "file" (a tuning file, relative to the content file that names it;
///   a missing one keeps the built-in values), then any tuning field inline (VariableManager.h).
/// - Effect, Effect_Emoji: "time".
/// - EffectManager: "effectObjects", a list of 28 references ("@Effect_Frost"); without it the
///   templates named "Effect_<EffectType name>" are taken, e.g. "Effect_ChangeCloth" for 0 and
///   "Effect_Emoji_WineSpa" for 27. Each must carry an Effect on its root; the emoji kinds (9 to 27)
///   an Effect_Emoji.
/// - ObjectManager: "m_objects", a list of references; without it "Object_<ObjectType name>"
///   ("Object_Money").
/// - GenerateEmoji: "m_ratio" (0..1), "m_customerState" (a CustomerState name), "m_effectTypes"
///   (EffectType names).
void RegisterCoreComponents(engine::ComponentRegistry& registry);
