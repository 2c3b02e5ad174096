/*
 * Tests the registry, an ordered list that objects join through a slot they own and leave by hand
 * or when the slot is destroyed. The first tests use a small struct to check order, changes during
 * a walk and packing. The later ones check when cameras, canvases and agents enter and leave the
 * engine's shared lists. Those lists span scenes, so they are filtered by scene or compared with
 * their size beforehand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/ui/Canvas.h"

namespace {

// The slot lives inside the member, so destroying the member also takes it out of its registry.
struct Member {
    int id = 0;
    engine::Registry<Member>::Slot slot;
};

std::vector<int> Walk(engine::Registry<Member>& r) {
    std::vector<int> ids;
    r.ForEach([&](Member& m) { ids.push_back(m.id); });
    return ids;
}

/// The members of `r` that belong to `scene`.
template <class T> std::vector<T*> InScene(engine::Registry<T>& r, const engine::Scene& scene) {
    std::vector<T*> out;
    r.ForEach([&](T& t) {
        if (&t.GetGameObject().GetScene() == &scene) out.push_back(&t);
    });
    return out;
}

} // namespace

TEST(Registry, MembersAreWalkedInJoinOrderAndLeaveFromAnyPlace) {
    engine::Registry<Member> r;
    // Sized once and not grown afterwards: the registry points at these elements, so they have to
    // stay where they are while joined.
    std::vector<Member> m(5);
    for (int i = 0; i < 5; ++i) {
        m[static_cast<std::size_t>(i)].id = i;
        r.Join(m[static_cast<std::size_t>(i)], m[static_cast<std::size_t>(i)].slot);
    }
    r.Join(m[1], m[1].slot); // already in: stays where it is
    EXPECT_EQ(Walk(r), (std::vector<int>{0, 1, 2, 3, 4}));
    r.Leave(m[2].slot);
    r.Leave(m[4].slot);
    r.Leave(m[4].slot); // not in any more: nothing
    EXPECT_EQ(r.Size(), 3u);
    EXPECT_EQ(Walk(r), (std::vector<int>{0, 1, 3}));
    r.Join(m[2], m[2].slot); // rejoins at the end
    EXPECT_EQ(Walk(r), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_TRUE(m[2].slot.Joined());
    EXPECT_FALSE(m[4].slot.Joined());
}

TEST(Registry, MembersLeavingOrJoiningDuringAWalkAreSkippedOrWaitForTheNextWalk) {
    engine::Registry<Member> r;
    std::vector<Member> m(6);
    for (int i = 0; i < 4; ++i) {
        m[static_cast<std::size_t>(i)].id = i;
        r.Join(m[static_cast<std::size_t>(i)], m[static_cast<std::size_t>(i)].slot);
    }
    m[4].id = 4;
    std::vector<int> seen;
    // Member 2 leaves before the walk reaches it and is not visited. Member 1 leaving during its
    // own visit must not make the walk miss 3. Member 4 joins too late for this walk and shows up
    // in the next.
    r.ForEach([&](Member& x) {
        seen.push_back(x.id);
        if (x.id == 0) r.Leave(m[2].slot); // a later one
        if (x.id == 1) r.Leave(x.slot);    // itself
        if (x.id == 3) r.Join(m[4], m[4].slot);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(Walk(r), (std::vector<int>{0, 3, 4}));
}

TEST(Registry, PackingKeepsTheOrderAndSlotsLeaveWhenDestroyedOrCopied) {
    engine::Registry<Member> r;
    std::vector<std::unique_ptr<Member>> m;
    for (int i = 0; i < 100; ++i) {
        m.push_back(std::make_unique<Member>());
        m.back()->id = i;
        r.Join(*m.back(), m.back()->slot);
    }
    // Leaving most members packs the list; the rest keep their order and can still leave.
    for (int i = 0; i < 100; ++i)
        if (i % 10 != 0) m[static_cast<std::size_t>(i)].reset(); // destroying a slot leaves
    EXPECT_EQ(r.Size(), 10u);
    EXPECT_EQ(Walk(r), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    r.Leave(m[50]->slot);
    EXPECT_EQ(r.Members().size(), 9u);
    // No gap stays where 50 was: index 5, after 0, 10, 20, 30 and 40, is now 60.
    EXPECT_EQ(r.Members()[5]->id, 60);

    Member copy = *m[10]; // a copy starts outside
    EXPECT_FALSE(copy.slot.Joined());
    auto shortLived = std::make_unique<engine::Registry<Member>>();
    Member alone;
    shortLived->Join(alone, alone.slot);
    // `alone` outlives its registry, so its slot must let go here, or its own destructor would
    // reach into freed memory.
    shortLived.reset(); // the registry goes first: the member is simply out
    EXPECT_FALSE(alone.slot.Joined());
}

TEST(Registry, CamerasAndCanvasesJoinWhenAttachedShownOrNotAndLeaveWithTheirScene) {
    // The lists belong to the whole process, so the end of the test compares with these sizes and
    // not with zero.
    const std::size_t camerasBefore = engine::Camera::All().Size();
    const std::size_t canvasesBefore = engine::Canvas::All().Size();
    {
        engine::Scene scene;
        engine::GameObject* hidden = scene.CreateObject("Hidden");
        // Hidden before its camera is added, so that camera cannot have joined by being shown.
        hidden->SetActive(false);
        engine::Camera* a = scene.CreateObject("A")->AddComponent<engine::Camera>();
        engine::Camera* b = hidden->AddComponent<engine::Camera>();
        engine::Canvas* c = scene.CreateObject("UI", &hidden->GetTransform())->AddComponent<engine::Canvas>();
        scene.Begin();
        EXPECT_EQ(InScene(engine::Camera::All(), scene), (std::vector<engine::Camera*>{a, b}));
        EXPECT_EQ(InScene(engine::Canvas::All(), scene), (std::vector<engine::Canvas*>{c}));
        EXPECT_EQ(engine::Camera::Main(), a);
        b->SetMain(true);
        hidden->SetActive(true);
        EXPECT_EQ(engine::Camera::Main(), b);
        // A clone of a template object is a member of its own.
        engine::GameObject* t = scene.CreateTemplate("CameraTemplate");
        t->AddComponent<engine::Camera>();
        engine::GameObject* made = scene.Instantiate(*t);
        // The four are a, b, the template's own camera and the clone's: a template's component
        // counts too, and the clone's joined last.
        EXPECT_EQ(InScene(engine::Camera::All(), scene).size(), 4u);
        EXPECT_EQ(InScene(engine::Camera::All(), scene).back(), made->GetComponent<engine::Camera>());
    }
    EXPECT_EQ(engine::Camera::All().Size(), camerasBefore);
    EXPECT_EQ(engine::Canvas::All().Size(), canvasesBefore);
}

TEST(Registry, AgentsAreLiveWhileEnabledOnAnActiveObject) {
    engine::Scene scene;
    engine::GameObject* o = scene.CreateObject("Walker");
    engine::NavAgent* agent = o->AddComponent<engine::NavAgent>();
    EXPECT_TRUE(InScene(engine::NavAgent::Live(), scene).empty()); // not awake before the scene begins
    scene.Begin();
    EXPECT_EQ(InScene(engine::NavAgent::Live(), scene), (std::vector<engine::NavAgent*>{agent}));
    o->SetActive(false);
    EXPECT_TRUE(InScene(engine::NavAgent::Live(), scene).empty());
    o->SetActive(true);
    agent->SetEnabled(false);
    // The object is active again by now, so it is the component's own switch that keeps the agent
    // out.
    EXPECT_TRUE(InScene(engine::NavAgent::Live(), scene).empty());
    agent->SetEnabled(true);
    EXPECT_EQ(InScene(engine::NavAgent::Live(), scene).size(), 1u);
}

TEST(Registry, ANavigationThatWakesAfterItsAgentsTakesTheLiveOnesOfItsOwnScene) {
    engine::Scene other;
    // A live agent in the same shared list but in another scene, which the navigation below must
    // not count.
    other.CreateObject("Elsewhere")->AddComponent<engine::NavAgent>();
    other.Begin();
    engine::Scene scene;
    scene.CreateObject("Walker")->AddComponent<engine::NavAgent>();
    engine::GameObject* off = scene.CreateObject("Resting");
    off->AddComponent<engine::NavAgent>();
    off->SetActive(false);
    scene.Begin();
    auto* system = scene.CreateObject("Navigation")->AddComponent<engine::NavSystem>();
    // Walker was live before the navigation existed and still counts; Resting is inactive and
    // Elsewhere belongs to the other scene.
    EXPECT_EQ(system->AgentCount(), 1u);
    off->SetActive(true);
    // An agent that wakes once the navigation exists is taken in as well.
    EXPECT_EQ(system->AgentCount(), 2u);
}
