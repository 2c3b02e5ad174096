#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "CounterTestScene.h"
#include "engine/visual/ParticleSystem.h"
#include "game/presentation/Effect.h"
#include "game/stage/Facility_Shower.h"
#include "game/stage/Shower.h"

/// The front of the bath house (CounterTestScene) with a shower room (2001) beside it: a line of three
/// slots from (-10, 0, -10) toward -z and shower heads by level (two at level 1, one at level 2), 2 m
/// apart at z = -7, each with a standing point under it, its water (a particle system that does not play
/// by itself) and a cleaning spot with a puddle. The room showers in 2 s at level 1 (DirtyCondition 2)
/// and 1.5 s at level 2 (DirtyCondition 3). The shower effect stays until it is given back, as the
/// shipped one does.
struct ShowerTestScene : CounterTestScene {
    Facility_Shower* showers = nullptr;
    std::vector<Shower*> heads; // heads[0..1] come with level 1, heads[2] with level 2

    ShowerTestScene() {
        FacilityInfo s1 = Row(2001, 1, 10), s2 = Row(2001, 2, 10);
        s1.Time = 2;
        s1.DirtyCondition = 2;
        s2.Time = 1.5f;
        s2.DirtyCondition = 3;
        TableFacility rows = tables->FacilityTable();
        rows.Data.insert(rows.Data.end(), {s1, s2});
        tables->SetTables(std::move(rows), tables->FacilityUnlockTable(), tables->CustomerTable(),
                          tables->PlayerTable());
        tables->Load({});
        vars->ShowerCloth = {false, false, false};
        manager->effectObjects[static_cast<std::size_t>(EffectType::Shower)]->GetComponent<Effect>()->time =
            0;

        showers = AddKind<Facility_Shower>(2001, 2, {-10, 0, -10}, 3);
        for (int i = 0; i < 3; ++i)
            heads.push_back(AddHead(i, i < 2 ? 1 : 2));
    }

    Shower* AddHead(int i, int lv) {
        engine::GameObject* o = scene.CreateObject("Head" + std::to_string(i), &showers->GetTransform());
        o->GetTransform().SetLocalPosition({2.0f * static_cast<float>(i), 0, 3});
        auto* head = o->AddComponent<Shower>();
        head->m_npcTransform = &scene.CreateObject("Stand", &o->GetTransform())->GetTransform();
        head->m_npcTransform->SetLocalPosition({0, 0, -0.5f});
        head->m_particle =
            scene.CreateObject("Water", &o->GetTransform())->AddComponent<engine::ParticleSystem>();
        head->m_particle->SetPlayOnAwake(false);
        engine::GameObject* spot = scene.CreateObject("Spot", &o->GetTransform());
        auto* clean = spot->AddComponent<CleanInteraction>();
        engine::GameObject* dirt = scene.CreateObject("Dirt", &o->GetTransform());
        clean->m_target = dirt->AddComponent<DirtyObject>();
        static_cast<DirtyObject*>(clean->m_target)->m_dirtySet.DirtyObjects = {
            scene.CreateObject("Puddle", &dirt->GetTransform())};
        head->m_cleanInteraction = clean;
        showers->m_facilityUpgradeEffects[static_cast<std::size_t>(lv - 1)].FacilityObjects.push_back(o);
        return head;
    }

    /// The counter and the locker room at level 1, the shower room at `showerLv`; the stage starts.
    void StartShowers(int showerLv = 1) {
        data->Load({});
        data->SetFacilityLv(1000, 1);
        data->SetFacilityLv(1001, 1);
        data->SetFacilityLv(2001, showerLv);
        stage->Initialize();
        Frame();
    }

    /// A customer between visits (hall clothes on).
    CustomerController* Guest(const std::string& name) {
        CustomerController* c = Customer(name);
        c->SetState(CustomerState::UseFacility);
        c->ChangeCloth(vars->HallCloth);
        return c;
    }
    WaitingLineAtFirst* LineHead() const { return showers->FirstWaitingLine(); }
    static Shower* HeadOf(const CustomerController* c) { return dynamic_cast<Shower*>(c->CurrentWaitLine()); }
    int Uses(const Shower* h) const {
        auto it = showers->UseCountDictionary().find(const_cast<Shower*>(h));
        return it == showers->UseCountDictionary().end() ? -1 : it->second;
    }
    bool IsFree(const Shower* h) const {
        const auto& list = showers->EnableUseList();
        return std::find(list.begin(), list.end(), h) != list.end();
    }
    static bool SpotShown(const Shower* h) { return h->CleanInteraction()->GetGameObject().ActiveSelf(); }
    /// `c` walks under the head it was sent to and showers until it has left it.
    void TakeShower(CustomerController* c) {
        Shower* h = HeadOf(c);
        ASSERT_NE(h, nullptr) << c->GetGameObject().Name() << " was sent to no head";
        ASSERT_GE(SecondsUntil([&] { return h->WaitingHuman() == c; }, 5), 0)
            << c->GetGameObject().Name() << " never reached its head";
        ASSERT_GE(SecondsUntil([&] { return h->WaitingHuman() != c; }, 10), 0)
            << c->GetGameObject().Name() << " never finished showering";
    }
    /// A customer between visits walks straight to head `h` (not drawn by the line) and showers once.
    CustomerController* UseOnce(Shower* h, const std::string& name = "Guest") {
        CustomerController* c = Guest(name);
        Arrive(c, h);
        TakeShower(c);
        return c;
    }
    /// The shower effects in use.
    int ShowerEffectsInUse() const {
        return static_cast<int>(
            std::count_if(manager->UseList().begin(), manager->UseList().end(),
                          [](Effect* e) { return e->EffectType() == EffectType::Shower; }));
    }
    /// The room's own rules hold now; otherwise the first difference.
    std::string Broken() const {
        std::string what;
        return showers->CheckInvariants(what) ? std::string() : what;
    }
};
