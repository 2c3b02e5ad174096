#pragma once

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/visual/ParticleSystem.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/Effect_Emoji.h"

/// A started scene with an EffectManager whose 28 templates are made in code: a root with an Effect
/// (an Effect_Emoji for the emoji kinds) and a child with a particle system that does not play by
/// itself, so only a start can set it playing. Frames run at 1/60 s.
struct EffectTestScene {
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::Scene scene;
    engine::Loop loop{scene, kFrame};
    EffectManager* manager = nullptr;

    explicit EffectTestScene(float effectTime = 1.5f, float emojiTime = 2.0f) {
        engine::Random::Seed(7);
        manager = scene.CreateObject("EffectManager")->AddComponent<EffectManager>();
        for (int i = 0; i < EffectTypeCount; ++i) {
            engine::GameObject* t = scene.CreateTemplate("Effect_" + std::to_string(i));
            Effect* e = i >= static_cast<int>(EffectType::Emoji_Common) ? t->AddComponent<Effect_Emoji>()
                                                                        : t->AddComponent<Effect>();
            e->time = e->GetGameObject().GetComponent<Effect_Emoji>() ? emojiTime : effectTime;
            auto* ps =
                scene.CreateObject("Particles", &t->GetTransform())->AddComponent<engine::ParticleSystem>();
            ps->SetPlayOnAwake(false);
            manager->effectObjects.push_back(t);
        }
        scene.Begin();
    }

    engine::GameObject* Character(const std::string& name) { return scene.CreateObject(name); }

    /// Runs whole frames until `seconds` of game time have passed since the loop started.
    void RunUntil(double seconds) {
        long frames = std::lround(seconds / kFrame);
        while (static_cast<long>(engine::Time::FrameCount()) < frames)
            loop.RunFrame(kFrame, 0);
    }

    static engine::ParticleSystem* Particles(Effect* e) {
        return e->GetGameObject().GetComponentInChildren<engine::ParticleSystem>();
    }
    static bool IsIdle(Effect* e) { return !e->GetGameObject().ActiveSelf(); }
};
