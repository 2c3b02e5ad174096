#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/nav/CharacterMover.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"
#include "engine/nav/NavSystem.h"

using namespace engine;

namespace {

std::vector<Vector2> Rect(float x0, float z0, float x1, float z1) {
    return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

// Room A with a wall; a door to room B; room E beyond a Spa channel; room C behind a gate region (tag 3).
NavFloor AgentFloor() {
    NavFloor f;
    f.areas = {{"A", Rect(0, 0, 10, 10), 0, 0},  {"AB", Rect(10, 4, 12, 6), 0, 0},
               {"B", Rect(12, 0, 22, 10), 0, 0}, {"BE", Rect(22, 4, 24, 6), 0, 1},
               {"E", Rect(24, 0, 30, 10), 0, 0}, {"AC", Rect(4, 10, 6, 12), 0, 0},
               {"C", Rect(0, 12, 10, 20), 0, 0}};
    f.AddWall("wall", {5, 0}, {5, 7}, 0.3f);
    f.regions = {{"Gate", {Rect(3.5f, 9.5f, 6.5f, 12.5f)}, 3}};
    return f;
}

constexpr float kDt = 1.0f / 60.0f;

class NavAgentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        system = scene.CreateObject("Navigation")->AddComponent<NavSystem>();
        ASSERT_TRUE(system->Build(AgentFloor()));
    }

    NavAgent* MakeAgent(Vector3 at, NavMask mask = 1) {
        GameObject* o = scene.CreateObject("Walker");
        o->GetTransform().SetPosition(at);
        NavAgent* a = o->AddComponent<NavAgent>();
        o->AddComponent<NavSeeker>()->SetTraversableTags(mask);
        return a;
    }

    void Begin() { scene.Begin(); }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i)
            loop.RunFrame(kDt, 0);
    }
    /// Runs until `agent` arrives; returns the seconds it took, or -1 after `limit`.
    float RunUntilArrived(NavAgent& agent, float limit) {
        for (float t = 0; t < limit; t += kDt) {
            loop.RunFrame(kDt, 0);
            if (agent.ReachedDestination()) return t + kDt;
        }
        return -1;
    }
    static Vector3 Pos(NavAgent& a) { return a.GetTransform().Position(); }
    static float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    Scene scene;
    Loop loop{scene, 0.02f};
    NavSystem* system = nullptr;
};

} // namespace

TEST_F(NavAgentTest, WalksRoundTheWallAtItsSpeedAndArrives) {
    NavAgent* a = MakeAgent({2, 0, 2});
    a->SetMaxSpeed(4);
    Begin();
    const Vector3 goal{8, 0, 2};
    a->SetDestination(goal);
    EXPECT_FALSE(a->ReachedDestination());
    float length = system->Mesh().PathLength({2, 0, 2}, goal, 1);
    float took = RunUntilArrived(*a, 20);
    ASSERT_GT(took, 0);
    EXPECT_NEAR(took, length / 4, 0.25f) << "walks the straight-line path at full speed";
    EXPECT_LE(Flat(Pos(*a), goal), a->EndReachedDistance());
    EXPECT_NEAR(Pos(*a).y, 0, 0.01f);
    Run(0.5f);
    EXPECT_LT(Flat(Pos(*a), goal), 0.01f) << "walks on to the exact spot";
    EXPECT_TRUE(a->ReachedDestination());
    EXPECT_EQ(a->State(), NavAgentState::Arrived);
    // The last leg goes south-east from the wall's end: it faces its way (yaw between 90 and 180).
    float yaw = a->Rotation().EulerAngles().y;
    EXPECT_GT(yaw, 90);
    EXPECT_LT(yaw, 180);
}

TEST_F(NavAgentTest, UnreachableIsReportedAndOpeningTheWayLetsItGo) {
    NavAgent* a = MakeAgent({2, 0, 2}, 1 | 8);
    Begin();
    const Vector3 goal{5, 0, 16}; // room C, behind the closed gate
    a->SetDestination(goal);
    Run(2);
    EXPECT_TRUE(a->IsUnreachable());
    EXPECT_FALSE(a->ReachedDestination());
    EXPECT_LT(Flat(Pos(*a), {2, 0, 2}), 1e-4f) << "stands still";
    ASSERT_TRUE(system->Mesh().ApplyRegion("Gate"));
    EXPECT_GT(RunUntilArrived(*a, 20), 0) << "the opened region lets it through";
}

