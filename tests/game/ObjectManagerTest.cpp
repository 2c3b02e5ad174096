/*
 * Checks how pooled money bundles are lent out and taken back, without running a single frame. A
 * bundle is cloned from the template when the pool is empty, moved about by its holder, then
 * returned, which resets its transform, hides it and queues it for reuse. Handles name one such
 * loan rather than the object, so they go stale at the return and stay so when the same bundle is
 * lent again. Tests that provoke errors silence the console meanwhile and must switch it back on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/presentation/ObjectManager.h"

namespace {

// The manager and the pile stand at different places away from the origin, so a mix-up of local
// and world positions, or of the two parents, would show.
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
        // Begin comes last, when the manager already has its template list.
        scene.Begin();
    }
};

} // namespace

TEST(ObjectManager, MoneyIsServedBeforeTheFirstFrameAndComesBackReset) {
    MoneyScene t;
    engine::GameObject* m = t.manager->GenerateObject(ObjectType::Money);
    ASSERT_NE(m, nullptr);
    // The template itself must stay out of circulation, or later clones would copy whatever a
    // holder did to it.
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
    // Rotations are compared by the angle between them, which allows for rounding.
    EXPECT_LT(engine::Quaternion::Angle(m->GetTransform().LocalRotation(), engine::Quaternion::Identity()),
              1e-3f);
    EXPECT_FALSE(m->ActiveSelf());
    ASSERT_EQ(t.manager->Pool(ObjectType::Money).size(), 1u);

    // Getting the same object back shows that the idle bundle is used before another is cloned.
    EXPECT_EQ(t.manager->GenerateObject(ObjectType::Money), m);
    EXPECT_TRUE(m->ActiveInHierarchy());
    EXPECT_TRUE(t.manager->Pool(ObjectType::Money).empty());
}

TEST(ObjectManager, PoolIsFirstInFirstOutAndADoubleReturnIsRefused) {
    MoneyScene t;
    engine::GameObject* a = t.manager->GenerateObject(ObjectType::Money);
    engine::GameObject* b = t.manager->GenerateObject(ObjectType::Money);
    ASSERT_NE(a, b);
    t.manager->ReturnObject(ObjectType::Money, a);
    t.manager->ReturnObject(ObjectType::Money, b);
    EXPECT_EQ(t.manager->GenerateObject(ObjectType::Money), a);
    EXPECT_EQ(t.manager->GenerateObject(ObjectType::Money), b);

    // Returned twice, it would be handed out to two holders at once: the second return is refused
    // with an error line naming the object, and leaves it where it lies.
    t.manager->ReturnObject(ObjectType::Money, a);
    std::vector<std::string> errors;
    // The hook writes into the local list by reference, so it has to be removed before the test
    // ends.
    int hook = engine::Log::AddHook([&](std::string_view m, std::string_view, engine::LogLevel l) {
        if (l == engine::LogLevel::Error) errors.emplace_back(m);
    });
    engine::Log::SetConsole(false);
    // A marker: an accepted return would reset this position to zero, so finding 4 afterwards
    // shows that the refused one touched nothing.
    a->GetTransform().SetLocalPosition({4, 0, 0});
    t.manager->ReturnObject(ObjectType::Money, a);
    engine::Log::SetConsole(true);
    engine::Log::RemoveHook(hook);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"" + a->Name() + "\" returned while already in its pool"), std::string::npos)
        << errors[0];
    EXPECT_EQ(a->GetTransform().LocalPosition(), (engine::Vector3{4, 0, 0}));
    ASSERT_EQ(t.manager->Pool(ObjectType::Money).size(), 1u);
    EXPECT_EQ(t.manager->Pool(ObjectType::Money)[0], a);
    EXPECT_EQ(t.manager->GenerateObject(ObjectType::Money), a);
    // The pool held the bundle once, so the next request must yield a different one.
    EXPECT_NE(t.manager->GenerateObject(ObjectType::Money), a);
}

TEST(ObjectManager, AHandleGoesStaleWhenItsBundleReturnsAndStaysStaleWhenItComesOutAgain) {
    MoneyScene t;
    engine::GameObject* m = t.manager->GenerateObject(ObjectType::Money); // made anew
    // The manager gives a handle only for a bundle that is out at the moment; for an idle one it
    // is empty.
    ObjectHandle flight = t.manager->Handle(ObjectType::Money, m);
    EXPECT_EQ(flight.Get(), m);
    t.manager->ReturnObject(ObjectType::Money, m);
    EXPECT_EQ(flight.Get(), nullptr);
    EXPECT_TRUE(t.manager->Handle(ObjectType::Money, m).Empty()); // idle: no turn to name

    // The same bundle comes out for a pile: the flight's handle does not take it for its own.
    ASSERT_EQ(t.manager->GenerateObject(ObjectType::Money), m);
    ObjectHandle pile = t.manager->Handle(ObjectType::Money, m);
    EXPECT_EQ(flight.Get(), nullptr);
    EXPECT_FALSE(flight);
    EXPECT_EQ(pile.Get(), m);
    EXPECT_FALSE(pile == flight);
    EXPECT_TRUE(t.manager->Handle(ObjectType::None, m).Empty());
    // The pile is a live scene object, but the manager did not hand it out, so there is no turn to
    // name.
    EXPECT_TRUE(t.manager->Handle(ObjectType::Money, t.pile).Empty()); // not a pooled object
}

TEST(ObjectManager, OnlyMoneyIsServed) {
    MoneyScene t;
    engine::Log::SetConsole(false);
    // No template for this type was registered, so the answer is null instead of some other
    // object.
    EXPECT_EQ(t.manager->GenerateObject(ObjectType::None), nullptr);
    engine::Log::SetConsole(true);
}
