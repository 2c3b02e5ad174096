#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Cloneable<Recorder, Behaviour> {
  public:
    std::string tag;
    GameObject* spawnOnUpdate = nullptr; // activated during this behaviour's Update
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(tag + ".Fixed"); }
    void Update() override {
        g_calls.push_back(tag + ".Update");
        if (spawnOnUpdate) {
            spawnOnUpdate->SetActive(true);
            spawnOnUpdate = nullptr;
        }
    }
    void LateUpdate() override { g_calls.push_back(tag + ".Late"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

class UpdateOnly : public Cloneable<UpdateOnly, Behaviour> {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

Recorder* Make(Scene& s, const std::string& tag) {
    auto* r = s.CreateObject(tag)->AddComponent<Recorder>();
    r->tag = tag;
    return r;
}

} // namespace

TEST(BehaviourOrder, HooksRunInCreationOrderAfterBeginHook) {
    g_calls.clear();
    {
        Scene scene;
        Loop loop(scene, 1.0f / 60.0f);
        Make(scene, "A");
        Make(scene, "B");
        scene.Begin([] { g_calls.push_back("startup"); });
        loop.RunFrame(1.0f / 60.0f, 0);
    }
    std::vector<std::string> want = {"startup",     "A.Awake",    "A.OnEnable", "B.Awake",     "B.OnEnable",
                                     "A.Start",     "B.Start",    "A.Fixed",    "B.Fixed",     "A.Update",
                                     "B.Update",    "A.Late",     "B.Late",     "A.OnDisable", "B.OnDisable",
                                     "A.OnDestroy", "B.OnDestroy"};
    EXPECT_EQ(g_calls, want);
}

TEST(BehaviourOrder, ObjectActivatedDuringPhaseJoinsAtNextPhase) {
    g_calls.clear();
    Scene scene;
    Loop loop(scene, 1.0f); // no fixed step in a 1/60 frame
    Recorder* a = Make(scene, "A");
    Recorder* late = Make(scene, "L");
    late->GetGameObject().SetActive(false);
    // L is woken during A's Update: it skips the rest of that phase and joins at LateUpdate.
    scene.Begin();
    a->spawnOnUpdate = &late->GetGameObject();
    g_calls.clear();
    loop.RunFrame(1.0f / 60.0f, 0);
    std::vector<std::string> want = {"A.Start", "A.Update", "L.Awake", "L.OnEnable",
                                     "L.Start", "A.Late",   "L.Late"};
    EXPECT_EQ(g_calls, want);
    g_calls.clear();
    loop.RunFrame(1.0f / 60.0f, 0);
    want = {"A.Update", "L.Update", "A.Late", "L.Late"};
    EXPECT_EQ(g_calls, want);
}

TEST(BehaviourOrder, DisabledAndInactiveBehavioursGetNoFrames) {
    Scene scene;
    Loop loop(scene, 1.0f);
    auto* u = scene.CreateObject("u")->AddComponent<UpdateOnly>();
    scene.Begin();
    loop.RunFrame(0.1f, 0);
    u->SetEnabled(false);
    loop.RunFrame(0.1f, 0);
    u->SetEnabled(true);
    u->GetGameObject().SetActive(false);
    loop.RunFrame(0.1f, 0);
    u->GetGameObject().SetActive(true);
    loop.RunFrame(0.1f, 0);
    EXPECT_EQ(u->updates, 2);
    // Hooks it never overrode dropped out of their lists after the first call.
    EXPECT_EQ(scene.HookListSize(Hook::LateUpdate), 0u);
    EXPECT_EQ(scene.HookListSize(Hook::Update), 1u);
}

TEST(Routines, WaitInGameTimeAndCancelOnDeactivate) {
    Scene scene;
    Loop loop(scene, 1.0f);
    auto* u = scene.CreateObject("u")->AddComponent<UpdateOnly>();
    scene.Begin();
    int fired = 0, ticks = 0;
    u->Delay(0.5f, [&] { ++fired; });
    RoutineHandle h = u->StartRoutine(0.25f, [&]() -> std::optional<float> {
        ++ticks;
        if (ticks < 3) return 0.25f;
        return std::nullopt;
    });
    for (int i = 0; i < 29; ++i)
        loop.RunFrame(1.0f / 60.0f, 0);
    EXPECT_EQ(fired, 0); // 29 frames: 0.4833 s
    loop.RunFrame(1.0f / 60.0f, 0);
    EXPECT_EQ(fired, 1); // frame 30 reaches 0.5 s exactly
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(scene.Routines().IsRunning(h));
    u->Delay(0.1f, [&] { ++fired; });
    u->GetGameObject().SetActive(false);
    EXPECT_FALSE(scene.Routines().IsRunning(h));
    u->GetGameObject().SetActive(true);
    for (int i = 0; i < 60; ++i)
        loop.RunFrame(1.0f / 60.0f, 0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(ticks, 2);
}
