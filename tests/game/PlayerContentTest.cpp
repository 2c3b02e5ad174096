/*
 * Runs whole game sessions on the shipped content and checks that its player, money bundle and
 * money pile are put together so that they work. Each test builds its own SessionRun and reads
 * results from the scene and the managers' instances; those that walk step the session frame by
 * frame and steer through the UIManager's stick. They run 120 frames first, because the player
 * gets its money target only once loading is done and the stage has started.
 */
#include <gtest/gtest.h>

#include "SessionTestRun.h"
#include "engine/content/JsonParser.h"
#include "engine/content/LoadContext.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "engine/nav/CharacterMover.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/content/GameContent.h"
#include "game/core/VariableManager.h"
#include "game/data/UserDataManager.h"
#include "game/money/FlyObject.h"
#include "game/money/MoneyLedger.h"
#include "game/money/MoneyStack.h"
#include "game/money/MoneyStack_Part.h"
#include "game/money/SpreadFlyObject.h"
#include "game/people/PlayerController.h"
#include "game/people/WeaponController.h"
#include "game/presentation/ObjectManager.h"
#include "game/ui/UIManager.h"

using engine::Vector3;

TEST(PlayerContent, TheShippedPlayerWalksOnceTheGameIsIn) {
    session_test::SessionRun run(3);
    engine::Scene& scene = run.session->GetScene();
    PlayerController* player = scene.FindObjectOfType<PlayerController>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetGameObject().Layer(), engine::Layers::NameToLayer("Player"));
    auto* capsule = player->GetGameObject().GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->IsTrigger());
    ASSERT_NE(player->GetGameObject().GetComponent<engine::CharacterMover>(), nullptr);
    WeaponController* tools = player->m_weaponController;
    ASSERT_NE(tools, nullptr);
    // A missing tool is passed over silently in play, so the references are checked here.
    ASSERT_TRUE(tools->m_cleaner && tools->m_bat && tools->m_handTowel);
    ASSERT_TRUE(tools->m_batEffectTransform && tools->m_towelEffectTransform);
    EXPECT_GT(player->m_moveSpeed, 0);

    run.Frames(120); // loading done, the stage started
    ASSERT_NE(player->MoneyTarget(), nullptr) << "initialised at the stage start";
    EXPECT_EQ(player->MoneyTarget()->GetGameObject().Name(), "Chest");
    EXPECT_GT(player->MoneyTarget()->Position().y, 1.0f);
    EXPECT_FALSE(tools->m_cleaner->ActiveSelf());

    // Walking left from the start across the entrance hall.
    engine::Joystick* stick = UIManager::instance()->Joystick();
    Vector3 start = player->GetTransform().Position();
    stick->SetDirect(true, {-1, 0});
    run.Frames(30);
    Vector3 now = player->GetTransform().Position();
    // 30 frames are half a second and a full tilt gives full speed, hence 0.5 * m_moveSpeed; at a
    // speed of 4, x would fall by 2.
    EXPECT_NEAR(now.x, start.x - 0.5f * player->m_moveSpeed, 0.05f);
    EXPECT_NEAR(now.z, start.z, 1e-3f);
    EXPECT_EQ(now.y, 0.0f);
    EXPECT_EQ(player->HumanState(), HumanState::Move);
    // Walking right through the door of the closed locker wing stops the player on its threshold.
    stick->SetDirect(true, {1, 0});
    // Four seconds of pushing right give the player time to cross the hall and end up held at the
    // threshold, x = 9.
    run.Frames(240);
    EXPECT_GT(player->GetTransform().Position().x, 8.5f);
    EXPECT_LE(player->GetTransform().Position().x, 9.0f + 1e-3f);
    // Once the wing is open (its region applied, its tag in the player's mask) the player walks in.
    ASSERT_TRUE(engine::NavSystem::Find(scene)->Mesh().ApplyRegion("LockerExtension"));
    // The wing opens in two steps: the region changes the navmesh, and the tag lets this player
    // use the new part. The stick is still held right, so the player keeps pushing while only the
    // first step is done.
    run.Frames(5);
    EXPECT_LE(player->GetTransform().Position().x, 9.0f + 1e-3f) << "the region alone opens nothing";
    // The argument is a bit mask, so the PathType value is shifted into its bit and not passed as
    // it is.
    player->SetGraphUpdateTag(1 << static_cast<int>(PathType::LockerExtension));
    run.Frames(60);
    EXPECT_GT(player->GetTransform().Position().x, 9.5f);
    stick->SetDirect(false, {});
    run.Frames(1);
    EXPECT_EQ(player->HumanState(), HumanState::Idle);
}

