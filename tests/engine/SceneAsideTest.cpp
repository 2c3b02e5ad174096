// Objects made aside (interface made by code): no serial, out of the scene's list, yet shown, woken and
// drawn where they hang; what the game makes later keeps the serials and the state hash it had.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneStateHash.h"

namespace {

// No presentation kind of its own: being made aside keeps it out of the hash.
class Look : public engine::Cloneable<Look, engine::Behaviour> {
  public:
    void Awake() override { ++awakened; }
    int awakened = 0;
};

} // namespace

TEST(SceneAside, MadeAsideTakesNoSerialAndLeavesTheStateHashAlone) {
    auto build = [](engine::Scene& scene, bool aside) -> Look* {
        engine::GameObject* ui = scene.CreateObject("UI");
        Look* look = nullptr;
        if (aside) {
            engine::GameObject* panel = scene.CreateAside("Panel", &ui->GetTransform());
            look = panel->AddComponent<Look>();
            panel->SetActive(false);
            scene.CreateAside("Label", &panel->GetTransform());
        }
        scene.CreateObject("Customer");
        scene.Begin();
        return look;
    };
    engine::Scene plain;
    build(plain, false);
    engine::Scene with;
    Look* look = build(with, true);

    ASSERT_EQ(with.Objects().size(), plain.Objects().size());
    EXPECT_EQ(with.FindObject("Customer")->Serial(), plain.FindObject("Customer")->Serial());
    EXPECT_EQ(with.FindObject("Panel"), nullptr); // never found
    engine::GameObject& panel = look->GetGameObject();
    EXPECT_EQ(panel.Serial(), 0u);
    EXPECT_EQ(panel.GetTransform().Parent(), &with.FindObject("UI")->GetTransform());
    EXPECT_EQ(panel.GetTransform().Children().size(), 1u);
    EXPECT_EQ(engine::SceneStateHash::Compute(with), engine::SceneStateHash::Compute(plain));

    // Shown, it wakes as any object does, and still changes nothing of the hash.
    EXPECT_EQ(look->awakened, 0);
    panel.SetActive(true);
    EXPECT_EQ(look->awakened, 1);
    EXPECT_TRUE(panel.ActiveInHierarchy());
    EXPECT_EQ(engine::SceneStateHash::Compute(with), engine::SceneStateHash::Compute(plain));
    // Made after the start, it wakes at once.
    EXPECT_EQ(with.CreateAside("Late", nullptr)->Serial(), 0u);
    EXPECT_EQ(with.CreateObject("Next")->Serial(), plain.CreateObject("Next")->Serial());
}
