#pragma once

#include <string>
#include <vector>

#include "StageTestScene.h"
#include "engine/animation/Animation.h"
#include "engine/core/FifoPool.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"
#include "engine/nav/NavSystem.h"
#include "engine/ui/Image.h"
#include "engine/visual/Renderer.h"
#include "game/data/CustomerInfo.h"
#include "game/money/MoneyLedger.h"
#include "game/money/MoneyStack.h"
#include "game/money/MoneyStack_Part.h"
#include "game/people/CustomerController.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/DirtyObject.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Facility_Locker.h"
#include "game/stage/Locker.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UIInteraction.h"

/// The stage scene with the front of the bath house as the layout builds it: the counter (1000) with
/// its line of three slots, its pile of one column and the in-game screen's counter gauge and cleaning
/// marker; the locker room (1001) with a line of `roomSlots` slots and lockers by level (two at level 1,
/// one at level 2), each with a standing point, a door whose clips fire "DoorOpen" and "DoorClose" at
/// their ends (0.5 s each; `doorEvents` false: clips without events) and a cleaning spot. One open
/// floor holds it all; customers walk on it at 10 m/s, adopted into a pool of the test.
///
/// Tables: the counter serves in `counterTime` s at level 1 and 1 s at level 2 with income 23; the
/// locker room changes in `roomTime` (3) s at level 1 (DirtyCondition 3) and 2 s at level 2 (DirtyCondition
/// 2).
struct CounterOptions {
    float counterTime = 2;
    int income = 23;
    int roomSlots = 3;
    float roomTime = 3;
    bool doorEvents = true;
};

struct CounterTestScene : StageTestScene {
    using Options = CounterOptions;

    UIInGame* screen = nullptr;
    UIInteraction* gauge = nullptr;
    UIFollow* marker = nullptr;
    Facility_Counter* counter = nullptr;
    Facility_Locker* room = nullptr;
    MoneyStack* pile = nullptr;
    engine::GameObject* serveSpot = nullptr;
    engine::Transform* exitPoint = nullptr;
    MoneyLedger* ledger = nullptr;
    std::vector<Locker*> lockers; // lockers[0..1] come with level 1, lockers[2] with level 2
    engine::FifoPool<CustomerController> pool;

    explicit CounterTestScene(Options o = {}) {
        engine::NavFloor floor;
        floor.cellSize = 0.3f;
        floor.areas = {{"Hall", {{-15, -50}, {30, -50}, {30, 10}, {-15, 10}}, 0, 0}};
        scene.CreateObject("Navigation")->AddComponent<engine::NavSystem>()->Build(floor);
        FacilityInfo c1 = Row(1000, 1, 10, 0, o.income, 5), c2 = Row(1000, 2, 10, 0, o.income, 5);
        c1.Time = o.counterTime;
        c2.Time = 1;
        FacilityInfo r1 = Row(1001, 1, 10), r2 = Row(1001, 2, 10);
        r1.Time = o.roomTime;
        r1.DirtyCondition = 3;
        r2.Time = 2;
        r2.DirtyCondition = 2;
        Tables({c1, c2, r1, r2}, {});
        vars->HallCloth = {true, true, false};
        vars->OutdoorCloth = {false, false, true};

        engine::GameObject* ui = scene.CreateObject("InGame");
        screen = ui->AddComponent<UIInGame>();
        gauge = scene.CreateObject("CounterGauge", &ui->GetTransform())->AddComponent<UIInteraction>();
        gauge->m_gauge = gauge->GetGameObject().AddComponent<engine::Image>();
        marker = scene.CreateObject("CounterCleaning", &ui->GetTransform())->AddComponent<UIFollow>();
        screen->m_counterInteraction = gauge;
        screen->m_counterCleaningUI = marker;
        UIManager::instance()->uis.push_back(screen);
        screen->Initialize();

        counter = AddKind<Facility_Counter>(1000, 2, {0, 0, -10}, 3);
        room = AddKind<Facility_Locker>(1001, 2, {10, 0, -10}, o.roomSlots);
        counter->m_locker = room;
        serveSpot = scene.CreateObject("ServeSpot", &counter->GetTransform());
        counter->m_npcTransform = &serveSpot->GetTransform();
        engine::GameObject* p = scene.CreateObject("Pile", &counter->GetTransform());
        p->GetTransform().SetPosition({0, 0.5f, -20});
        pile = p->AddComponent<MoneyStack>();
        engine::GameObject* column = scene.CreateObject("Column", &p->GetTransform());
        column->AddComponent<engine::BoxCollider>()->SetTrigger(true);
        pile->m_moneyStack_Parts = {column->AddComponent<MoneyStack_Part>()};
        counter->m_moneyStack = pile;
        for (int i = 0; i < 3; ++i)
            lockers.push_back(AddLocker(i, i < 2 ? 1 : 2, o.doorEvents));
        exitPoint = &scene.CreateObject("Street")->GetTransform();
        exitPoint->SetPosition({0, 0, -40});
        stage->m_npcGenerateTransforms = {exitPoint};
        ledger = scene.CreateObject("MoneyLedger")->AddComponent<MoneyLedger>();
    }

