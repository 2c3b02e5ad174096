#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CustomerTestScene.h"
#include "engine/visual/SpriteRenderer.h"
#include "game/people/MassageWorkerController.h"
#include "game/people/WeaponController.h"
#include "game/people/WorkerController.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/DirtyObject.h"
#include "game/queues/WorkerLine.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility_AI.h"
#include "game/stage/Facility_Interaction.h"

/// A bed as the bed rooms run it: a worker seated with a customer lying there massages, without one
/// it waits Idle; the customer leaving sets it Idle.
struct TestBed : engine::Cloneable<TestBed, WorkerLine> {
    void SeatWorker(HumanContoller* human) override {
        WorkerLine::SeatWorker(human);
        if (human) human->SetState(WaitingHuman() ? ::HumanState::Massage : ::HumanState::Idle, false);
    }
    void Lie(CustomerController* customer) {
        SetWaitingHuman(customer);
        if (m_worker) m_worker->SetState(customer ? ::HumanState::Massage : ::HumanState::Idle, false);
    }
};

/// A counter served at its seat: whoever is seated takes the serving pose.
struct TestCounter : engine::Cloneable<TestCounter, Facility_Interaction> {
    int leaves = 0;
    void SeatWorker(HumanContoller* human) override {
        if (human) human->SetState(::HumanState::Counter, false);
    }
    void LeaveWorker() override { ++leaves; }
};

/// The customer scene with staff: worker templates for every role built as the content builds them (a
/// root with the controller, its tools with a mop and the two hit points, a path agent and seeker, a
/// model with the animator and the animation receiver), staff posts with three levels each (hidden
/// OpenObjects with a motion, payment zones, hidden celebrations, a home spot), cleaning spots, beds and a
/// counter seat on the 40 m x 20 m hall. Each post level's row gives MoveSpeed 2 + level and
/// CleanSpeed level / 2 unless the test sets its own.
struct WorkerTestScene : CustomerTestScene {
    static constexpr int kPost = 4001;
    std::shared_ptr<engine::Material> ring = std::make_shared<engine::Material>("Ring");
    std::vector<FacilityInfo> rows;

    explicit WorkerTestScene(bool massageKind = false) {
        ring->SetFloat("_Arc2", 360);
        npc->m_cashier = Template("Cashier", false);
        npc->m_massage = Template("Masseur", massageKind);
        npc->m_scrub = Template("Scrubber", false);
        npc->m_cleaner = Template("Cleaner", massageKind);
    }

    /// A worker template; with `massageKind` its controller is a MassageWorkerController.
    engine::GameObject* Template(const std::string& name, bool massageKind) {
        engine::GameObject* root = scene.CreateTemplate(name);
        engine::Transform* r = &root->GetTransform();
        root->AddComponent<engine::NavAgent>()->SetMaxSpeed(3);
        root->AddComponent<engine::NavSeeker>();
        engine::GameObject* model = scene.CreateObject("Model", r);
        model->AddComponent<engine::Animator>();
        model->AddComponent<AnimationReceiver>();
        auto* tools = root->AddComponent<WeaponController>();
        tools->m_cleaner = scene.CreateObject("Mop", r);
        tools->m_bat = scene.CreateObject("Bat", r);
        tools->m_batEffectTransform = &scene.CreateObject("BatHitPoint", r)->GetTransform();
        tools->m_batEffectTransform->SetLocalPosition({0.3f, 1.0f, 0.6f});
        tools->m_towelEffectTransform = &scene.CreateObject("TowelHitPoint", r)->GetTransform();
        tools->m_towelEffectTransform->SetLocalPosition({-0.3f, 0.8f, 0.6f});
        WorkerController* w = massageKind ? root->AddComponent<MassageWorkerController>()
                                          : root->AddComponent<WorkerController>();
        w->m_weaponController = tools;
        return root;
    }

