/*
 * Filters trigger entries down to customers in the configured state and leaves the chance, the
 * choice of emoji and the one-per-character rule to EffectManager::GenerateRandomEmoji.
 */
#include "game/presentation/GenerateEmoji.h"

#include "engine/physics/Collider.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/JourneyStateSource.h"

void GenerateEmoji::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& character = other.GetGameObject();
    const auto* customer = character.GetComponent<JourneyStateSource>();
    if (!customer || customer->GetCustomerState() != m_customerState) return;
    if (EffectManager* manager = EffectManager::instance())
        manager->GenerateRandomEmoji(character, m_ratio, m_effectTypes);
}