TEST_F(NavAgentTest, SeekerMaskFiltersEverySearch) {
    NavAgent* a = MakeAgent({14, 0, 5});
    NavSeeker* seeker = a->GetGameObject().GetComponent<NavSeeker>();
    Begin();
    a->SetDestination({27, 0, 5}); // beyond the Spa channel
    Run(1);
    EXPECT_TRUE(a->IsUnreachable());
    seeker->SetTraversableTags(1 | 2); // Spa allowed
    EXPECT_GT(RunUntilArrived(*a, 20), 0);
    // And back with Spa taken away again: no way home.
    seeker->SetTraversableTags(1);
    a->SetDestination({14, 0, 5});
    Run(1);
    EXPECT_TRUE(a->IsUnreachable());
}

TEST_F(NavAgentTest, TeleportDropsThePath) {
    NavAgent* a = MakeAgent({2, 0, 2});
    Begin();
    const Vector3 goal{18, 0, 2};
    a->SetDestination(goal);
    Run(1);
    ASSERT_EQ(a->State(), NavAgentState::Moving);
    a->Teleport({26, 0, 8}); // room E: cut off from the goal for a ground-only mask
    EXPECT_EQ(Pos(*a), (Vector3{26, 0, 8}));
    EXPECT_FALSE(a->ReachedDestination());
    Run(1);
    EXPECT_TRUE(a->IsUnreachable()) << "searched afresh from the new place, not along the old path";
    EXPECT_LT(Flat(Pos(*a), {26, 0, 8}), 1e-4f);

    a->Teleport({15, 0, 8});
    float took = RunUntilArrived(*a, 10);
    ASSERT_GT(took, 0);
    EXPECT_LT(took, (Flat({15, 0, 8}, goal) + 0.5f) / a->MaxSpeed()) << "straight from where it was put";
}

TEST_F(NavAgentTest, OffAndMayNotMoveStandStill) {
    NavAgent* a = MakeAgent({2, 0, 2});
    Begin();
    a->SetOn(false);
    a->SetDestination({3, 0, 8});
    Run(1);
    EXPECT_EQ(a->State(), NavAgentState::Searching) << "off: no search";
    EXPECT_EQ(Pos(*a), (Vector3{2, 0, 2}));
    a->SetOn(true);
    a->SetCanMove(false);
    Run(1);
    EXPECT_EQ(a->State(), NavAgentState::Moving);
    EXPECT_EQ(Pos(*a), (Vector3{2, 0, 2})) << "may not move";
    // While it stands, code may place it; it walks on from there.
    a->GetTransform().SetPosition({8, 0, 8});
    a->SetCanMove(true);
    float took = RunUntilArrived(*a, 10);
    ASSERT_GT(took, 0);
    EXPECT_LT(took, 5.5f / a->MaxSpeed());
}

TEST_F(NavAgentTest, FollowsAMovingTarget) {
    NavAgent* a = MakeAgent({2, 0, 2});
    Begin();
    // The target starts in room B, walks north then east at 1.5 m/s and stops; the agent is told
    // where it is every fifth frame, as a line passes its slots forward.
    Vector3 target{14, 0, 2};
    int frames = 0;
    float behind = 0; // how far behind the target it is once it has caught up
    auto walkTarget = [&](Vector3 to) {
        while (Flat(target, to) > 1e-3f) {
            Vector3 d = to - target;
            float step = std::min(1.5f * kDt, d.Magnitude());
            target += d.Normalized() * step;
            if (frames++ % 5 == 0) a->SetDestination(target);
            loop.RunFrame(kDt, 0);
            EXPECT_FALSE(a->IsUnreachable());
            if (frames > 450) behind = std::max(behind, Flat(Pos(*a), target));
        }
    };
    walkTarget({14, 0, 8});
    walkTarget({20, 0, 8});
    a->SetDestination(target);
    // From where it is when the target stops, it needs no more than the straight way there.
    float left = system->Mesh().PathLength(Pos(*a), target, 1);
    ASSERT_GE(left, 0);
    float took = RunUntilArrived(*a, 10);
    ASSERT_GT(took, 0);
    EXPECT_LT(took, left / a->MaxSpeed() + 0.2f);
    EXPECT_LT(frames * kDt, 9.0f);
    EXPECT_LT(behind, 0.5f) << "keeps up with the target";
    EXPECT_LT(Flat(Pos(*a), {20, 0, 8}), a->EndReachedDistance());
}