TEST(PlayerContent, TheMoneyBundleCarriesBothFlightsSwitchedOff) {
    session_test::SessionRun run(3);
    ObjectManager* objects = ObjectManager::instance();
    ASSERT_NE(objects, nullptr);
    engine::GameObject* bundle = objects->GenerateObject(ObjectType::Money);
    ASSERT_NE(bundle, nullptr);
    auto* spread = bundle->GetComponent<SpreadFlyObject>();
    auto* arc = bundle->GetComponent<FlyObject>();
    ASSERT_TRUE(spread && arc);
    EXPECT_FALSE(spread->Enabled()) << "a flight runs only once started";
    EXPECT_FALSE(arc->Enabled());
    // The curves come from the content; without keys a flight would have nothing to follow.
    EXPECT_GT(spread->m_spreadAnimationCurve.Length(), 0u);
    EXPECT_GT(spread->m_getAnimationCurve.Length(), 0u);
}

TEST(PlayerContent, TheShippedPlayerCollectsTheShippedPile) {
    session_test::SessionRun run(5);
    engine::Scene& scene = run.session->GetScene();
    run.Frames(120);
    // A pile from the shipped template, placed on the entrance hall's floor west of the player.
    const std::string file = session_test::ContentDir() + "/templates.json";
    nlohmann::json templates = engine::ParseJsonFile(file);
    nlohmann::json place = nlohmann::json::parse(R"([{"template": "MoneyPile", "position": [1, 0, 1]}])");
    engine::SceneLoader loader(scene, GameContent::Registry());
    engine::LoadContext ctx(scene, file);
    // Templates go in first, because the object placed next refers to MoneyPile by name.
    loader.LoadTemplates(engine::JsonReader(templates, file).Child("templates"), ctx);
    loader.LoadObjects(engine::JsonReader(place, "test"), nullptr, ctx);
    ctx.Finish();
    MoneyStack* pile = scene.FindObjectOfType<MoneyStack>();
    ASSERT_NE(pile, nullptr);
    ASSERT_EQ(pile->m_moneyStack_Parts.size(), 3u);
    // The pile was added after the stage had started, so the test initialises it itself before
    // stacking.
    pile->Initialize();
    std::vector<engine::GameObject*> bundles;
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* b = ObjectManager::instance()->GenerateObject(ObjectType::Money);
        // AddObject picks the slot and returns its transform; placing the bundle is left to the
        // caller, which here sets it down at once without a flight.
        engine::Transform* slot = pile->AddObject(*b);
        b->GetTransform().SetParent(slot, false);
        b->GetTransform().SetLocalPosition({});
        bundles.push_back(b);
    }
    // Bundles go round the three columns: 0, 1 and 2 make the first layer, 3, 4 and 5 the second.
    // Each column so holds two, and bundle 3 lies at a height of 0.09 + 0.17 = 0.26.
    for (MoneyStack_Part* column : pile->m_moneyStack_Parts)
        EXPECT_EQ(column->StackCount(), 2u);
    EXPECT_NEAR(bundles[3]->GetTransform().Position().y, 0.09f + 0.17f, 1e-4f)
        << "second slot of the first column";

    UserDataManager* data = UserDataManager::instance();
    const int before = data->Money();
    const int perBundle = VariableManager::instance()->MoneyPerBundle;
    MoneyLedger::Paid(6 * perBundle); // as the customers who left these bundles would have
    // The player walks west through the pile's middle and on.
    UIManager::instance()->Joystick()->SetDirect(true, {-1, 0});
    run.Frames(60);
    for (MoneyStack_Part* column : pile->m_moneyStack_Parts)
        EXPECT_EQ(column->StackCount(), 0u);
    // A column is empty once its bundles are picked up, but these may still be flying. The extra
    // 90 frames let them arrive, return to the pool and be counted as money.
    run.Frames(90);
    EXPECT_FALSE(pile->IsEnterPlayer()) << "walked on through";
    for (engine::GameObject* b : bundles)
        EXPECT_FALSE(b->ActiveSelf()) << "back in the pool";
    EXPECT_EQ(data->Money(), before + 6 * perBundle);
}
