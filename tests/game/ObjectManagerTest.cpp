#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/presentation/ObjectManager.h"

namespace {

struct MoneyScene {
    engine::Scene scene;
    ObjectManager* manager = nullptr;
    engine::GameObject* money = nullptr; // the template
    engine::GameObject* pile = nullptr;

    MoneyScene() {
        manager = scene.CreateObject("ObjectManager")->AddComponent<ObjectManager>();
        manager->GetTransform().SetLocalPosition({5, 0, 5});
        money = scene.CreateTemplate("Object_Money");
        money->GetTransform().SetLocalPosition({0, 0.5f, 0});
        manager->m_objects.push_back(money);
        pile = scene.CreateObject("Pile");
        pile->GetTransform().SetLocalPosition({-3, 0, 2});
        scene.Begin();
    }
};

} // namespace

TEST(ObjectManager, MoneyIsServedBeforeTheFirstFrameAndComesBackReset) {
    MoneyScene t;
    engine::GameObject* m = t.manager->GenerateObject(ObjectType::Money);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m, t.money);
    EXPECT_EQ(m->GetTransform().Parent(), &t.manager->GetTransform());
    EXPECT_EQ(m->GetTransform().LocalPosition(), (engine::Vector3{0, 0.5f, 0})); // as the template has it
    EXPECT_TRUE(m->ActiveInHierarchy());

    // A flight shrank and turned it on a pile.
    m->GetTransform().SetParent(&t.pile->GetTransform());
    m->GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
    m->GetTransform().SetLocalPosition({1, 2, 3});
    m->GetTransform().SetLocalEulerAngles({0, 90, 30});
    t.manager->ReturnObject(ObjectType::Money, m);
    EXPECT_EQ(m->GetTransform().Parent(), &t.manager->GetTransform());
    EXPECT_EQ(m->GetTransform().LocalScale(), engine::Vector3::One());
    EXPECT_EQ(m->GetTransform().LocalPosition(), engine::Vector3::Zero());
    EXPECT_LT(engine::Quaternion::Angle(m->GetTransform().LocalRotation(), engine::Quaternion::Identity()),
              1e-3f);
    EXPECT_FALSE(m->ActiveSelf());
    ASSERT_EQ(t.manager->Pool(ObjectType::Money).size(), 1u);

    EXPECT_EQ(t.manager->GenerateObject(ObjectType::Money), m);
    EXPECT_TRUE(m->ActiveInHierarchy());
    EXPECT_TRUE(t.manager->Pool(ObjectType::Money).empty());
}

TEST(ObjectManager, PoolIsFirstInFirstOutAndADoubleReturnPutsItTwice) {
    MoneyScene t;
    engine::GameObject* a = t.manager->GenerateObject(ObjectType::Money);
    engine::GameObject* b = t.manager->GenerateObject(ObjectType::Money);
    ASSERT_NE(a, b);
    t.manager->ReturnObject(ObjectType::Money, a);
    t.manager->ReturnObject(ObjectType::Money, b);
    EXPECT_EQ(t.manager->GenerateObject(ObjectType::Money), a);
    EXPECT_EQ(t.manager->GenerateObject(ObjectType::Money), b);

    t.manager->ReturnObject(ObjectType::Money, a);
    t.manager->ReturnObject(ObjectType::Money, a);
    ASSERT_EQ(t.manager->Pool(ObjectType::Money).size(), 2u);
    EXPECT_EQ(t.manager->Pool(ObjectType::Money)[0], a);
    EXPECT_EQ(t.manager->Pool(ObjectType::Money)[1], a);
}

TEST(ObjectManager, OnlyMoneyIsServed) {
    MoneyScene t;
    engine::Log::SetConsole(false);
    EXPECT_EQ(t.manager->GenerateObject(ObjectType::None), nullptr);
    engine::Log::SetConsole(true);
}
