// Hooks that change the hierarchy while it is being activated, deactivated or torn down.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Shared by the Hooked objects of this file's tests, so one list shows the order of hooks across
// objects. Entries outlive a test, because a scene torn down at its end still logs here. A test
// therefore clears the log just before the step it measures.
std::vector<std::string> g_log;

// Each hook writes its entry before it runs the test's callback, so anything the callback sets off
// shows up after the entry of the hook that caused it. Expected sequences below rely on that
// nesting.
class Hooked : public Cloneable<Hooked, Behaviour> {
  public:
    Hooked() = default;
    explicit Hooked(std::string t) : tag(std::move(t)) {}
    std::string tag;
    std::function<void(Hooked&)> onAwake, onEnable, onDisable;
    void Awake() override {
        g_log.push_back(tag + ".Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override {
        g_log.push_back(tag + ".OnEnable");
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override {
        g_log.push_back(tag + ".OnDisable");
        if (onDisable) onDisable(*this);
    }
};

class Plain : public Cloneable<Plain> {};

// The tag is set only after AddComponent returns. That is early enough as long as the scene has
// not begun; a behaviour that wakes inside AddComponent must get its tag through the constructor
// instead, or its Awake would log an empty one.
Hooked* Make(Scene& s, const std::string& tag, Transform* parent = nullptr) {
    auto* h = s.CreateObject(tag, parent)->AddComponent<Hooked>();
    h->tag = tag;
    return h;
}

long Count(const std::string& entry) {
    return std::count(g_log.begin(), g_log.end(), entry);
}

} // namespace

TEST(ActivationHooks, ChildLeavingInOnDisableDoesNotSkipItsSiblings) {
    Scene scene;
    GameObject* parent = scene.CreateObject("P");
    Hooked* leaver = Make(scene, "C1", &parent->GetTransform());
    Hooked* c2 = Make(scene, "C2", &parent->GetTransform());
    Hooked* c3 = Make(scene, "C3", &parent->GetTransform());
    // The child list shrinks from C1, C2, C3 to C2, C3 while the parent is still going through it.
    // A plain index moving on from 0 to 1 would then land on C3 and leave C2 active.
    leaver->onDisable = [](Hooked& h) { h.GetTransform().SetParent(nullptr); };
    scene.Begin();
    g_log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(c2->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(c3->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(Count("C2.OnDisable"), 1);
    EXPECT_EQ(Count("C3.OnDisable"), 1);
    // The leaver is a root now, active again.
    EXPECT_TRUE(leaver->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(leaver->IsActiveAndEnabled());
}

TEST(ActivationHooks, ChildSwappedForANewcomerInOnDisableDoesNotSkipItsSiblings) {
    // One child leaves and another comes in the same hook: the count is unchanged, the list is not.
    Scene scene;
    GameObject* parent = scene.CreateObject("P");
    Hooked* leaver = Make(scene, "C1", &parent->GetTransform());
    Hooked* c2 = Make(scene, "C2", &parent->GetTransform());
    Hooked* c3 = Make(scene, "C3", &parent->GetTransform());
    Hooked* newcomer = Make(scene, "N");
    // The list goes from C1, C2, C3 to C2, C3, N, three entries both times, so comparing sizes
    // would not reveal the change.
    leaver->onDisable = [parent, newcomer](Hooked& h) {
        h.GetTransform().SetParent(nullptr);
        newcomer->GetTransform().SetParent(&parent->GetTransform());
    };
    scene.Begin();
    g_log.clear();
    parent->SetActive(false);
    // N was an active root and has moved under a parent that is being switched off, so it must end
    // inactive too, with one OnDisable in all, not one for the move and another for the walk.
    for (Hooked* h : {c2, c3, newcomer}) {
        EXPECT_FALSE(h->GetGameObject().ActiveInHierarchy()) << h->tag;
        EXPECT_EQ(Count(h->tag + ".OnDisable"), 1) << h->tag;
    }
    EXPECT_TRUE(leaver->GetGameObject().ActiveInHierarchy());
}

TEST(ActivationHooks, ChildDeactivatingItsParentInOnEnableWins) {
    Scene scene;
    GameObject* parent = scene.CreateObject("P");
    Hooked* c1 = Make(scene, "C1", &parent->GetTransform());
    Hooked* c2 = Make(scene, "C2", &parent->GetTransform());
    scene.Begin();
    parent->SetActive(false);
    // Set only after Begin and the first deactivation, so the hook fires just once, in the middle
    // of the SetActive(true) below. The nested SetActive(false) finishes first, and the outer call
    // must then notice that and not go on to wake C2.
    c1->onEnable = [parent](Hooked&) { parent->SetActive(false); };
    g_log.clear();
    parent->SetActive(true);
    EXPECT_FALSE(parent->ActiveInHierarchy());
    EXPECT_FALSE(c1->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(c2->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(c2->IsActiveAndEnabled());
    EXPECT_EQ(Count("C2.OnEnable"), 0);
}

TEST(ActivationHooks, OnEnableAddingComponentsOnReactivation) {
    Scene scene;
    Hooked* adder = Make(scene, "A");
    GameObject& o = adder->GetGameObject();
    auto* after = o.AddComponent<Hooked>();
    after->tag = "B";
    scene.Begin();
    o.SetActive(false);
    // Enough components to move the list while its hooks are being called.
    adder->onEnable = [](Hooked& h) {
        for (int i = 0; i < 16; ++i)
            h.GetGameObject().AddComponent<Plain>();
    };
    g_log.clear();
    o.SetActive(true);
    // The sixteen Plain components log nothing. What counts is that B, which sits behind A in the
    // list, still gets exactly one OnEnable after the list has grown, and that the pointer to it
    // stays valid.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.OnEnable", "B.OnEnable"}));
    EXPECT_TRUE(after->IsActiveAndEnabled());
}

TEST(ActivationHooks, WakeOrderFollowsCreationOrder) {
    Scene scene;
    Hooked* a = Make(scene, "A");
    GameObject& o = a->GetGameObject();
    scene.Begin();
    o.SetActive(false);
    auto* b = o.AddComponent<Hooked>(); // added while inactive: wakes on activation
    b->tag = "B";
    b->onAwake = [](Hooked& h) { // a behaviour added during Awake wakes at once, alone
        // The tag goes through the constructor because C wakes before AddComponent returns.
        h.GetGameObject().AddComponent<Hooked>("C");
    };
    auto* d = o.AddComponent<Hooked>();
    d->tag = "D";
    g_log.clear();
    o.SetActive(true);
    // A already woke in Begin, so it gets OnEnable only. B's Awake adds C, which runs both its
    // hooks before B.OnEnable. D was added before C but still waits its turn, and C is not woken
    // again when the walk gets past D.
    std::vector<std::string> want = {"A.OnEnable", "B.Awake", "C.Awake",   "C.OnEnable",
                                     "B.OnEnable", "D.Awake", "D.OnEnable"};
    EXPECT_EQ(g_log, want);
}

TEST(ActivationHooks, ObjectsMadeDuringTeardownAreNotWoken) {
    g_log.clear();
    {
        // The inner scope destroys the scene before the counts are read, so the OnDisable calls of
        // teardown are in the log.
        Scene scene;
        GameObject* prefab = scene.CreateTemplate("T");
        prefab->AddComponent<Hooked>()->tag = "T";
        Hooked* maker = Make(scene, "M");
        // This runs while the scene is being destroyed. A copy woken now would log T.OnEnable when
        // the disabling of objects is already under way, and could be left without its OnDisable.
        maker->onDisable = [prefab](Hooked& h) { h.GetGameObject().GetScene().Instantiate(*prefab); };
        scene.Begin();
    }
    EXPECT_EQ(Count("M.OnEnable"), Count("M.OnDisable"));
    EXPECT_EQ(Count("T.OnEnable"), Count("T.OnDisable"));
}

TEST(ActivationHooks, EnableAndDisableBeforeStartDoNotGrowTheStartList) {
    Scene scene;
    Loop loop(scene, 1.0f);
    Hooked* h = Make(scene, "H");
    // Disabled before Begin, so H has never been enabled and still has its Start ahead of it.
    h->SetEnabled(false);
    scene.Begin();
    // H is disabled again before each frame runs, so Start never gets its chance and the request
    // stays pending. Adding a new entry at each enable would leave ten of them; one is expected.
    for (int i = 0; i < 10; ++i) {
        h->SetEnabled(true);
        h->SetEnabled(false);
        loop.RunFrame(0.1f, 0);
    }
    EXPECT_EQ(scene.PendingStartCount(), 1u);
}

TEST(ActivationHooks, InstantiateUnderItsOwnSubtreeCopiesItOnce) {
    Scene scene;
    GameObject* root = scene.CreateObject("R");
    GameObject* child = scene.CreateObject("C", &root->GetTransform());
    scene.Begin();
    // The copy is placed inside the tree being copied. If the copying read the live child lists
    // after attaching the new root, it would meet its own output below C and copy that as well.
    GameObject* copy = scene.Instantiate(*root, &child->GetTransform());
    ASSERT_EQ(copy->GetTransform().Parent(), &child->GetTransform());
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(copy->GetTransform().GetChild(0)->ChildCount(), 0u);
    // R, C and one copy of each.
    EXPECT_EQ(scene.Objects().size(), 4u);
    // The tree is now R, C, copy of R, copy of C. This time the new copy hangs directly under the
    // source, so it must not show up among its own children, while R goes from one child to two.
    GameObject* self = scene.Instantiate(*root, &root->GetTransform());
    EXPECT_EQ(self->GetTransform().ChildCount(), 1u); // its copy of C, with C's copy of R below
    EXPECT_EQ(root->GetTransform().ChildCount(), 2u);
}

namespace {
class PauseCounter : public Cloneable<PauseCounter, Behaviour> {
  public:
    int pauses = 0;
    GameObject* wakeOnPause = nullptr;
    void OnApplicationPause(bool) override {
        ++pauses;
        // The count goes up before the wake, so a second delivery to the same behaviour would show
        // as 2.
        if (wakeOnPause) wakeOnPause->SetActive(true);
    }
};
} // namespace

TEST(ActivationHooks, PauseHookThatWakesAnOlderObjectReachesEveryoneOnce) {
    Scene scene;
    // "Sleeper" comes first in creation order but is inactive; its never-woken behaviour joins the
    // list ahead of the others when the pause hook of a later one wakes it.
    GameObject* sleeper = scene.CreateObject("Sleeper");
    sleeper->AddComponent<PauseCounter>();
    sleeper->SetActive(false);
    auto* a = scene.CreateObject("A")->AddComponent<PauseCounter>();
    auto* b = scene.CreateObject("B")->AddComponent<PauseCounter>();
    scene.Begin();
    // Creation order is Sleeper, A, B. While A's hook runs, the list of A, B can become Sleeper,
    // A, B. An index moving from 0 to 1 would then call A a second time.
    a->wakeOnPause = sleeper;
    scene.SendPause(true);
    EXPECT_EQ(a->pauses, 1);
    EXPECT_EQ(b->pauses, 1);
    EXPECT_EQ(sleeper->GetComponent<PauseCounter>()->pauses, 0); // woke after the pause was sent
}