    /// A post of `role` with its home spot at `home` (turned to face -z), at level `lv` in the save.
    Facility_AI* AddPost(NPCType role, engine::Vector3 home, int lv, int no = kPost) {
        engine::GameObject* root = scene.CreateObject("Post" + std::to_string(no));
        auto* post = root->AddComponent<Facility_AI>();
        post->m_facilityNo = no;
        post->m_npcType = role;
        engine::Transform* r = &root->GetTransform();
        auto* controller = scene.CreateObject("Home", r)->AddComponent<WaitingLineConroller>();
        controller->GetTransform().SetPosition(home);
        controller->GetTransform().SetEulerAngles({0, 180, 0});
        post->m_watingLineController = controller;
        for (int l = 1; l <= 3; ++l) {
            FacilityUpgradeEffect e;
            e.Lv = l;
            e.OpenObject = scene.CreateObject("Lv" + std::to_string(l), r);
            e.OpenObject->SetActive(false);
            auto* tween = e.OpenObject->AddComponent<TweenScale>();
            tween->startScale = {0.1f, 0.1f, 0.1f};
            e.UnlockTweens = {tween};
            engine::GameObject* zone = scene.CreateObject("Pay" + std::to_string(l), r);
            zone->GetTransform().SetPosition({100, 0, 100.0f * static_cast<float>(l)});
            zone->AddComponent<engine::BoxCollider>()->SetTrigger(true);
            e.Pay = zone->AddComponent<Pay>();
            e.Pay->m_text = scene.CreateObject("Label", &zone->GetTransform())->AddComponent<engine::Text>();
            e.Pay->m_fillSprite =
                scene.CreateObject("Fill", &zone->GetTransform())->AddComponent<engine::SpriteRenderer>();
            e.Effects = {scene.CreateObject("Celebrate" + std::to_string(l), r)};
            e.Effects[0]->SetActive(false);
            post->m_facilityUpgradeEffects.push_back(e);
            FacilityInfo row = Row(no, l, 100);
            row.MoveSpeed = 2.0f + static_cast<float>(l);
            row.CleanSpeed = static_cast<float>(l) / 2;
            rows.push_back(row);
        }
        stage->m_facilities.push_back(post);
        levels.emplace_back(no, lv);
        return post;
    }

    engine::GameObject* Volume(const std::string& name, engine::Vector3 at) {
        engine::GameObject* o = scene.CreateObject(name);
        o->GetTransform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({1, 2, 1});
        return o;
    }
    /// A clean cleaning spot at `at` (its cleaner stands on the spot itself).
    CleanInteraction* AddSpot(engine::Vector3 at) {
        engine::GameObject* patch = scene.CreateObject("Dirt");
        patch->GetTransform().SetPosition(at);
        auto* dirt = patch->AddComponent<DirtyObject>();
        dirt->m_dirtySet = {{scene.CreateObject("Puddle", &patch->GetTransform())}, {}, {}};
        engine::GameObject* o = Volume("Spot", at);
        auto* spot = o->AddComponent<CleanInteraction>();
        spot->m_target = dirt;
        auto* gauge = scene.CreateObject("Ring", &o->GetTransform())->AddComponent<engine::SpriteRenderer>();
        gauge->SetMaterial(0, ring);
        spot->m_gauge = gauge;
        spot->m_npcTransform = &o->GetTransform();
        spot->Initialize({});
        return spot;
    }
    /// A bed's seat at `at`, its bed being a TestBed.
    WorkerSeat* AddBed(engine::Vector3 at) {
        auto* seat = Volume("BedSeat", at)->AddComponent<WorkerSeat>();
        seat->m_target = scene.CreateObject("Bed")->AddComponent<TestBed>();
        return seat;
    }
    WorkerSeat* AddCounterSeat(engine::Vector3 at) {
        auto* seat = Volume("ServeSpot", at)->AddComponent<WorkerSeat>();
        seat->m_target = scene.CreateObject("Counter")->AddComponent<TestCounter>();
        return seat;
    }
    static TestBed* BedOf(WorkerSeat* seat) { return static_cast<TestBed*>(seat->m_target); }

    /// The tables with the posts' rows, then the save with the posts' levels, and the stage started.
    void Begin() {
        TableFacility f;
        f.Data = rows;
        TablePlayer p;
        p.Data = {{0, 0}, {1, 1000000}};
        tables->SetTables(std::move(f), {}, {}, std::move(p));
        tables->Load({});
        Open();
    }

    static float Distance(const engine::Component* a, const engine::Component* b) {
        return (a->GetTransform().Position() - b->GetTransform().Position()).Magnitude();
    }
    /// Seconds until `done` holds, at most `limit`; -1 if it never did.
    template <class F> float SecondsUntil(F done, float limit) {
        for (float t = 0; t <= limit; t += kFrame) {
            if (done()) return t;
            Frame();
        }
        return -1;
    }
};
