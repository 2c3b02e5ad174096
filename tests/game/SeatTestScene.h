#pragma once

#include <memory>

#include "PlayerTestScene.h"
#include "engine/ui/Image.h"
#include "engine/visual/Material.h"
#include "engine/visual/SpriteRenderer.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/DirtyObject.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility_Interaction.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UIInteraction.h"

/// A counter that writes down what its serving seat tells it.
struct RecordingCounter : engine::Cloneable<RecordingCounter, Facility_Interaction> {
    int seats = 0, leaves = 0;
    HumanContoller* worker = nullptr;
    void SeatWorker(HumanContoller* human) override {
        ++seats;
        worker = human;
    }
    void LeaveWorker() override {
        ++leaves;
        worker = nullptr;
    }
};

/// The player scene with the in-game screen's interaction gauge, a serving seat of a recording counter
/// (a 2 m trigger box at x = 10) and a cleaning spot (a 2 m trigger box at x = -10, its ring gauge with
/// an "_Arc2" material, a standing point turned to face -x, and a dirt patch with dirt, clean and
/// sparkle objects). The player starts at the origin, outside both; another character with a trigger
/// capsule waits far away.
struct SeatTestScene : PlayerTestScene {
    UIInGame* inGame = nullptr;
    UIInteraction* gauge = nullptr;
    RecordingCounter* counter = nullptr;
    WorkerSeat* seat = nullptr;
    CleanInteraction* spot = nullptr;
    DirtyObject* dirt = nullptr;
    std::shared_ptr<engine::Material> ring = std::make_shared<engine::Material>("Ring");
    engine::GameObject *dirtLook = nullptr, *cleanLook = nullptr, *sparkle = nullptr;
    HumanContoller* other = nullptr;

    SeatTestScene() {
        inGame = scene.CreateObject("InGame")->AddComponent<UIInGame>();
        gauge = scene.CreateObject("Interaction", &inGame->GetTransform())->AddComponent<UIInteraction>();
        gauge->m_gauge = scene.CreateObject("Fill", &gauge->GetTransform())->AddComponent<engine::Image>();
        inGame->m_interaction = gauge;
        UIManager::instance()->uis = {inGame};
        inGame->Initialize();

        counter = scene.CreateObject("Counter")->AddComponent<RecordingCounter>();
        seat = Volume("ServeSpot", {10, 0, 0})->AddComponent<WorkerSeat>();
        seat->m_target = counter;

        engine::GameObject* patch = scene.CreateObject("Dirt");
        dirt = patch->AddComponent<DirtyObject>();
        dirtLook = scene.CreateObject("Puddle", &patch->GetTransform());
        cleanLook = scene.CreateObject("Shine", &patch->GetTransform());
        sparkle = scene.CreateObject("Sparkle", &patch->GetTransform());
        dirt->m_dirtySet = {{dirtLook}, {cleanLook}, {sparkle}};
        engine::GameObject* s = Volume("CleanSpot", {-10, 0, 0});
        spot = s->AddComponent<CleanInteraction>();
        spot->m_target = dirt;
        auto* ringSprite =
            scene.CreateObject("Ring", &s->GetTransform())->AddComponent<engine::SpriteRenderer>();
        ringSprite->SetMaterial(0, ring);
        spot->m_gauge = ringSprite;
        spot->m_npcTransform = &scene.CreateObject("Stand", &s->GetTransform())->GetTransform();
        spot->m_npcTransform->SetLocalPosition({0.5f, 0, 0});
        spot->m_npcTransform->SetLocalEulerAngles({0, -90, 0});

        engine::GameObject* o = scene.CreateObject("Other");
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->SetTrigger(true);
        capsule->SetCenter({0, 0.9f, 0});
        o->GetTransform().SetPosition({50, 0, 50});
        scene.CreateObject("OtherModel", &o->GetTransform())->AddComponent<engine::Animator>();
        other = o->AddComponent<HumanContoller>();
        other->Initialize();
        Frame();
    }

    engine::GameObject* Volume(const char* name, engine::Vector3 at) {
        engine::GameObject* o = scene.CreateObject(name);
        o->GetTransform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({2, 2, 2});
        return o;
    }

    void PlayerTo(engine::Vector3 at) { Body().SetPosition(at); }
    void OtherTo(engine::Vector3 at) { other->GetTransform().SetPosition(at); }
    /// The stick held inside its dead zone: the player is in Move without going anywhere.
    void HoldStick() { joystick->SetDirect(true, {0, 0}); }
    void ReleaseStick() { joystick->SetDirect(false, {0, 0}); }
    bool GaugeShown() const { return gauge->GetGameObject().ActiveSelf(); }
    float GaugeFill() const { return gauge->m_gauge->FillAmount(); }
    /// The degrees the spot's ring shows: its own block's, else its material's.
    float Arc() const { return ArcOf(*spot); }
    static float ArcOf(const CleanInteraction& s) {
        const engine::MaterialPropertyBlock* b = s.m_gauge->BlockFor(0);
        return b && b->HasFloat("_Arc2") ? b->GetFloat("_Arc2")
                                         : s.m_gauge->GetMaterial(0)->GetFloat("_Arc2");
    }
    /// Frames until `done` holds, at most `limit`; the count, or -1.
    template <class F> int FramesUntil(F done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (done()) return i;
        }
        return -1;
    }
};
