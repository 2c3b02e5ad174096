#pragma once

#include <string>
#include <vector>

#include "CustomerTestScene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "game/data/CustomerInfo.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/DirtyObject.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/stage/Facility_Spa.h"

/// Reaches into the pool's books, to plant faults for its own checks.
struct SpaTestAccess {
    static std::vector<engine::Transform*>& Free(Facility_Spa& p) { return p.m_availableSeatList; }
    static void ListTwice(Facility_Spa& p) { p.m_customerList.push_back(p.m_customerList.front()); }
    static void TimeStranger(Facility_Spa& p, const CustomerController* c) {
        p.m_customerUseTimeDictionary[c] = 1;
    }
};

/// The customer scene with one pool (2011) on its open floor: a queue of three slots from (10, 0, 4)
/// toward -x (the head facing +x), the entrance slot at (12, 0, 8), the exit slots at (24, 0, 8) and (26, 0,
/// 4), seats in the "water" around z 12..14: level 1 brings A, B and D, level 2 the set A, B, E (each level
/// its own set). A clean look ("Sheen") and two cleaning spots with their dirt. Rows: Time `time` s, capacity
/// `capacity` (5 at level 2), DirtyCondition `dirty`; seat time `seatTime` s; bathers sit 0.5 m lower.
/// Customers walk at 10 m/s.
struct SpaOptions {
    float time = 10;
    int capacity = 3;
    int dirty = 3;
    float seatTime = 100;
    float temperaturePerSec = 0.1f;
};

struct SpaTestScene : CustomerTestScene {
    using Options = SpaOptions;

    Facility_Spa* pool = nullptr;
    WaitingLineAtFirst *enter = nullptr, *exit1 = nullptr, *exit2 = nullptr;
    engine::Transform *A = nullptr, *B = nullptr, *D = nullptr, *E = nullptr;
    engine::GameObject* sheen = nullptr;
    std::vector<CleanInteraction*> spots;

    explicit SpaTestScene(Options o = {}) {
        engine::GameObject* root = scene.CreateObject("SpaHot");
        pool = root->AddComponent<Facility_Spa>();
        pool->m_facilityNo = 2011;
        pool->m_seatTime = {o.seatTime, o.seatTime};
        pool->m_animatorPosY = -0.5f;
        pool->m_temperaturePerSec = o.temperaturePerSec;
        engine::Transform* r = &root->GetTransform();
        for (int lv = 1; lv <= 2; ++lv) {
            FacilityUpgradeEffect e;
            e.Lv = lv;
            e.OpenObject = scene.CreateObject("Lv" + std::to_string(lv), r);
            e.OpenObject->SetActive(false);
            pool->m_facilityUpgradeEffects.push_back(e);
        }
        auto* controller = scene.CreateObject("Line", r)->AddComponent<WaitingLineConroller>();
        controller->m_waitingHumanCount = 3;
        for (float x : {10.0f, 4.0f}) {
            engine::GameObject* p = scene.CreateObject("Point", &controller->GetTransform());
            p->GetTransform().SetPosition({x, 0, 4});
            p->GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0)); // the head faces the pool
            controller->m_lines.push_back(&p->GetTransform());
        }
        pool->m_watingLineController = controller;
        enter = pool->m_enterLine = Slot("Enter", {12, 0, 8});
        exit1 = pool->m_exitLine = Slot("Exit", {24, 0, 8});
        exit2 = pool->m_exitLine2 = Slot("Exit2", {26, 0, 4});
        A = Seat("SeatA", {14, 0, 12});
        B = Seat("SeatB", {18, 0, 12});
        D = Seat("SeatD", {22, 0, 12});
        E = Seat("SeatE", {18, 0, 15});
        pool->m_facilityUpgradeEffects[0].FacilityObjects = {Obj(A), Obj(B), Obj(D)};
        pool->m_facilityUpgradeEffects[1].FacilityObjects = {Obj(A), Obj(B), Obj(E)};
        sheen = scene.CreateObject("Sheen", r);
        pool->m_cleanObjects = {sheen};
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* spot = scene.CreateObject("Spot" + std::to_string(i), r);
            spot->GetTransform().SetPosition({8.0f + 4.0f * static_cast<float>(i), 0, 16});
            auto* clean = spot->AddComponent<CleanInteraction>();
            clean->m_target = scene.CreateObject("Dirt", &spot->GetTransform())->AddComponent<DirtyObject>();
            spots.push_back(clean);
        }
        pool->m_cleanInteractions = spots;
        stage->m_facilities.push_back(pool);

        FacilityInfo l1 = Row(2011, 1, 10), l2 = Row(2011, 2, 10);
        l1.Time = l2.Time = o.time;
        l1.CustomerCapacity = o.capacity;
        l2.CustomerCapacity = 5;
        l1.DirtyCondition = l2.DirtyCondition = o.dirty;
        Tables({l1, l2}, {});
        vars->SpaCloth = {true, false, false}; // a towel on the head, nothing else
    }

    static engine::GameObject* Obj(engine::Transform* t) { return &t->GetGameObject(); }
    WaitingLineAtFirst* Slot(const char* name, engine::Vector3 at) {
        engine::GameObject* o = scene.CreateObject(name, &pool->GetTransform());
        o->GetTransform().SetPosition(at);
        return o->AddComponent<WaitingLineAtFirst>();
    }
    engine::Transform* Seat(const char* name, engine::Vector3 at) {
        engine::GameObject* o = scene.CreateObject(name, &pool->GetTransform());
        o->GetTransform().SetPosition(at);
        o->GetTransform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
        return &o->GetTransform();
    }

    /// The save has the pool at `lv`; the stage starts.
    void Start(int lv = 1) {
        data->Load({});
        data->SetFacilityLv(2011, lv);
        stage->Initialize();
        Frame();
    }
    WaitingLineAtFirst* Head() const { return pool->FirstWaitingLine(); }

    /// A customer in the halls (hall clothes, 10 m/s) standing at the queue's head and arriving there.
    CustomerController* AtHead(const std::string& name) {
        CustomerController* c = MakeCustomer(Head()->CustomerTransform()->Position());
        c->GetGameObject().SetName(name);
        c->GetGameObject().GetComponent<engine::NavAgent>()->SetMaxSpeed(10);
        c->Initialize(CustomerInfo{});
        c->SetState(CustomerState::UseFacility);
        c->SetDestination(Head(), true);
        for (int i = 0; i < 10 && c->CurrentWaitLine() == Head() && c->HumanState() == HumanState::Move; ++i)
            Step();
        return c;
    }
    /// One frame of `dt` seconds (1/60 unless a test sets it).
    void Step() { loop.RunFrame(dt, 0); }
    /// Runs frames until `done` or `seconds`; whether it held.
    template <class F> bool Until(F done, float seconds = 30) {
        for (float s = 0; s < seconds && !done(); s += dt)
            Step();
        return done();
    }
    float dt = kFrame;
    bool InWater(const CustomerController* c) const { return c->CustomerState() == CustomerState::Spa; }
    bool Sitting(const CustomerController* c) const {
        return c->HumanState() == HumanState::SpaSeat01 || c->HumanState() == HumanState::SpaSeat02;
    }
    float ModelY(const CustomerController* c) const {
        return c->Animator()->GetTransform().LocalPosition().y;
    }
    bool Check(std::string& what) const { return pool->CheckInvariants(what); }
};
