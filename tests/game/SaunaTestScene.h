#pragma once

#include <string>
#include <vector>

#include "CustomerTestScene.h"
#include "engine/physics/Collider.h"
#include "game/money/MoneyLedger.h"
#include "game/money/MoneyStack.h"
#include "game/money/MoneyStack_Part.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/DirtyObject.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/stage/Facility_FootBath.h"
#include "game/stage/Facility_Sauna.h"

/// The sauna with its bookkeeping open, so that a test can break the room's rules.
struct OpenSauna : Facility_Sauna {
    using Facility_Sauna::m_availableSeatList;
    using Facility_Sauna::m_customerList;
    using Facility_Sauna::m_customerSeatDictionary;
    using Facility_Sauna::m_customerUseTimeDictionary;
    using Facility_Sauna::m_useCustomerCount;
};

/// The design rows of one seated room's first two levels.
struct SeatedRows {
    float time = 8;
    int capacity1 = 2, capacity2 = 3;
    int dirty = 5;
    int income2 = 12;
};

/// The people's scene (a 40 m x 20 m hall) with a sauna (2013) and a foot bath (2014) as the layout
/// builds them: each a line of three slots from its head at z 2 toward +x, seats 10 m north of the
/// head (level 1: seats 0 and 1; level 2: seats 1, 2 and 3), two cleaning spots with their dirt and one
/// clean look (the steam); the sauna also a pile of one column and a heat of 0.01 per second.
/// Customers walk at 4 m/s, so reaching a seat from the head takes about 2.5 s.
struct SaunaTestScene : CustomerTestScene {
    struct Room {
        Facility_Seated* facility = nullptr;
        std::vector<engine::Transform*> seats; // seats[0] at level 1 only, seats[3] at level 2 only
        std::vector<CleanInteraction*> spots;
        engine::GameObject* steam = nullptr;
    };
    Facility_Sauna* sauna = nullptr;
    Facility_FootBath* bath = nullptr;
    Room saunaRoom, bathRoom;
    MoneyStack* pile = nullptr;
    MoneyLedger* ledger = nullptr;

    explicit SaunaTestScene(SeatedRows s = {}, SeatedRows b = {}) {
        std::vector<FacilityInfo> rows;
        for (auto [no, r] : {std::pair{2013, s}, std::pair{2014, b}})
            for (int lv = 1; lv <= 2; ++lv) {
                FacilityInfo row = Row(no, lv, 10, 0, 10, 2);
                row.Time = r.time;
                row.CustomerCapacity = lv == 1 ? r.capacity1 : r.capacity2;
                row.DirtyCondition = r.dirty;
                row.Income_2 = r.income2;
                rows.push_back(row);
            }
        Tables(rows, {});
        sauna = Build<OpenSauna>(2013, 5, saunaRoom);
        bath = Build<Facility_FootBath>(2014, 25, bathRoom);
        sauna->m_temperaturePerSec = 0.01f;
        engine::GameObject* p = scene.CreateObject("Pile", &sauna->GetTransform());
        p->GetTransform().SetPosition({5, 0, 18});
        pile = p->AddComponent<MoneyStack>();
        engine::GameObject* column = scene.CreateObject("Column", &p->GetTransform());
        column->AddComponent<engine::BoxCollider>()->SetTrigger(true);
        pile->m_moneyStack_Parts = {column->AddComponent<MoneyStack_Part>()};
        sauna->m_moneyStack = pile;
        ledger = scene.CreateObject("MoneyLedger")->AddComponent<MoneyLedger>();
    }

    template <class T> T* Build(int no, float x, Room& room) {
        engine::GameObject* root = scene.CreateObject(no == 2013 ? "Sauna" : "FootBath");
        auto* f = root->AddComponent<T>();
        f->m_facilityNo = no;
        for (int lv = 1; lv <= 2; ++lv) {
            FacilityUpgradeEffect e;
            e.Lv = lv;
            e.OpenObject = scene.CreateObject("Lv" + std::to_string(lv), &root->GetTransform());
            e.OpenObject->SetActive(false);
            f->m_facilityUpgradeEffects.push_back(e);
        }
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* seat = scene.CreateObject("Seat" + std::to_string(i), &root->GetTransform());
            seat->GetTransform().SetPosition({x + 1.5f * static_cast<float>(i), 0, 12});
            room.seats.push_back(&seat->GetTransform());
            if (i < 2) f->m_facilityUpgradeEffects[0].FacilityObjects.push_back(seat);
            if (i > 0) f->m_facilityUpgradeEffects[1].FacilityObjects.push_back(seat);
        }
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* spot = scene.CreateObject("Spot" + std::to_string(i), &root->GetTransform());
            spot->GetTransform().SetPosition({x + 2.0f * static_cast<float>(i), 0, 8});
            auto* clean = spot->AddComponent<CleanInteraction>();
            clean->m_target = scene.CreateObject("Dirt", &root->GetTransform())->AddComponent<DirtyObject>();
            room.spots.push_back(clean);
            f->m_cleanInteractions.push_back(clean);
        }
        room.steam = scene.CreateObject("Steam", &root->GetTransform());
        f->m_cleanObjects = {room.steam};
        auto* controller =
            scene.CreateObject("Line", &root->GetTransform())->AddComponent<WaitingLineConroller>();
        controller->m_waitingHumanCount = 3;
        for (float dx : {0.0f, 5.0f}) {
            engine::GameObject* point = scene.CreateObject("Point", &controller->GetTransform());
            point->GetTransform().SetPosition({x + dx, 0, 2});
            controller->m_lines.push_back(&point->GetTransform());
        }
        f->m_watingLineController = controller;
        stage->m_facilities.push_back(f);
        room.facility = f;
        return f;
    }

    /// Loads the save with both rooms at `lv` and starts the stage.
    void Start(int lv = 1) {
        data->Load({});
        data->SetFacilityLv(2013, lv);
        data->SetFacilityLv(2014, lv);
        stage->Initialize();
        Frame();
    }
    /// A customer between two visits (nothing left to do), standing at the street end of the hall.
    CustomerController* Guest(const std::string& name) {
        CustomerController* c = MakeCustomer({20, 0, 18});
        c->GetGameObject().SetName(name);
        c->GetGameObject().GetComponent<engine::NavAgent>()->SetMaxSpeed(4);
        c->Initialize(CustomerInfo{});
        c->SetState(CustomerState::UseFacility);
        return c;
    }
    /// `c` stands at the head of `f`'s line and arrives there (the head takes it at once, or keeps it
    /// idle).
    void AtHead(CustomerController* c, Facility_Seated* f) {
        WaitingLine* head = f->FirstWaitingLine();
        if (WaitingLine* was = c->CurrentWaitLine(); was && was != head) was->RemoveCommingHuman(*c);
        c->SetDestination(head, true);
        engine::Transform* at = head->CustomerTransform();
        c->SetPosition(at->Position(), at->Rotation());
        for (int i = 0; i < 10 && c->CurrentWaitLine() == head && c->HumanState() == HumanState::Move; ++i)
            Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60)); }
    static bool Listed(const Facility_Seated* f, const CustomerController* c) { return f->UseTimeOf(c) >= 0; }
    std::size_t Bundles() const { return pile->m_moneyStack_Parts[0]->StackCount(); }
    /// The room's own rules hold; the first broken one otherwise.
    static std::string Broken(const Facility_Seated* f) {
        std::string what;
        return f->CheckInvariants(what) ? "" : what;
    }
};
