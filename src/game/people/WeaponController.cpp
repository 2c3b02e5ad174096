/*
 * Switches a character's tools on and off and starts the hit effects of its work. Both hit methods
 * go through one helper, which takes an effect from the effect manager, places it and then starts
 * it. Missing tools, effects or effect points are tolerated.
 */
#include "game/people/WeaponController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/presentation/Effect.h"
#include "game/presentation/EffectManager.h"

namespace {

void Show(engine::GameObject* tool, bool active) {
    if (tool) tool->SetActive(active);
}

/// An effect of `type` started at the world position of `point` (the effect's own place without one).
void HitAt(EffectType type, engine::Transform* point) {
    EffectManager* effects = EffectManager::instance();
    // Without a manager, or when it yields no effect, the hit is silently dropped.
    if (!effects) return;
    Effect* effect = effects->GenerateEffect(type);
    if (!effect) return;
    if (point) effect->GetTransform().SetPosition(point->Position());
    // Started only after it has been placed, so the effect begins at the hit point.
    effect->Initialize(EffectParameters());
}

} // namespace

void WeaponController::Initialize() {
    AllControl(false);
}

void WeaponController::AllControl(bool active) {
    ActiveHandTowel(active);
    ActiveBat(active);
    ActiveCleaner(active);
}

void WeaponController::ActiveHandTowel(bool active) {
    Show(m_handTowel, active);
}

void WeaponController::ActiveBat(bool active) {
    Show(m_bat, active);
}

void WeaponController::ActiveCleaner(bool active) {
    Show(m_cleaner, active);
}

void WeaponController::ActiveMassageHit() {
    HitAt(EffectType::MassageHit, m_batEffectTransform);
}

void WeaponController::ActiveBathHit() {
    HitAt(EffectType::BathHit, m_towelEffectTransform);
}

// Points a copy at its own tools and effect points instead of the original's.
void WeaponController::RemapReferences(const engine::CloneMap& map) {
    m_handTowel = map.Remap(m_handTowel);
    m_bat = map.Remap(m_bat);
    m_cleaner = map.Remap(m_cleaner);
    m_towelEffectTransform = map.Remap(m_towelEffectTransform);
    m_batEffectTransform = map.Remap(m_batEffectTransform);
}
