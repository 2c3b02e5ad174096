#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"
#include "engine/nav/NavSystem.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Walker {
    NavAgent* agent = nullptr;
    Vector3 goal;
    bool reachable = false;
    float ideal = 0;   // seconds the straight-line path takes at full speed
    float elapsed = 0; // seconds since the goal was given
    float rest = 0;    // seconds to stand after arriving
    float left = 0;    // shortest way still to go, as last measured
    float since = 0;   // seconds since it last came 0.5 m nearer along its way
};

} // namespace

// 200 characters walk to random places all over the opened bath house, resting a moment at each; some
// places are in the water, which they may not enter. Nobody may go 10 s without coming nearer along its
// way, nobody may lose more than 20 s against walking its path alone, and only places that really are
// cut off may be reported unreachable.
TEST(NavAgentsStage, TwoHundredWalkersNeverStick) {
    Random::Seed(20240611);
    Scene scene;
    Loop loop(scene, 0.02f);
    NavSystem* system = scene.CreateObject("Navigation")->AddComponent<NavSystem>();
    NavFloor floor;
    ASSERT_TRUE(NavFloor::LoadFile(std::string(BATHHOUSE_CONTENT_DIR) + "/stage.json", floor));
    ASSERT_TRUE(system->Build(floor));
    NavMesh& mesh = system->Mesh();
    NavMask mask = 1;
    for (int r = 0; r < mesh.RegionCount(); ++r) {
        mesh.ApplyRegion(r);
        mask |= NavTagBit(mesh.RegionTag(r));
    }
    const NavMask water = NavTagBit(floor.TagNumber("Spa"));
    ASSERT_NE(water, 0u);
    mask &= ~water;

    const int count = 200;
    system->Reserve(count);
    std::vector<Walker> walkers(count);
    for (Walker& w : walkers) {
        GameObject* o = scene.CreateObject("Walker");
        o->GetTransform().SetPosition(*mesh.RandomPoint(mask));
        w.agent = o->AddComponent<NavAgent>();
        w.agent->SetMaxSpeed(Random::Range(2.5f, 3.5f));
        o->AddComponent<NavSeeker>()->SetTraversableTags(mask);
    }
    scene.Begin();

    auto give = [&](Walker& w) {
        // One place in ten is drawn from all the floor, water included.
        w.goal = *mesh.RandomPoint(Random::Range(0, 10) == 0 ? (mask | water) : mask);
        float length = mesh.PathLength(w.agent->GetTransform().Position(), w.goal, mask);
        w.reachable = length >= 0;
        w.ideal = length / w.agent->MaxSpeed();
        w.elapsed = 0;
        w.left = length;
        w.since = 0;
        w.agent->SetDestination(w.goal);
    };
    for (Walker& w : walkers)
        give(w);

    float worstDelay = 0, worstIdeal = 0, worstStuck = 0;
    int journeys = 0, unreachable = 0, wrongUnreachable = 0;
    for (int frame = 0; frame < 10000; ++frame) {
        loop.RunFrame(kDt, 0);
        for (Walker& w : walkers) {
            if (w.rest > 0) {
                if ((w.rest -= kDt) <= 0) give(w);
                continue;
            }
            w.elapsed += kDt;
            if (w.agent->IsUnreachable()) {
                ++unreachable;
                wrongUnreachable += w.reachable;
                give(w);
            } else if (w.agent->ReachedDestination()) {
                ++journeys;
                w.rest = Random::Range(0.0f, 2.0f);
            } else if (w.reachable) {
                if (w.elapsed - w.ideal > worstDelay) {
                    worstDelay = w.elapsed - w.ideal;
                    worstIdeal = w.ideal;
                }
                w.since += kDt;
                if (frame % 30 == 0) {
                    float left = mesh.PathLength(w.agent->GetTransform().Position(), w.goal, mask);
                    if (left >= 0 && left < w.left - 0.5f) {
                        w.left = left;
                        w.since = 0;
                    }
                }
                worstStuck = std::max(worstStuck, w.since);
            }
        }
    }
    std::printf("[ walkers  ] %d journeys, %d unreachable goals; longest without coming nearer %.2f s; "
                "worst delay %.2f s (on a %.1f s walk)\n",
                journeys, unreachable, worstStuck, worstDelay, worstIdeal);
    RecordProperty("worst_stuck_s", std::to_string(worstStuck));
    RecordProperty("worst_delay_s", std::to_string(worstDelay));
    EXPECT_LT(worstStuck, 10.0f);
    EXPECT_LT(worstDelay, 20.0f);
    EXPECT_EQ(wrongUnreachable, 0);
    EXPECT_GT(journeys, count * 5);
    EXPECT_GT(unreachable, 0) << "the water goals were tried";
}
