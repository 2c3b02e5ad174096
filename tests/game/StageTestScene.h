#pragma once

#include <string>
#include <vector>

#include "PlayerTestScene.h"
#include "StartUpTestSupport.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/Text.h"
#include "engine/visual/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/GamePaths.h"
#include "game/data/DataManager.h"
#include "game/presentation/Tween.h"
#include "game/stage/Facility.h"
#include "game/stage/Pay.h"
#include "game/stage/Stage.h"

/// The player scene with a small bath house around it: design tables given by the test, the saved
/// records in a folder of their own, the game manager with its stage, and facilities built as the
/// layout builds them (per level an OpenObject that starts hidden with a scale motion, a payment zone
/// with its label, bar and trigger, and a celebration object).
struct StageTestScene : PlayerTestScene {
    startup_test::LogCapture log;
    startup_test::TempDir dir;
    std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();
    DataManager* tables = nullptr;
    GameManager* game = nullptr;
    Stage* stage = nullptr;

    StageTestScene() {
        GamePaths::Set(oldContent, dir.Path());
        tables = scene.CreateObject("DataManager")->AddComponent<DataManager>();
        game = scene.CreateObject("GameManager")->AddComponent<GameManager>();
        stage = scene.CreateObject("Stage")->AddComponent<Stage>();
        game->m_currentStage = stage;
        stage->m_playerController = player;
    }
    ~StageTestScene() { GamePaths::Set(oldContent, oldSave); }

    static FacilityInfo Row(int no, int lv, int price, int experience = 0, int income = 0, int enter = 0) {
        FacilityInfo r;
        r.FacilityNo = no;
        r.Lv = lv;
        r.Price = price;
        r.Experience = experience;
        r.Income_1 = income;
        r.CustomerEnterCount = enter;
        return r;
    }
    static FacilityUnlockInfo Gate(int no, int lv, int no1 = 0, int lv1 = 0, int no2 = 0, int lv2 = 0) {
        return {no, lv, no1, lv1, no2, lv2};
    }
    void Tables(std::vector<FacilityInfo> rows, std::vector<FacilityUnlockInfo> gates,
                std::vector<PlayerInfo> players = {{0, 0}, {1, 1000000}}) {
        TableFacility f;
        f.Data = std::move(rows);
        TableFacilityUnlock u;
        u.Data = std::move(gates);
        TablePlayer p;
        p.Data = std::move(players);
        tables->SetTables(std::move(f), std::move(u), {}, std::move(p));
        tables->Load({});
    }

    /// A facility with one record per level 1..levels.
    Facility* AddFacility(int no, int levels) {
        engine::GameObject* root = scene.CreateObject("Facility" + std::to_string(no));
        auto* f = root->AddComponent<Facility>();
        f->m_facilityNo = no;
        engine::Transform* r = &root->GetTransform();
        for (int lv = 1; lv <= levels; ++lv) {
            FacilityUpgradeEffect e;
            e.Lv = lv;
            e.OpenObject = scene.CreateObject("Lv" + std::to_string(lv), r);
            e.OpenObject->SetActive(false);
            auto* tween = e.OpenObject->AddComponent<TweenScale>();
            tween->startScale = {0.1f, 0.1f, 0.1f};
            e.UnlockTweens = {tween, nullptr};
            engine::GameObject* zone = scene.CreateObject("Pay" + std::to_string(lv), r);
            // Far from the player and from each other: the test says who stands where.
            zone->GetTransform().SetPosition({20.0f * static_cast<float>(stage->m_facilities.size() + 1), 0,
                                              20.0f * static_cast<float>(lv)});
            zone->AddComponent<engine::BoxCollider>()->SetTrigger(true);
            e.Pay = zone->AddComponent<Pay>();
            e.Pay->m_text = scene.CreateObject("Label", &zone->GetTransform())->AddComponent<engine::Text>();
            e.Pay->m_fillSprite =
                scene.CreateObject("Fill", &zone->GetTransform())->AddComponent<engine::SpriteRenderer>();
            e.Effects = {scene.CreateObject("Celebrate" + std::to_string(lv), r)};
            f->m_facilityUpgradeEffects.push_back(e);
        }
        stage->m_facilities.push_back(f);
        return f;
    }
    CameraFollow* camera() const { return CameraFollow::instance(); }
    Pay* ZoneOf(Facility* f, int lv) const { return f->m_facilityUpgradeEffects[lv - 1].Pay; }
    engine::GameObject* OpenObjectOf(Facility* f, int lv) const {
        return f->m_facilityUpgradeEffects[lv - 1].OpenObject;
    }

    /// Loads the saved records (as the start-up does) and starts the stage.
    void Start(int money = -1) {
        data->Load({});
        if (money >= 0) data->SetMoney(money);
        stage->Initialize();
    }
    /// The player stands in `zone` (its collider entered the trigger), idle.
    void StandIn(Pay* zone) {
        zone->OnTriggerEnter(*player->GetGameObject().GetComponent<engine::Collider>());
        player->SetState(::HumanState::Idle, true);
    }
};