TEST_F(NavAgentTest, KeepsItsCornersWhileWalkingStraightAndSearchesThemAfterPassingOne) {
    NavAgent* a = MakeAgent({2, 0, 2});
    Begin();
    const Vector3 goal{8, 0, 2}; // north past the wall's end, then back south
    std::vector<Vector3> way;
    ASSERT_EQ(system->Mesh().FindPath({2, 0, 2}, goal, 1, &way), NavPathStatus::Complete);
    ASSERT_GE(way.size(), 4u) << "start, two corners round the wall's end, goal";
    a->SetDestination(goal);
    loop.RunFrame(kDt, 0);
    const unsigned first = a->CornerSearches();
    EXPECT_GE(first, 1u);
    int frames = 0;
    while (Flat(Pos(*a), way[1]) > 0.3f && frames < 600) {
        loop.RunFrame(kDt, 0);
        ++frames;
    }
    EXPECT_GT(frames, 60) << "a long straight leg";
    EXPECT_EQ(a->CornerSearches(), first) << "the same corners all the way to the first";
    ASSERT_GT(RunUntilArrived(*a, 10), 0);
    EXPECT_GT(a->CornerSearches(), first) << "passing the corners finds the next ones";
    EXPECT_LT(a->CornerSearches(), first + 8);
    // Standing on the spot it searches nothing.
    Run(0.2f);
    const unsigned standing = a->CornerSearches();
    Run(1);
    EXPECT_EQ(a->CornerSearches(), standing);
}

TEST_F(NavAgentTest, FindsNewCornersForANewDestinationAndANewNavmesh) {
    NavAgent* a = MakeAgent({13, 0, 2});
    Begin();
    a->SetDestination({21, 0, 8});
    Run(0.5f);
    const struct {
        const char* name;
        void (*change)(NavAgent&, NavSystem&);
    } changes[] = {
        {"a destination far off",
         [](NavAgent& a, NavSystem&) {
             a.SetDestination({21, 0, 2});
         }},
        {"a destination a step away",
         [](NavAgent& a, NavSystem&) {
             a.SetDestination({21, 0, 2.5f});
         }},
        {"a region opened", [](NavAgent&, NavSystem& s) { s.Mesh().ApplyRegion("Gate"); }},
    };
    for (const auto& c : changes) {
        Run(0.1f);
        const unsigned before = a->CornerSearches();
        Run(0.1f);
        ASSERT_EQ(a->CornerSearches(), before) << "walking straight: kept, before " << c.name;
        c.change(*a, *system);
        loop.RunFrame(kDt, 0);
        EXPECT_EQ(a->CornerSearches(), before + 1) << c.name;
        ASSERT_EQ(a->State(), NavAgentState::Moving) << c.name;
    }
    EXPECT_GT(RunUntilArrived(*a, 10), 0);
    EXPECT_LT(Flat(Pos(*a), {21, 0, 2.5f}), a->EndReachedDistance());
}

TEST_F(NavAgentTest, ACrowdReachesItsGoalsRoundTheBendOfAnLShapedCorridor) {
    // A corridor 2 m wide: east along z 0..2, then north along x 18..20.
    NavFloor floor;
    floor.areas = {{"east", Rect(0, 0, 20, 2), 0, 0}, {"north", Rect(18, 2, 20, 20), 0, 0}};
    ASSERT_TRUE(system->Build(floor));
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 6; ++i)
        agents.push_back(MakeAgent({1.0f + static_cast<float>(i), 0, i % 2 ? 0.6f : 1.4f}));
    Begin();
    for (std::size_t i = 0; i < agents.size(); ++i)
        agents[i]->SetDestination({i % 2 ? 18.6f : 19.4f, 0, 18.0f - static_cast<float>(i)});
    Run(25);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        EXPECT_TRUE(agents[i]->ReachedDestination()) << "agent " << i;
        EXPECT_GE(Pos(*agents[i]).x, 17.9f) << "agent " << i << " went round the bend";
        EXPECT_LT(agents[i]->CornerSearches(), 10u) << "agent " << i;
    }
}

TEST_F(NavAgentTest, WalkersMeetingHeadOnPassWithoutTouching) {
    NavAgent* a = MakeAgent({13, 0, 5});
    NavAgent* b = MakeAgent({21, 0, 5});
    Begin();
    a->SetDestination({21, 0, 5});
    b->SetDestination({13, 0, 5});
    float closest = 100;
    for (int f = 0; f < 60 * 6; ++f) {
        loop.RunFrame(kDt, 0);
        closest = std::min(closest, Flat(Pos(*a), Pos(*b)));
    }
    EXPECT_TRUE(a->ReachedDestination());
    EXPECT_TRUE(b->ReachedDestination());
    EXPECT_GE(closest, a->Radius() + b->Radius() - 0.05f);
}

