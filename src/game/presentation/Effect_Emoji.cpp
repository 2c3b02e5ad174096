/*
 * Ties an emoji to the character passed at its start, so that its return also removes that
 * character from the manager's emoji list.
 */
#include "game/presentation/Effect_Emoji.h"

#include "game/presentation/EffectManager.h"

void Effect_Emoji::Initialize(EffectParameters parameters) {
    Effect::Initialize(parameters);
    // Cleared first, so a reused bubble cannot keep its previous character.
    m_parent = nullptr;
    if (!parameters.empty())
        if (auto* const* character = std::get_if<engine::GameObject*>(&parameters[0])) m_parent = *character;
}

void Effect_Emoji::ReturnEffect() {
    if (EffectManager* manager = EffectManager::instance()) manager->ReturnEmojiEffect(m_parent, this);
}
