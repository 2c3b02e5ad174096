#pragma once

#include <memory>
#include <string>
#include <vector>

#include "StageTestScene.h"
#include "engine/core/FifoPool.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"
#include "engine/nav/NavSystem.h"
#include "engine/visual/Material.h"
#include "engine/visual/Renderer.h"
#include "game/people/ClothManager.h"
#include "game/people/CustomerController.h"
#include "game/people/NPCManager.h"
#include "game/queues/WaitingLine.h"
#include "game/queues/WaitingLineConroller.h"

/// A facility kind that serves once bought (or never, with `serves` false) and, with `randomVisits`,
/// offers itself for random visits when it opens, as the bath kinds do.
class TestFacility : public engine::Cloneable<TestFacility, Facility> {
  public:
    bool serves = true;
    bool randomVisits = false;
    bool Serves() const override { return serves && Open(); }
    void Unlock(bool init) override {
        Facility::Unlock(init);
        if (randomVisits) GameManager::instance()->CurrentStage()->AddUnlockFacilityObject(this);
    }
};

/// The stage scene with the people's managers: the NPC manager (skin sets and tint ranges), the cloth
/// manager (two materials per list), a navmesh over a 40 m x 20 m hall (x 0..40, z 0..20), spawn
/// points on the street side, facilities with plain lines laid along +x, and customers built as the
/// template is: a root with the controller, path agent and seeker, a model with the animator, the
/// renderers of skin and clothes and two hair styles of each kind.
struct CustomerTestScene : StageTestScene {
    NPCManager* npc = nullptr;
    ClothManager* cloth = nullptr;
    engine::NavSystem* nav = nullptr;
    engine::FifoPool<CustomerController> pool; // the customers made by the test itself
    std::vector<engine::Transform*> spawns;

    static std::shared_ptr<engine::Material> Mat(const std::string& name) {
        return std::make_shared<engine::Material>(name);
    }

    CustomerTestScene() {
        nav = scene.CreateObject("Navigation")->AddComponent<engine::NavSystem>();
        engine::NavFloor floor;
        floor.areas = {{"Hall", {{0, 0}, {40, 0}, {40, 20}, {0, 20}}, 0, 0}};
        nav->Build(floor);
        npc = scene.CreateObject("NPCManager")->AddComponent<NPCManager>();
        npc->m_noneSkinMats = {Mat("SkinNone0"), Mat("SkinNone1")};
        npc->m_hotSkinMats = {Mat("SkinHot0"), Mat("SkinHot1")};
        npc->m_coldSkinMats = {Mat("SkinCold0"), Mat("SkinCold1")};
        npc->m_hotRange = {2.0f, 0.0f};
        npc->m_coldRange = {1.0f, 3.0f};
        npc->Load({});
        cloth = scene.CreateObject("ClothManager")->AddComponent<ClothManager>();
        cloth->m_shirtMaterials = {Mat("Shirt0"), Mat("Shirt1")};
        cloth->m_skirtMaterials = {Mat("Skirt0"), Mat("Skirt1")};
        cloth->m_pantsMaterials = {Mat("Pants0"), Mat("Pants1")};
        vars->OutdoorCloth = {false, false, true};
        vars->HallCloth = {true, true, false};
        for (float x : {30.0f, 35.0f}) {
            engine::Transform* t = &scene.CreateObject("Spawn", &stage->GetTransform())->GetTransform();
            t->SetPosition({x, 0, 1});
            spawns.push_back(t);
            stage->m_npcGenerateTransforms.push_back(t);
        }
    }

    /// Builds the customer's objects under `root` (a scene object or a template).
    static CustomerController* Dress(engine::Scene& scene, engine::GameObject* root) {
        engine::Transform* r = &root->GetTransform();
        root->AddComponent<engine::NavAgent>();
        root->AddComponent<engine::NavSeeker>();
        engine::GameObject* model = scene.CreateObject("Model", r);
        model->AddComponent<engine::Animator>();
        auto* c = root->AddComponent<CustomerController>();
        auto part = [&](const char* name) {
            return scene.CreateObject(name, &model->GetTransform())->AddComponent<engine::Renderer>();
        };
        c->m_skin = part("Skin");
        c->m_shirt = part("Shirt");
        c->m_skirt = part("Skirt");
        c->m_pants = part("Pants");
        c->m_towelGown = part("Gown");
        c->m_towelHat = part("Hat");
        c->m_freeze = part("Freeze");
        for (const char* hair : {"GirlHair0", "GirlHair1"})
            c->m_girlHairs.push_back(scene.CreateObject(hair, &model->GetTransform()));
        for (const char* hair : {"ManHair0", "ManHair1"})
            c->m_manHairs.push_back(scene.CreateObject(hair, &model->GetTransform()));
        return c;
    }

    /// A customer of the test's own pool, on its first turn, standing at `at`.
    CustomerController* MakeCustomer(engine::Vector3 at = {2, 0, 10}) {
        CustomerController* c = Dress(scene, scene.CreateObject("Customer"));
        c->SetHandle(pool.Adopt(*c));
        c->GetTransform().SetPosition(at);
        return c;
    }

    /// A facility of kind TestFacility with `slots` plain slots 1 m apart from `head` along +x, at
    /// level `lv` in the save (opened by Start).
    TestFacility* AddServing(int no, int lv, int slots, engine::Vector3 head, bool randomVisits = false) {
        engine::GameObject* root = scene.CreateObject("Facility" + std::to_string(no));
        auto* f = root->AddComponent<TestFacility>();
        f->m_facilityNo = no;
        f->randomVisits = randomVisits;
        auto* controller =
            scene.CreateObject("Line", &root->GetTransform())->AddComponent<WaitingLineConroller>();
        std::vector<WaitingLine*> list;
        for (int i = 0; i < slots; ++i) {
            engine::GameObject* slot =
                scene.CreateObject("T" + std::to_string(i), &controller->GetTransform());
            slot->GetTransform().SetPosition(head + engine::Vector3{static_cast<float>(i), 0, 0});
            auto* line = slot->AddComponent<WaitingLine>();
            line->SetFacility(f);
            list.push_back(line);
        }
        controller->SetWaitingLine(list);
        f->m_watingLineController = controller;
        stage->m_facilities.push_back(f);
        levels.emplace_back(no, lv);
        return f;
    }
    static WaitingLine* Slot(Facility* f, int i) {
        return f->GetWaitingLineConroller()->WaitingLineList()[i];
    }

    /// Tables with a row per facility added (level 1, `enter` customers each) and the customer rows.
    void HouseTables(std::vector<CustomerInfo> customers = {}, int enter = 3) {
        TableFacility f;
        for (auto [no, lv] : levels)
            for (int l = 1; l <= 3; ++l)
                f.Data.push_back(Row(no, l, 10, 0, 10, enter));
        TableCustomer c;
        c.Data = std::move(customers);
        TablePlayer p;
        p.Data = {{0, 0}, {1, 1000000}};
        tables->SetTables(std::move(f), {}, std::move(c), std::move(p));
        tables->Load({});
    }
    /// Loads the save, sets the levels given to AddServing, starts the stage.
    void Open() {
        data->Load({});
        for (auto [no, lv] : levels)
            data->SetFacilityLv(no, lv);
        stage->Initialize();
    }
    /// Runs frames until `done` holds or `seconds` of game time have passed; whether it held.
    template <class F> bool RunUntil(F done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    engine::Vector3 Destination(const CustomerController* c) const { return c->AI()->Destination(); }

    std::vector<std::pair<int, int>> levels;
};