    /// A facility of kind T with one record per level 1..levels and a straight line of `slots` slots
    /// from `at` toward -z.
    template <class T> T* AddKind(int no, int levels, engine::Vector3 at, int slots) {
        engine::GameObject* root = scene.CreateObject("Facility" + std::to_string(no));
        root->GetTransform().SetPosition(at);
        auto* f = root->AddComponent<T>();
        f->m_facilityNo = no;
        for (int lv = 1; lv <= levels; ++lv) {
            FacilityUpgradeEffect e;
            e.Lv = lv;
            e.OpenObject = scene.CreateObject("Lv" + std::to_string(lv), &root->GetTransform());
            e.OpenObject->SetActive(false);
            f->m_facilityUpgradeEffects.push_back(e);
        }
        engine::GameObject* line = scene.CreateObject("Line", &root->GetTransform());
        auto* controller = line->AddComponent<WaitingLineConroller>();
        controller->m_waitingHumanCount = slots;
        for (float z : {0.0f, -10.0f}) {
            engine::GameObject* point = scene.CreateObject("Point", &line->GetTransform());
            point->GetTransform().SetLocalPosition({0, 0, z});
            controller->m_lines.push_back(&point->GetTransform());
        }
        f->m_watingLineController = controller;
        stage->m_facilities.push_back(f);
        return f;
    }

    Locker* AddLocker(int i, int lv, bool doorEvents) {
        engine::GameObject* o = scene.CreateObject("Locker" + std::to_string(i), &room->GetTransform());
        o->GetTransform().SetLocalPosition({2.0f * static_cast<float>(i), 0, 3});
        auto* locker = o->AddComponent<Locker>();
        locker->m_npcTransform = &scene.CreateObject("Stand", &o->GetTransform())->GetTransform();
        engine::GameObject* door = scene.CreateObject("Door", &o->GetTransform());
        locker->m_animation = door->AddComponent<engine::Animation>();
        std::vector<engine::AnimationEvent> open, close;
        if (doorEvents) open = {{0.5f, "DoorOpen"}}, close = {{0.5f, "DoorClose"}};
        locker->m_animation->AddClip({"Locker_Open", 0.5f, false, open});
        locker->m_animation->AddClip({"Locker_Close", 0.5f, false, close});
        door->AddComponent<AnimationReceiver>();
        engine::GameObject* spot = scene.CreateObject("Spot", &o->GetTransform());
        auto* clean = spot->AddComponent<CleanInteraction>();
        clean->m_target = scene.CreateObject("Dirt", &o->GetTransform())->AddComponent<DirtyObject>();
        locker->m_cleanInteraction = clean;
        room->m_facilityUpgradeEffects[static_cast<std::size_t>(lv - 1)].FacilityObjects.push_back(o);
        return locker;
    }

