/*
 * Checks which characters get an emoji when they enter a trigger volume: they must be customers,
 * be in the volume's state and pass its ratio. Two tests call the volume's trigger handler
 * directly, so that no physics step is involved, and the last moves a collider into the box and
 * lets the scene run. Results are read from the effect manager, which records who has an emoji and
 * lists the effects in use.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EffectTestScene.h"
#include "engine/physics/Collider.h"
#include "game/presentation/GenerateEmoji.h"
#include "game/presentation/JourneyStateSource.h"

namespace {

// Lets a test set the customer state directly instead of playing a customer's journey up to it.
class TestCustomer : public engine::Cloneable<TestCustomer>, public JourneyStateSource {
  public:
    CustomerState state = CustomerState::Spa;
    CustomerState GetCustomerState() const override { return state; }
};

struct VolumeScene : EffectTestScene {
    GenerateEmoji* volume = nullptr;

    VolumeScene() {
        engine::GameObject* o = scene.CreateObject("SpaEmojiVolume");
        o->AddComponent<engine::BoxCollider>()->SetTrigger(true);
        o->GetComponent<engine::BoxCollider>()->SetSize({4, 2, 4});
        volume = o->AddComponent<GenerateEmoji>();
        volume->m_customerState = CustomerState::Spa;
        volume->m_effectTypes = {EffectType::Emoji_HotNKoreanSpa, EffectType::Emoji_IceSpa};
        // A ratio of 1 takes chance out of the decision; only the choice between the two emoji
        // kinds is left open.
        volume->m_ratio = 1;
    }

    engine::Collider& Walker(CustomerState state, bool customer = true) {
        engine::GameObject* o = scene.CreateObject("Walker");
        // The box is 4 wide and reaches x = 2, so a walker at x = 20 starts well outside and the
        // physics reports no entry by itself.
        o->GetTransform().SetLocalPosition({20, 0, 0});
        // Without this component the object has no customer state at all, so `state` is ignored
        // for the crate.
        if (customer) o->AddComponent<TestCustomer>()->state = state;
        return *o->AddComponent<engine::SphereCollider>();
    }
};

} // namespace

TEST(GenerateEmoji, OnlyCustomersInTheVolumesStateQualify) {
    VolumeScene t;
    engine::Collider& bather = t.Walker(CustomerState::Spa);
    engine::Collider& passer = t.Walker(CustomerState::UseFacility);
    engine::Collider& crate = t.Walker(CustomerState::Spa, false);
    for (engine::Collider* c : {&bather, &passer, &crate})
        t.volume->OnTriggerEnter(*c);
    EXPECT_TRUE(t.manager->HasEmoji(&bather.GetGameObject()));
    EXPECT_FALSE(t.manager->HasEmoji(&passer.GetGameObject()));
    EXPECT_FALSE(t.manager->HasEmoji(&crate.GetGameObject()));
    ASSERT_EQ(t.manager->UseList().size(), 1u);
    Effect* e = t.manager->UseList()[0];
    EXPECT_TRUE(e->EffectType() == EffectType::Emoji_HotNKoreanSpa ||
                e->EffectType() == EffectType::Emoji_IceSpa);
    EXPECT_EQ(e->GetTransform().Parent(), &bather.GetTransform());

    // Walking in again while the emoji shows gives no second one.
    t.volume->OnTriggerEnter(bather);
    EXPECT_EQ(t.manager->UseList().size(), 1u);
}

TEST(GenerateEmoji, RatioZeroShowsNothingAndOneShowsEveryQualifyingCustomer) {
    VolumeScene t;
    t.volume->m_ratio = 0;
    // Fifty tries, so that a ratio of 0 that still let an occasional customer through would very
    // likely show.
    for (int i = 0; i < 50; ++i)
        t.volume->OnTriggerEnter(t.Walker(CustomerState::Spa));
    EXPECT_TRUE(t.manager->UseList().empty());
    t.volume->m_ratio = 1;
    for (int i = 0; i < 50; ++i) {
        engine::Collider& c = t.Walker(CustomerState::Spa);
        t.volume->OnTriggerEnter(c);
        EXPECT_TRUE(t.manager->HasEmoji(&c.GetGameObject())) << i;
    }
}

TEST(GenerateEmoji, ACustomerWalkingIntoTheVolumeGetsAnEmoji) {
    VolumeScene t;
    engine::Collider& bather = t.Walker(CustomerState::Spa);
    // A run with the walker outside comes first, so the emoji seen later can only come from the
    // move.
    t.RunUntil(0.1);
    EXPECT_FALSE(t.manager->HasEmoji(&bather.GetGameObject()));
    bather.GetTransform().SetPosition({0.5f, 0, 0});
    t.RunUntil(0.2);
    EXPECT_TRUE(t.manager->HasEmoji(&bather.GetGameObject()));
}
