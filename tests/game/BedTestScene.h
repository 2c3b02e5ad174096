#pragma once

#include <string>
#include <vector>

#include "StageTestScene.h"
#include "engine/core/FifoPool.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"
#include "engine/nav/NavSystem.h"
#include "engine/visual/Renderer.h"
#include "game/data/CustomerInfo.h"
#include "game/money/MoneyLedger.h"
#include "game/money/MoneyStack.h"
#include "game/money/MoneyStack_Part.h"
#include "game/people/CustomerController.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Bath.h"
#include "game/stage/Facility_Bath.h"
#include "game/stage/Facility_Massage.h"
#include "game/stage/Massage.h"

/// What a bed room of the test gets: its number's rows (level 1 treats in `time1` s, level 2 in
/// `time2`; the capacity and Income_2 of both levels) and the beds each level brings.
struct BedOptions {
    float time1 = 4;
    float time2 = 2;
    int capacity = 3;
    int income = 20;
    std::vector<int> beds = {2, 2};
};

/// The stage scene with one bed room as the layout builds it: the room `Room` (number 3002 for the
/// massage room, 3003 for the scrub bath) with a line of three slots toward -z, its pile of one column,
/// and per level its beds in a row along +x, each with the customer's standing point beside it, its
/// lying point on top (0.8 m up, turned face down) and a worker seat (a 1.2 m trigger box on the other
/// side) serving it. One open floor holds it all; customers walk on it at 10 m/s, adopted into a pool of
/// the test, with a chest and a head bone and a shadow.
template <class Room, class BedKind> struct BedTestScene : StageTestScene {
    Room* room = nullptr;
    MoneyStack* pile = nullptr;
    MoneyLedger* ledger = nullptr;
    engine::Transform* exitPoint = nullptr;
    std::vector<BedKind*> beds;     // in level order
    std::vector<WorkerSeat*> seats; // seats[i] serves beds[i]
    engine::FifoPool<CustomerController> pool;
    HumanContoller* worker = nullptr; // a staff-like server far away

    explicit BedTestScene(BedOptions o = {}) {
        engine::NavFloor floor;
        floor.cellSize = 0.3f;
        floor.areas = {{"Hall", {{-15, -30}, {30, -30}, {30, 15}, {-15, 15}}, 0, 0}};
        scene.CreateObject("Navigation")->template AddComponent<engine::NavSystem>()->Build(floor);
        const int no = std::is_same_v<Room, Facility_Bath> ? 3003 : 3002;
        FacilityInfo r1 = Row(no, 1, 10), r2 = Row(no, 2, 10);
        r1.Time = o.time1;
        r2.Time = o.time2;
        for (FacilityInfo* r : {&r1, &r2}) {
            r->CustomerCapacity = o.capacity;
            r->Income_2 = o.income;
        }
        Tables({r1, r2}, {});
        vars->HallCloth = {true, true, false};
        vars->BathCloth = {true, false, false}; // towel hat, no gown
        vars->OutdoorCloth = {false, false, true};

        engine::GameObject* root = scene.CreateObject("Room" + std::to_string(no));
        room = root->AddComponent<Room>();
        room->m_facilityNo = no;
        for (int lv = 1; lv <= static_cast<int>(o.beds.size()); ++lv) {
            FacilityUpgradeEffect e;
            e.Lv = lv;
            e.OpenObject = scene.CreateObject("Lv" + std::to_string(lv), &root->GetTransform());
            e.OpenObject->SetActive(false);
            room->m_facilityUpgradeEffects.push_back(e);
        }
        engine::GameObject* line = scene.CreateObject("Line", &root->GetTransform());
        auto* controller = line->AddComponent<WaitingLineConroller>();
        controller->m_waitingHumanCount = 3;
        for (float z : {0.0f, -10.0f}) {
            engine::GameObject* point = scene.CreateObject("Point", &line->GetTransform());
            point->GetTransform().SetLocalPosition({0, 0, z});
            controller->m_lines.push_back(&point->GetTransform());
        }
        room->m_watingLineController = controller;
        engine::GameObject* p = scene.CreateObject("Pile", &root->GetTransform());
        p->GetTransform().SetPosition({-5, 0, 0});
        pile = p->AddComponent<MoneyStack>();
        engine::GameObject* column = scene.CreateObject("Column", &p->GetTransform());
        column->AddComponent<engine::BoxCollider>()->SetTrigger(true);
        pile->m_moneyStack_Parts = {column->AddComponent<MoneyStack_Part>()};
        room->m_moneyStack = pile;
        for (std::size_t lv = 0; lv < o.beds.size(); ++lv)
            for (int i = 0; i < o.beds[lv]; ++i)
                AddBed(static_cast<int>(lv) + 1);
        stage->m_facilities.push_back(room);

        exitPoint = &scene.CreateObject("Street")->GetTransform();
        exitPoint->SetPosition({0, 0, -25});
        stage->m_npcGenerateTransforms = {exitPoint};
        ledger = scene.CreateObject("MoneyLedger")->template AddComponent<MoneyLedger>();

        engine::GameObject* w = scene.CreateObject("Worker");
        w->GetTransform().SetPosition({25, 0, -25});
        scene.CreateObject("WorkerModel", &w->GetTransform())->template AddComponent<engine::Animator>();
        worker = w->AddComponent<HumanContoller>();
        worker->Initialize();
    }

    void AddBed(int lv) {
        const float x = 3.0f * static_cast<float>(beds.size());
        engine::GameObject* o =
            scene.CreateObject("Bed" + std::to_string(beds.size()), &room->GetTransform());
        o->GetTransform().SetPosition({x, 0, 8});
        auto* bed = o->AddComponent<BedKind>();
        engine::GameObject* to = scene.CreateObject("Destination", &o->GetTransform());
        to->GetTransform().SetLocalPosition({-0.9f, 0, 0});
        bed->m_customerDestination = &to->GetTransform();
        engine::GameObject* lie = scene.CreateObject("Lie", &o->GetTransform());
        lie->GetTransform().SetLocalPosition({0, 0.8f, 0});
        lie->GetTransform().SetLocalEulerAngles({90, 0, 0});
        bed->m_customerTransform = &lie->GetTransform();
        engine::GameObject* s = scene.CreateObject("Seat", &o->GetTransform());
        s->GetTransform().SetLocalPosition({1.2f, 0, 0});
        s->GetTransform().SetLocalEulerAngles({0, -90, 0});
        auto* box = s->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({1.2f, 2, 1.2f});
        auto* seat = s->AddComponent<WorkerSeat>();
        seat->m_target = bed;
        room->m_facilityUpgradeEffects[static_cast<std::size_t>(lv - 1)].FacilityObjects.push_back(o);
        beds.push_back(bed);
        seats.push_back(seat);
    }

    /// Loads the save with the room at `lv` and starts the stage.
    void Start(int lv = 1) {
        data->Load({});
        data->SetFacilityLv(room->m_facilityNo, lv);
        stage->Initialize();
        Frame();
    }

    /// A customer of the pool in hall clothes, between two visits, standing at the line's far end.
    CustomerController* Customer(const std::string& name = "Customer", const CustomerInfo& info = {}) {
        engine::GameObject* root = scene.CreateObject(name);
        root->GetTransform().SetPosition({0, 0, -12});
        root->AddComponent<engine::NavAgent>()->SetMaxSpeed(10);
        root->AddComponent<engine::NavSeeker>();
        engine::GameObject* model = scene.CreateObject("Model", &root->GetTransform());
        model->AddComponent<engine::Animator>();
        scene.CreateObject("Chest", &model->GetTransform())->GetTransform().SetLocalPosition({0, 1.3f, 0});
        scene.CreateObject("Head", &model->GetTransform())->GetTransform().SetLocalPosition({0, 1.7f, 0});
        auto* c = root->AddComponent<CustomerController>();
        c->m_towelGown =
            scene.CreateObject("Gown", &root->GetTransform())->template AddComponent<engine::Renderer>();
        c->m_towelHat =
            scene.CreateObject("Hat", &root->GetTransform())->template AddComponent<engine::Renderer>();
        c->m_shirt =
            scene.CreateObject("Shirt", &root->GetTransform())->template AddComponent<engine::Renderer>();
        c->m_shadow = scene.CreateObject("Shadow", &root->GetTransform());
        c->SetHandle(pool.Adopt(*c));
        c->Initialize(info); // no counter here: it would leave
        c->SetState(CustomerState::UseFacility);
        c->ChangeCloth(vars->HallCloth);
        return c;
    }
    /// A customer sent to the room's line (its first free slot).
    CustomerController* Visitor(const std::string& name = "Customer") {
        CustomerController* c = Customer(name);
        c->SetDestination(room);
        return c;
    }

    WaitingLineAtFirst* Head() const { return room->FirstWaitingLine(); }
    static Bed* BedOf(const CustomerController* c) { return dynamic_cast<Bed*>(c->CurrentWaitLine()); }
    static bool Lying(const CustomerController* c) {
        const Bed* b = BedOf(c);
        return b && b->WaitingHuman() == c && c->CustomerState() == CustomerState::Bed;
    }
    WorkerSeat* SeatOf(const Bed* b) const {
        for (std::size_t i = 0; i < beds.size(); ++i)
            if (beds[i] == b) return seats[i];
        return nullptr;
    }
    /// Seconds until `done` holds, running frames (at most `limit` s); -1 if it never does.
    template <class F> double SecondsUntil(F done, double limit = 20) {
        const double start = engine::Time::GameTime();
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i)
            Frame();
        return done() ? engine::Time::GameTime() - start : -1;
    }
    /// The player walks into `seat`'s volume and stands still there.
    void PlayerInto(WorkerSeat* seat) {
        Body().SetPosition(seat->GetTransform().Position());
        seat->OnTriggerEnter(*player->GetGameObject().GetComponent<engine::Collider>());
        player->SetState(::HumanState::Idle, true);
    }
    int Bundles() const { return static_cast<int>(pile->m_moneyStack_Parts[0]->StackCount()); }
    /// The room's rules hold; else the first difference.
    std::string Broken() const {
        std::string what;
        return room->CheckInvariants(what) ? std::string() : what;
    }
};

using MassageScene = BedTestScene<Facility_Massage, Massage>;
using BathScene = BedTestScene<Facility_Bath, Bath>;
