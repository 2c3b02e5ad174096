#include <gtest/gtest.h>

#include <vector>

#include "EffectTestScene.h"
#include "engine/core/PresentationRng.h"
#include "engine/core/Random.h"
#include "game/presentation/FlowThings.h"

// Looks draw from the presentation stream only, so that they never change what the game does.

TEST(PresentationDraws, EmojiChoiceAndDecorationPhaseLeaveTheSimulationStreamAlone) {
    EffectTestScene t;
    const auto simulation = engine::Random::State();
    const auto presentation = engine::PresentationRng::State();

    const std::vector<EffectType> kinds{EffectType::Emoji_Common, EffectType::Emoji_Sauna};
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* c = t.Character("Customer" + std::to_string(i));
        t.manager->GenerateRandomEmoji(*c, 0.5f, kinds);
    }
    t.scene.CreateObject("Duck")->AddComponent<FlowThings>(); // draws its phase as it wakes

    EXPECT_EQ(engine::Random::State(), simulation);
    EXPECT_NE(engine::PresentationRng::State(), presentation);
}