    /// Loads the saves with the counter and the locker room at these levels and starts the stage.
    void Start(int counterLv = 1, int roomLv = 1) {
        data->Load({});
        data->SetFacilityLv(1000, counterLv);
        data->SetFacilityLv(1001, roomLv);
        stage->Initialize();
        Frame();
    }

    /// A customer of the pool starting its journey on the street (it walks to the counter's line), with
    /// a chest bone 1.3 m up.
    CustomerController* Customer(const std::string& name = "Customer") {
        engine::GameObject* root = scene.CreateObject(name);
        root->GetTransform().SetPosition({0, 0, -30});
        root->AddComponent<engine::NavAgent>()->SetMaxSpeed(10);
        root->AddComponent<engine::NavSeeker>();
        engine::GameObject* model = scene.CreateObject("Model", &root->GetTransform());
        model->AddComponent<engine::Animator>();
        scene.CreateObject("Chest", &model->GetTransform())->GetTransform().SetLocalPosition({0, 1.3f, 0});
        auto* c = root->AddComponent<CustomerController>();
        c->m_towelGown = scene.CreateObject("Gown", &root->GetTransform())->AddComponent<engine::Renderer>();
        c->m_shirt = scene.CreateObject("Shirt", &root->GetTransform())->AddComponent<engine::Renderer>();
        c->SetHandle(pool.Adopt(*c));
        c->Initialize(CustomerInfo{});
        return c;
    }

    /// `c` is sent to `slot` (no longer walking where it was going), stands there and arrives within a
    /// few frames; the frames it took.
    int Arrive(CustomerController* c, WaitingLine* slot) {
        if (WaitingLine* was = c->CurrentWaitLine(); was && was != slot) was->RemoveCommingHuman(*c);
        c->SetDestination(slot, true);
        engine::Transform* at = slot->CustomerTransform();
        c->SetPosition(at->Position(), at->Rotation());
        int frames = 0;
        for (; frames < 30 && c->HumanState() == HumanState::Move; ++frames)
            Frame();
        return frames;
    }
    WaitingLineAtFirst* Head() const { return counter->FirstWaitingLine(); }
    WaitingLineAtFirst* RoomHead() const { return room->FirstWaitingLine(); }
    const std::vector<WaitingLine*>& RoomLine() const {
        return room->GetWaitingLineConroller()->WaitingLineList();
    }
    /// The locker `c` was sent to, or nullptr.
    static Locker* LockerOf(CustomerController* c) { return dynamic_cast<Locker*>(c->CurrentWaitLine()); }
    /// `c` walks to its locker and changes behind the door until the door has closed.
    void Change(CustomerController* c) {
        Locker* l = LockerOf(c);
        ASSERT_NE(l, nullptr);
        for (int i = 0; i < 60 * 3 && l->WaitingHuman() != c; ++i)
            Frame();
        ASSERT_EQ(l->WaitingHuman(), c) << c->GetGameObject().Name() << " never reached its locker";
        for (int i = 0; i < 60 * 10 && l->WaitingHuman() == c; ++i)
            Frame();
        ASSERT_NE(l->WaitingHuman(), c) << "the door never closed behind " << c->GetGameObject().Name();
    }
    /// Seconds until `done` holds, running frames (at most `limit` s); -1 if it never does.
    template <class F> double SecondsUntil(F done, double limit = 20) {
        const double start = engine::Time::GameTime();
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i)
            Frame();
        return done() ? engine::Time::GameTime() - start : -1;
    }
    /// The spot of `l` is cleaned (as its seat does when the work is done).
    void Clean(Locker* l) { l->CleanInteraction()->SetActiveDirty(false, false); }
    bool MarkerShown() const { return marker->GetGameObject().ActiveSelf(); }
    /// The player walks onto the pile's column.
    void StandOnPile() {
        pile->m_moneyStack_Parts[0]->OnTriggerEnter(
            *player->GetGameObject().GetComponent<engine::Collider>());
    }
};
