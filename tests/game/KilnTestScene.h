#pragma once

#include <string>
#include <vector>

#include "CustomerTestScene.h"
#include "engine/animation/Animator.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/stage/Facility_ColdKiln.h"
#include "game/stage/Facility_Gama.h"

/// A kiln room of kind `Base` whose bookkeeping a test may break on purpose.
template <class Base> struct PlantableKiln : Base {
    using Base::m_availableSeatList;
    using Base::m_customerList;
    using Base::m_customerSeatDictionary;
    using Base::m_customerUseTimeDictionary;
};

struct KilnOptions {
    bool cold = false;
    int seats = 2;
    float time = 5;    // level 1
    int capacity = 2;  // level 1
    float time2 = 8;   // level 2
    int capacity2 = 2; // level 2
};

/// The customer scene with a kiln room (3000, or the cold kiln 3001) of two levels: its queue of three
/// slots from (20, 0, 8) toward -z, the entrance slot at (20, 0, 11), the exit slot at (24, 0, 11), the
/// second exit slot at (24, 0, 8), and `seats` seats 2 m apart from (16, 0, 17) along +x, turned to
/// face -z. A locker room (1001, a plain line of three slots from (5, 0, 2)) takes the customers whose
/// visits are done. Customers walk at 10 m/s. Hall clothes: towel hat and gown; kiln clothes: the gown
/// without the hat.
struct KilnTestScene : CustomerTestScene {
    using Options = KilnOptions;

    int no = 0;
    Facility_Gama* kiln = nullptr;
    WaitingLineAtFirst *enter = nullptr, *exit = nullptr, *exit2 = nullptr;
    std::vector<engine::Transform*> seats;
    TestFacility* locker = nullptr;

    explicit KilnTestScene(Options o = {}) {
        locker = AddServing(1001, 1, 3, {5, 0, 2});
        no = o.cold ? 3001 : 3000;
        engine::GameObject* root = scene.CreateObject(o.cold ? "ColdKiln" : "KilnRoom");
        kiln = o.cold ? static_cast<Facility_Gama*>(root->AddComponent<PlantableKiln<Facility_ColdKiln>>())
                      : root->AddComponent<PlantableKiln<Facility_Gama>>();
        kiln->m_facilityNo = no;
        for (int lv = 1; lv <= 2; ++lv) {
            FacilityUpgradeEffect e;
            e.Lv = lv;
            e.OpenObject = scene.CreateObject("Lv" + std::to_string(lv), &root->GetTransform());
            e.OpenObject->SetActive(false);
            kiln->m_facilityUpgradeEffects.push_back(e);
        }
        auto* controller =
            scene.CreateObject("Line", &root->GetTransform())->AddComponent<WaitingLineConroller>();
        controller->m_waitingHumanCount = 3;
        for (float z : {8.0f, 2.0f}) {
            engine::GameObject* p = scene.CreateObject("Point", &controller->GetTransform());
            p->GetTransform().SetPosition({20, 0, z});
            controller->m_lines.push_back(&p->GetTransform());
        }
        kiln->m_watingLineController = controller;
        enter = MakeSlot(root, "Enter", {20, 0, 11});
        exit = MakeSlot(root, "Exit", {24, 0, 11});
        exit2 = MakeSlot(root, "Exit2", {24, 0, 8});
        kiln->m_enterLine = enter;
        kiln->m_exitLine = exit;
        kiln->m_exitLine2 = exit2;
        for (int i = 0; i < o.seats; ++i) {
            engine::Transform* s =
                &scene.CreateObject("Seat" + std::to_string(i), &root->GetTransform())->GetTransform();
            s->SetPosition({16.0f + 2.0f * static_cast<float>(i), 0, 17});
            s->SetRotation(engine::Quaternion::Euler({0, 180, 0}));
            seats.push_back(s);
        }
        kiln->m_seats = seats;
        stage->m_facilities.push_back(kiln);

        FacilityInfo k1 = Row(no, 1, 10, 0, 0, 1), k2 = Row(no, 2, 10, 0, 0, 1);
        k1.Time = o.time;
        k1.CustomerCapacity = o.capacity;
        k2.Time = o.time2;
        k2.CustomerCapacity = o.capacity2;
        Tables({Row(1001, 1, 10, 0, 0, 3), k1, k2}, {});
        vars->GamaCloth = {false, true, false};
        vars->ColdKilnFreezeTime = 1;
    }

    WaitingLineAtFirst* MakeSlot(engine::GameObject* root, const char* name, engine::Vector3 at) {
        engine::GameObject* o = scene.CreateObject(name, &root->GetTransform());
        o->GetTransform().SetPosition(at);
        return o->AddComponent<WaitingLineAtFirst>();
    }

    /// Loads the save with the kiln at `lv` (0: locked) and the locker room open, and starts the stage.
    void Start(int lv = 1) {
        data->Load({});
        data->SetFacilityLv(1001, 1);
        data->SetFacilityLv(no, lv);
        stage->Initialize();
        Frame();
    }

    /// A customer in hall clothes, standing at `at`, that has just chosen the kiln for its visit.
    CustomerController* Visitor(const std::string& name, engine::Vector3 at = {20, 0, 4}) {
        CustomerController* c = MakeCustomer(at);
        c->GetGameObject().SetName(name);
        c->GetGameObject().GetComponent<engine::NavAgent>()->SetMaxSpeed(10);
        c->Initialize(CustomerInfo{});
        c->ChangeCloth(vars->HallCloth);
        c->ActiveFreeze(false); // as the customer template starts
        c->SetState(CustomerState::UseFacility);
        c->SetDestination(kiln);
        return c;
    }

    /// `c` walks to or stands in the locker room's line.
    bool InLockerLine(const CustomerController* c) const {
        for (int i = 0; i < 3; ++i)
            if (c->CurrentWaitLine() == Slot(locker, i)) return true;
        return false;
    }
    WaitingLineAtFirst* Head() const { return kiln->FirstWaitingLine(); }
    bool Listed(const CustomerController* c) const {
        const auto& list = kiln->CustomerList();
        return std::find(list.begin(), list.end(), c) != list.end();
    }
    bool SeatFree(const engine::Transform* s) const {
        const auto& list = kiln->AvailableSeatList();
        return std::find(list.begin(), list.end(), s) != list.end();
    }
    /// Seconds of game time until `done` holds, running frames (at most `limit` s); -1 if it never does.
    template <class F> double SecondsUntil(F done, double limit = 30) {
        const double start = engine::Time::GameTime();
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i)
            Frame();
        return done() ? engine::Time::GameTime() - start : -1;
    }
    bool FreezeShown(const CustomerController* c) const { return c->m_freeze->GetGameObject().ActiveSelf(); }
    int FrostBursts() const {
        int n = 0;
        for (Effect* e : manager->UseList())
            n += e->EffectType() == EffectType::Frost ? 1 : 0;
        return n;
    }
};
