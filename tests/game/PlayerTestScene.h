#pragma once

#include <cmath>

#include "EffectTestScene.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "game/core/VariableManager.h"
#include "game/data/UserDataManager.h"
#include "game/money/SpreadFlyObject.h"
#include "game/people/AnimationReceiver.h"
#include "game/people/PlayerController.h"
#include "game/people/WeaponController.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/ObjectManager.h"
#include "game/ui/UIManager.h"

/// The effect scene with what the player and the money need around it: the screen manager with its
/// stick, the camera, the tuning values (the shipped flight parabola, 10 degrees a frame of turning),
/// the saved money, the money bundle pool (bundles with a spread flight on straight curves), and the player
/// as the layout builds it: a root with the controller, its tools and a trigger capsule, a model with the
/// animator, the animation receiver and the chest and head bones. The player walks at 4 m/s, freely (no
/// navmesh), and is initialised.
struct PlayerTestScene : EffectTestScene {
    engine::Joystick* joystick = nullptr;
    VariableManager* vars = nullptr;
    UserDataManager* data = nullptr;
    ObjectManager* objects = nullptr;
    PlayerController* player = nullptr;
    WeaponController* tools = nullptr;
    engine::Animator* animator = nullptr;
    AnimationReceiver* receiver = nullptr;

    PlayerTestScene() {
        auto* ui = scene.CreateObject("UIManager")->AddComponent<UIManager>();
        joystick = ui->joystick = scene.CreateObject("Joystick")->AddComponent<engine::Joystick>();
        scene.CreateObject("Main Camera")->AddComponent<CameraFollow>();
        vars = scene.CreateObject("VariableManager")->AddComponent<VariableManager>();
        vars->Parabola = engine::AnimationCurve({{0, 0, 2, 2}, {1, 1, 0, 0}});
        vars->Parabola_RotateSpeed = 10;
        data = scene.CreateObject("UserDataManager")->AddComponent<UserDataManager>();
        engine::GameObject* money = scene.CreateTemplate("Object_Money");
        auto* spread = money->AddComponent<SpreadFlyObject>();
        spread->m_spreadAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        spread->m_getAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        spread->SetEnabled(false);
        objects = scene.CreateObject("ObjectManager")->AddComponent<ObjectManager>();
        objects->m_objects = {money};

        engine::GameObject* root = scene.CreateObject("Player");
        engine::Transform* r = &root->GetTransform();
        auto* capsule = root->AddComponent<engine::CapsuleCollider>();
        capsule->SetTrigger(true);
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        engine::GameObject* model = scene.CreateObject("Model", r);
        animator = model->AddComponent<engine::Animator>();
        receiver = model->AddComponent<AnimationReceiver>();
        scene.CreateObject("Chest", &model->GetTransform())->GetTransform().SetLocalPosition({0, 1.3f, 0});
        scene.CreateObject("Head", &model->GetTransform())->GetTransform().SetLocalPosition({0, 1.7f, 0});
        tools = root->AddComponent<WeaponController>();
        tools->m_handTowel = scene.CreateObject("HandTowel", r);
        tools->m_bat = scene.CreateObject("Bat", r);
        tools->m_cleaner = scene.CreateObject("Cleaner", r);
        tools->m_batEffectTransform = &scene.CreateObject("BatHitPoint", r)->GetTransform();
        tools->m_batEffectTransform->SetLocalPosition({0.3f, 1.0f, 0.6f});
        tools->m_towelEffectTransform = &scene.CreateObject("TowelHitPoint", r)->GetTransform();
        tools->m_towelEffectTransform->SetLocalPosition({-0.3f, 0.8f, 0.6f});
        player = root->AddComponent<PlayerController>();
        player->m_weaponController = tools;
        player->m_moveSpeed = 4;
        Frame();
        player->Initialize();
    }

    void Frame() { loop.RunFrame(kFrame, 0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    engine::Transform& Body() const { return player->GetTransform(); }
};
