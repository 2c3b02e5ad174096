#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartUpTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/core/FifoPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"
#include "engine/nav/NavSystem.h"
#include "game/core/VariableManager.h"
#include "game/people/CustomerController.h"
#include "game/queues/WaitingLine.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/stage/Facility.h"

/// A facility with a straight line of `count` slots one metre apart along x (head at (2,0,2), turned
/// a quarter to the left), on a walkable hall, and customers built as the template builds them
/// (agent, seeker, a model with its animator and head bone), each on a turn of a local pool. Unless a
/// test walks them, customers are parked in a journey state whose step does nothing, so that only the
/// line moves them. Frames are 0.25 s long.
struct LineScene {
    static constexpr float kFrame = 0.25f;

    startup_test::LogCapture log;
    engine::Scene scene;
    engine::Loop loop{scene, kFrame};
    engine::FifoPool<CustomerController> pool;
    Facility* facility = nullptr;
    WaitingLineConroller* controller = nullptr;
    WaitingLineAtFirst* head = nullptr;
    std::vector<WaitingLine*> slots;
    std::vector<CustomerController*> served; // customers handed to the owner, in order

    explicit LineScene(int count = 5, float time = 0) {
        engine::NavFloor floor;
        floor.areas = {{"Hall", {{0, 0}, {20, 0}, {20, 6}, {0, 6}}, 0, 0}};
        EXPECT_TRUE(scene.CreateObject("Navigation")->AddComponent<engine::NavSystem>()->Build(floor));
        scene.CreateObject("VariableManager")->AddComponent<VariableManager>();
        engine::GameObject* root = scene.CreateObject("Line");
        controller = root->AddComponent<WaitingLineConroller>();
        controller->m_waitingHumanCount = count;
        for (float x : {2.0f, 12.0f}) {
            engine::Transform* p = &scene.CreateObject("P", &root->GetTransform())->GetTransform();
            p->SetPosition({x, 0, 2});
            p->SetRotation(engine::Quaternion::Euler(0, -90, 0));
            controller->m_lines.push_back(p);
        }
        facility = scene.CreateObject("Facility")->AddComponent<Facility>();
        head =
            facility->GenerateLine(controller, time, [this](CustomerController& c) { served.push_back(&c); });
        slots = controller->WaitingLineList();
        scene.Begin();
    }

    ~LineScene() {
        for (const auto& line : log.Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }

    CustomerController* Customer(const std::string& name, bool parked = true) {
        engine::GameObject* root = scene.CreateObject(name);
        root->GetTransform().SetPosition({2, 0, 5});
        root->AddComponent<engine::NavAgent>();
        root->AddComponent<engine::NavSeeker>();
        engine::GameObject* model = scene.CreateObject("Model", &root->GetTransform());
        model->AddComponent<engine::Animator>();
        scene.CreateObject("Head", &model->GetTransform())->GetTransform().SetLocalPosition({0, 1.7f, 0});
        auto* c = root->AddComponent<CustomerController>();
        c->AIController::Initialize(0);
        if (parked) c->SetState(::CustomerState::Bed);
        c->SetHandle(pool.Adopt(*c));
        return c;
    }
    /// `c` joins the line where a newcomer goes.
    WaitingLine* Join(CustomerController* c) {
        WaitingLine* slot = controller->GetWaitingLine();
        c->SetDestination(slot, true);
        return slot;
    }
    /// `c` has reached the slot it walks to.
    bool Arrive(CustomerController* c) { return c->CurrentWaitLine()->ArriveHuman(*c); }
    /// Joins and arrives, one customer after another.
    std::vector<CustomerController*> Fill(const std::vector<std::string>& names) {
        std::vector<CustomerController*> out;
        for (const std::string& n : names) {
            out.push_back(Customer(n));
            Join(out.back());
            EXPECT_TRUE(Arrive(out.back())) << n;
        }
        return out;
    }
    /// `c` went back to its pool and came out again for another journey.
    void Reuse(CustomerController* c) {
        ASSERT_TRUE(pool.Return(*c));
        ASSERT_EQ(pool.Take(), c);
        c->SetHandle(pool.HandleOf(*c));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            loop.RunFrame(kFrame, 0);
    }
    std::vector<CustomerController*> Walkers(const WaitingLine* slot) const {
        std::vector<CustomerController*> out;
        for (const CustomerHandle& h : slot->CommingList())
            if (h) out.push_back(h.Get());
        return out;
    }
};
