#pragma once

#include "game/presentation/Effect.h"

/// An emoji bubble over a character. It remembers the character, so that its return frees the
/// character for its next emoji.
class Effect_Emoji : public engine::Cloneable<Effect_Emoji, Effect> {
  public:
    using Effect::Initialize;
    /// The base start, then `parameters[0]` (the character's scene object) is kept as the character.
    void Initialize(EffectParameters parameters) override;
    /// Frees the character and returns the effect (EffectManager::ReturnEmojiEffect).
    void ReturnEffect() override;

    engine::GameObject* Parent() const { return m_parent; }

  private:
    engine::GameObject* m_parent = nullptr;
};
