#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Outlives each test's scene, whose teardown hooks still write to it, so a test clears it before
// the part it compares.
std::vector<std::string> g_calls;

// Overrides all the frame hooks, so it stays in each of their lists, unlike UpdateOnly.
class Recorder : public Cloneable<Recorder, Behaviour> {
  public:
    std::string tag;
    UpdatePhase phase = UpdatePhase::Default;
    GameObject* spawnOnUpdate = nullptr; // activated during this behaviour's Update
    Behaviour* enableOnUpdate = nullptr; // enabled during this behaviour's Update
    UpdatePhase Phase() const override { return phase; }
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(tag + ".Fixed"); }
    void Update() override {
        g_calls.push_back(tag + ".Update");
        // Both pointers are cleared after use, so the wake or enable happens in one Update only
        // and later frames show the settled order.
        if (spawnOnUpdate) {
            spawnOnUpdate->SetActive(true);
            spawnOnUpdate = nullptr;
        }
        if (enableOnUpdate) {
            enableOnUpdate->SetEnabled(true);
            enableOnUpdate = nullptr;
        }
    }
    void LateUpdate() override { g_calls.push_back(tag + ".Late"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

// Overrides a single hook, which lets a test see it leave the lists of the others.
class UpdateOnly : public Cloneable<UpdateOnly, Behaviour> {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Tag and phase are set after the component is added, so this has to be called before Begin: by
// the time the behaviour wakes, Phase() must already give its final answer.
Recorder* Make(Scene& s, const std::string& tag, UpdatePhase phase = UpdatePhase::Default) {
    auto* r = s.CreateObject(tag)->AddComponent<Recorder>();
    r->tag = tag;
    r->phase = phase;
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
    // Begin runs its callback before any Awake, then wakes objects one by one, Awake and OnEnable
    // together. The frame is as long as the fixed step, so there is one FixedUpdate, after both
    // Starts. Teardown disables both objects before it destroys either.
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
    // L.Start comes directly before the late pass: pending starts are run between passes, so L has
    // started before its first LateUpdate even though it missed Update.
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
    // The first and last frames count; in the second the behaviour was disabled and in the third
    // its object was inactive.
    EXPECT_EQ(u->updates, 2);
    // Hooks it never overrode dropped out of their lists after the first call.
    EXPECT_EQ(scene.HookListSize(Hook::LateUpdate), 0u);
    // Update was overridden, so it keeps its entry through being disabled and reactivated.
    EXPECT_EQ(scene.HookListSize(Hook::Update), 1u);
}

TEST(Routines, WaitInGameTimeAndCancelOnDeactivate) {
    Scene scene;
    Loop loop(scene, 1.0f);
    auto* u = scene.CreateObject("u")->AddComponent<UpdateOnly>();
    scene.Begin();
    int fired = 0, ticks = 0;
    u->Delay(0.5f, [&] { ++fired; });
    // The returned number is the wait until the next call and nullopt ends the routine. It runs at
    // 0.25 and 0.5 s, so two ticks are done at frame 30 and the third, due at 0.75 s, is still to
    // come.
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
    // Started just before the deactivation so that a wait that has barely begun is cancelled too.
    u->Delay(0.1f, [&] { ++fired; });
    u->GetGameObject().SetActive(false);
    EXPECT_FALSE(scene.Routines().IsRunning(h));
    u->GetGameObject().SetActive(true);
    // A full second, longer than either remaining wait, so a routine that was only paused would
    // show up in the counts.
    for (int i = 0; i < 60; ++i)
        loop.RunFrame(1.0f / 60.0f, 0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(ticks, 2);
}

TEST(BehaviourOrder, EveryPassRunsThePhasesInTheirOrderAndCreationOrderInsideAPhase) {
    g_calls.clear();
    Scene scene;
    Loop loop(scene, 1.0f / 60.0f); // one fixed step per frame
    // Made in an order unlike the phases: S(aving), P(resentation), then two of Player, C(haracters).
    Make(scene, "S", UpdatePhase::Saving);
    Make(scene, "P", UpdatePhase::Presentation);
    Make(scene, "Y1", UpdatePhase::Player);
    Make(scene, "D", UpdatePhase::Default);
    Make(scene, "C", UpdatePhase::Characters);
    Make(scene, "Y2", UpdatePhase::Player);
    Make(scene, "I", UpdatePhase::Input);
    scene.Begin();
    g_calls.clear();
    loop.RunFrame(1.0f / 60.0f, 0);
    // Y1 and Y2 share a phase and keep their creation order, although D and C were made between
    // them.
    const std::vector<std::string> order = {"I", "Y1", "Y2", "C", "D", "P", "S"};
    std::vector<std::string> want;
    // Starts keep the order of waking: creation order.
    for (const char* t : {"S", "P", "Y1", "D", "C", "Y2", "I"})
        want.push_back(std::string(t) + ".Start");
    // The same phase order holds in the fixed, normal and late passes, each of which finishes for
    // all objects before the next begins.
    for (const char* hook : {".Fixed", ".Update", ".Late"})
        for (const std::string& t : order)
            want.push_back(t + hook);
    EXPECT_EQ(g_calls, want);
    EXPECT_EQ(scene.HookListSize(Hook::Update), order.size());
}

TEST(BehaviourOrder, OneWokenOrEnabledDuringAPassJoinsAtTheNextPassInItsPhase) {
    g_calls.clear();
    Scene scene;
    Loop loop(scene, 1.0f); // no fixed step in a 1/60 frame
    Recorder* input = Make(scene, "I", UpdatePhase::Input);
    Recorder* chars = Make(scene, "C", UpdatePhase::Characters);
    Recorder* money = Make(scene, "M", UpdatePhase::Money);
    // Woken during C's Update: E belongs to a phase already run, L to one still to come in that pass.
    Recorder* early = Make(scene, "E", UpdatePhase::Player);
    Recorder* late = Make(scene, "L", UpdatePhase::Presentation);
    early->GetGameObject().SetActive(false);
    late->GetGameObject().SetActive(false);
    scene.Begin();
    // Lets I, C and M run their Start now, so that only those of E and L appear in the sequence
    // compared below.
    loop.RunFrame(1.0f / 60.0f, 0);
    // M, started and then disabled, is enabled during C's Update too: it also waits for the next pass.
    money->SetEnabled(false);
    chars->spawnOnUpdate = &late->GetGameObject();
    input->spawnOnUpdate = &early->GetGameObject();
    chars->enableOnUpdate = money;
    g_calls.clear();
    loop.RunFrame(1.0f / 60.0f, 0);
    std::vector<std::string> want = {"I.Update",   "E.Awake",    "E.OnEnable", "C.Update", "L.Awake",
                                     "L.OnEnable", "M.OnEnable", "E.Start",    "L.Start",  "I.Late",
                                     "E.Late",     "C.Late",     "M.Late",     "L.Late"};
    EXPECT_EQ(g_calls, want);
    g_calls.clear();
    loop.RunFrame(1.0f / 60.0f, 0);
    // From the next frame on the newcomers sit at the places their phases give them, not at the
    // end of the list.
    want = {"I.Update", "E.Update", "C.Update", "M.Update", "L.Update",
            "I.Late",   "E.Late",   "C.Late",   "M.Late",   "L.Late"};
    EXPECT_EQ(g_calls, want);
}

TEST(BehaviourOrder, SleepersWokenBeforeTheirStartStartInTheOrderTheyWoke) {
    // A, B and C are disabled before the scene begins and D's object is switched off before its first
    // frame: awake, not started, asleep for many passes. Each step changes who is live, then runs a
    // frame; the starts must come in waking order whatever the order of the changes.
    struct World {
        Scene& scene;
        Recorder *a, *b, *c, *d;
    };
    struct Step {
        std::function<void(World&)> change;
        std::vector<std::string> starts;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"enabled in reverse order",
         {{[](World& w) {
               w.c->SetEnabled(true);
               w.a->SetEnabled(true);
           },
           {"A.Start", "C.Start"}}}},
        {"one woken after a sleeper went live starts after it",
         {{[](World& w) {
               Make(w.scene, "N"); // wakes at once: the scene has begun
               w.b->SetEnabled(true);
           },
           {"B.Start", "N.Start"}}}},
        {"enabled and disabled again before the frame starts later",
         {{[](World& w) {
               w.a->SetEnabled(true);
               w.a->SetEnabled(false);
           },
           {}},
          {[](World& w) { w.a->SetEnabled(true); }, {"A.Start"}}}},
        {"an object switched on again",
         {{[](World& w) {
               w.d->GetGameObject().SetActive(true);
               w.b->SetEnabled(true);
           },
           {"B.Start", "D.Start"}}}},
        {"one at a time over several frames",
         {{[](World& w) { w.c->SetEnabled(true); }, {"C.Start"}},
          {[](World& w) {
               w.b->SetEnabled(true);
               w.d->GetGameObject().SetActive(true);
               w.a->SetEnabled(true);
           },
           {"A.Start", "B.Start", "D.Start"}}}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Scene scene;
        Loop loop(scene, 1.0f / 60.0f);
        World w{scene, Make(scene, "A"), Make(scene, "B"), Make(scene, "C"), Make(scene, "D")};
        for (Recorder* r : {w.a, w.b, w.c})
            r->SetEnabled(false);
        scene.Begin();
        w.d->GetGameObject().SetActive(false);
        for (int i = 0; i < 5; ++i)
            loop.RunFrame(1.0f / 60.0f, 0);
        EXPECT_EQ(scene.PendingStartCount(), 4u);
        for (const Step& step : tc.steps) {
            g_calls.clear();
            step.change(w);
            loop.RunFrame(1.0f / 60.0f, 0);
            std::vector<std::string> starts;
            for (const std::string& call : g_calls)
                if (call.ends_with(".Start")) starts.push_back(call);
            EXPECT_EQ(starts, step.starts);
        }
    }
}

TEST(BehaviourOrder, OneAsleepSinceItWokeIsInNoHookListUntilItStartsThenTakesItsPlace) {
    // A pool keeps thousands asleep: the passes must not walk them. Once one starts it runs in its
    // phase and creation order as if it had always been listed.
    g_calls.clear();
    Scene scene;
    Loop loop(scene, 1.0f); // no fixed step in a 1/60 frame
    Recorder* a = Make(scene, "A", UpdatePhase::Characters);
    Recorder* b = Make(scene, "B", UpdatePhase::Characters);
    Recorder* c = Make(scene, "C", UpdatePhase::Player);
    b->SetEnabled(false);
    scene.Begin();
    for (int i = 0; i < 3; ++i)
        loop.RunFrame(1.0f / 60.0f, 0);
    const auto listed = [&scene](Hook h) {
        std::vector<const Behaviour*> l(scene.HookList(h).begin(), scene.HookList(h).end());
        return l;
    };
    EXPECT_EQ(listed(Hook::Update), (std::vector<const Behaviour*>{c, a}));
    g_calls.clear();
    b->SetEnabled(true);
    loop.RunFrame(1.0f / 60.0f, 0);
    EXPECT_EQ(listed(Hook::Update), (std::vector<const Behaviour*>{c, a, b}));
    EXPECT_EQ(listed(Hook::LateUpdate), (std::vector<const Behaviour*>{c, a, b}));
    const std::vector<std::string> want = {"B.OnEnable", "B.Start", "C.Update", "A.Update",
                                           "B.Update",   "C.Late",  "A.Late",   "B.Late"};
    EXPECT_EQ(g_calls, want);
}
