/*
 * Restarts an effect's particles and arms a one-shot timer that gives the effect back through the
 * virtual ReturnEffect, so a derived type's own clean-up also runs on expiry.
 */
#include "game/presentation/Effect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/visual/ParticleSystem.h"
#include "game/presentation/EffectManager.h"

void Effect::Initialize(EffectParameters /*parameters*/) {
    if (auto* particles = GetGameObject().GetComponentInChildren<engine::ParticleSystem>()) {
        particles->Stop();
        particles->Play();
    }
    // Stopped even when no new timer follows, or the previous start's timer would end this one
    // early.
    StopRoutine(m_lifetime);
    if (time > 0) {
        // A capture of one pointer keeps the routine free of allocation.
        m_lifetime = StartRoutine(time, [this]() -> std::optional<float> {
            ReturnEffect();
            return std::nullopt;
        });
    }
}

bool Effect::LifetimeRunning() const {
    return GetGameObject().GetScene().Routines().IsRunning(m_lifetime);
}

void Effect::ReturnEffect() {
    if (EffectManager* manager = EffectManager::instance()) manager->ReturnEffect(this, true);
}