TEST_F(NavAgentTest, TakesAnOccupiedSpotWithoutPushingTheOneOnIt) {
    NavAgent* first = MakeAgent({15, 0, 5});
    NavAgent* second = MakeAgent({20, 0, 8});
    Begin();
    first->SetDestination({15, 0, 5});
    second->SetDestination({15, 0, 5});
    float took = RunUntilArrived(*second, 10);
    EXPECT_GT(took, 0) << "arrives at the slot instead of pushing at it";
    EXPECT_LT(Flat(Pos(*first), {15, 0, 5}), 1e-4f) << "the one standing there is never pushed";
}

TEST_F(NavAgentTest, CrowdThroughADoorAllArrive) {
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 24; ++i)
        agents.push_back(MakeAgent({1.0f + (i % 4) * 0.9f, 0, 1.0f + (i / 4) * 1.4f}));
    Begin();
    for (int i = 0; i < 24; ++i)
        agents[static_cast<std::size_t>(i)]->SetDestination(
            {13.0f + (i % 6) * 1.5f, 0, 1.0f + (i / 6) * 2.0f});
    Run(30);
    int arrived = 0;
    for (NavAgent* a : agents)
        arrived += a->ReachedDestination();
    EXPECT_EQ(arrived, 24);
}

TEST_F(NavAgentTest, CharacterMoverSlidesAlongWallsAndKeepsItsHeight) {
    GameObject* player = scene.CreateObject("Player");
    player->GetTransform().SetPosition({4, 0, 3});
    CharacterMover* mover = player->AddComponent<CharacterMover>();
    Begin();
    for (int i = 0; i < 60; ++i)
        mover->Move({0.05f, 0, 0.02f}); // into the wall at x = 5
    Vector3 p = player->GetTransform().Position();
    EXPECT_LT(p.x, 5.0f - 0.15f);
    EXPECT_GT(p.z, 3.5f) << "slid along the wall";
    EXPECT_EQ(p.y, 0);
    // The gate's floor is closed: the mover stops at it, and with its tag allowed once open, passes.
    player->GetTransform().SetPosition({5, 0, 8});
    for (int i = 0; i < 100; ++i)
        mover->Move({0, 0, 0.1f});
    EXPECT_LT(player->GetTransform().Position().z, 9.6f);
    system->Mesh().ApplyRegion("Gate");
    mover->SetTraversableTags(1 | 8);
    for (int i = 0; i < 100; ++i)
        mover->Move({0, 0, 0.1f});
    EXPECT_GT(player->GetTransform().Position().z, 15.0f);
}

TEST_F(NavAgentTest, AgentsTakeTheirTurnsToSearchInTheOrderTheyCameThroughLeavesAndReturns) {
    // One search per step: the order in which agents stop searching is the order of their turns.
    system->SetSearchesPerStep(1);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 6; ++i)
        agents.push_back(MakeAgent({1, 0, 1.0f + static_cast<float>(i)}));
    Begin();
    for (NavAgent* a : agents)
        a->SetDestination({16, 0, 5});
    auto searchedThisStep = [&] {
        std::string who;
        bool was[6];
        for (int i = 0; i < 6; ++i)
            was[i] = agents[i]->State() == NavAgentState::Searching;
        system->Step(kDt);
        for (int i = 0; i < 6; ++i)
            if (was[i] && agents[i]->State() != NavAgentState::Searching) who += std::to_string(i);
        return who;
    };
    auto leave = [&](std::size_t i) { agents[i]->GetGameObject().SetActive(false); };
    auto comeBack = [&](std::size_t i) {
        agents[i]->GetGameObject().SetActive(true);
        agents[i]->Teleport(Pos(*agents[i])); // searches afresh
    };
    EXPECT_EQ(searchedThisStep(), "0");
    EXPECT_EQ(searchedThisStep(), "1");
    EXPECT_EQ(searchedThisStep(), "2");
    agents[0]->Teleport(Pos(*agents[0])); // wants a search again, and waits for its turn
    leave(1);                             // before the one whose turn it is: the turn stays with agent 3
    leave(4);                             // after it
    EXPECT_EQ(system->AgentCount(), 4u);
    EXPECT_EQ(searchedThisStep(), "3");
    comeBack(1); // goes last
    EXPECT_EQ(system->AgentCount(), 5u);
    EXPECT_EQ(searchedThisStep(), "5");
    EXPECT_EQ(searchedThisStep(), "1"); // its turn comes before the round starts again at 0
    EXPECT_EQ(searchedThisStep(), "0");
    comeBack(4);
    agents[1]->Teleport(Pos(*agents[1]));
    leave(2);
    leave(3);
    leave(5); // more empty slots than agents: the list is now 0, 1, 4
    EXPECT_EQ(system->AgentCount(), 3u);
    EXPECT_EQ(searchedThisStep(), "1");
    EXPECT_EQ(searchedThisStep(), "4");
    EXPECT_EQ(searchedThisStep(), "");
}
