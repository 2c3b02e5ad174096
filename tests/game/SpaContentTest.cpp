// The shipped pools: their queues, slots, seats and cleaning spots stand where customers and the player
// reach them, the water is crossed only with its tag and left by dry floor, and a few minutes of
// customers bathe in all three pools and walk on, under the game's rules.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "SessionTestRun.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "game/core/GameManager.h"
#include "game/data/UserDataManager.h"
#include "game/people/CustomerController.h"
#include "game/people/NPCManager.h"
#include "game/people/PlayerController.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Facility_Spa.h"
#include "game/stage/Stage.h"
#include "game/ui/UIManager.h"

using engine::Vector3;

namespace {

constexpr int kWater = static_cast<int>(PathType::Spa);
constexpr int kPools[] = {2011, 2012, 2015};

/// The shipped game on a save folder that outlives it, run to the stage's start.
struct Launch : session_test::Launch {
    using session_test::Launch::Launch;
    Facility_Spa* pool(int no) const { return dynamic_cast<Facility_Spa*>(stage()->GetFacility(no)); }
};

/// A save with the counter, the locker room and the three pools bought at `poolLv`.
void Buy(const std::string& saveDir, int poolLv) {
    // Customers of player level 2 have a visit to make.
    Launch::Buy(saveDir,
                {{1000, 1}, {1001, 2}, {kPools[0], poolLv}, {kPools[1], poolLv}, {kPools[2], poolLv}}, 2);
}

Vector3 At(const engine::Transform* t) {
    return t->Position();
}

} // namespace

TEST(SpaContent, QueuesSeatsAndSpotsStandWhereTheyAreReachedAndTheWaterIsLeftByDryFloor) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    Buy(save.Path(), 3);
    Launch game(save.Path());
    engine::NavMesh& mesh = game.mesh();
    const engine::NavMask halls = game.Halls(), swim = halls | (1u << kWater);
    ASSERT_FALSE(halls & (1u << kWater)) << "no wing opens the water to everybody";
    const Vector3 street = At(game.stage()->m_npcGenerateTransforms.front());
    const Vector3 player = At(&game.stage()->PlayerController()->GetTransform());
    std::vector<Vector3> spots;
    for (int no : kPools) {
        SCOPED_TRACE(no);
        Facility_Spa* pool = game.pool(no);
        ASSERT_NE(pool, nullptr);
        ASSERT_TRUE(pool->Serves());
        for (WaitingLine* slot : pool->GetWaitingLineConroller()->WaitingLineList()) {
            EXPECT_EQ(mesh.FindPath(street, At(slot->CustomerTransform()), halls),
                      engine::NavPathStatus::Complete);
            EXPECT_NE(mesh.TagAt(At(slot->CustomerTransform())), kWater);
        }
        const Vector3 head = At(pool->FirstWaitingLine()->CustomerTransform());
        const Vector3 enter = At(pool->m_enterLine->CustomerTransform());
        const Vector3 exit1 = At(pool->m_exitLine->CustomerTransform());
        const Vector3 exit2 = At(pool->m_exitLine2->CustomerTransform());
        for (Vector3 dry : {enter, exit1, exit2})
            EXPECT_NE(mesh.TagAt(dry), kWater) << "the slots stand on dry floor";
        EXPECT_EQ(mesh.FindPath(head, enter, halls), engine::NavPathStatus::Complete);
        // Each level's seats lie in the water: reached from the entrance with the tag, not without it;
        // each seat leads to the exit slot.
        for (const FacilityUpgradeEffect& e : pool->UpgradeEffects())
            for (const engine::GameObject* seat : e.FacilityObjects) {
                SCOPED_TRACE(seat->Name());
                const Vector3 s = At(&seat->GetTransform());
                EXPECT_EQ(mesh.TagAt(s), kWater);
                EXPECT_EQ(mesh.FindPath(enter, s, swim), engine::NavPathStatus::Complete);
                std::vector<Vector3> dry;
                mesh.FindPath(enter, s, halls, &dry);
                EXPECT_TRUE(dry.empty() || (dry.back() - s).Magnitude() > 0.3f) << "the water needs its tag";
                EXPECT_EQ(mesh.FindPath(s, exit1, swim), engine::NavPathStatus::Complete);
            }
        // Out of the water the customer needs no water tag any more: from the first exit slot, without
        // it, to the second and on into the halls (so dropping the tag at once strands nobody).
        EXPECT_EQ(mesh.FindPath(exit1, exit2, halls), engine::NavPathStatus::Complete);
        EXPECT_EQ(mesh.FindPath(exit2, street, halls), engine::NavPathStatus::Complete);
        for (CleanInteraction* spot : pool->m_cleanInteractions) {
            const Vector3 p = At(spot->WorkerTransform());
            EXPECT_NE(mesh.TagAt(p), kWater);
            EXPECT_EQ(mesh.FindPath(player, p, halls), engine::NavPathStatus::Complete)
                << "the player reaches it";
            for (Vector3 other : spots)
                EXPECT_GT((other - p).Magnitude(), 2.0f) << "one spot at a time under the player";
            spots.push_back(p);
        }
        EXPECT_EQ(pool->m_cleanInteractions.size(), 2u);
    }
}

TEST(SpaContent, CustomersBatheInEachPoolAndWalkOnWhileTheGameKeepsItsRules) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    Buy(save.Path(), 1);
    Launch game(save.Path());
    auto* counter = dynamic_cast<Facility_Counter*>(game.stage()->GetFacility(1000));
    ASSERT_TRUE(game.WalkTo(At(counter->m_npcTransform))) << "the player serves at the counter";

    std::map<int, int> climbedOut;                    // by pool: customers past its second exit slot
    std::map<const CustomerController*, int> bathing; // customers in a pool now, and which
    std::map<int, bool> wasDirty;
    game.RunWhileRulesHold(60 * 60 * 5, [&] {
        for (int no : kPools) {
            Facility_Spa* pool = game.pool(no);
            for (CustomerController* c : pool->CustomerList())
                if (c->CustomerState() == CustomerState::Spa) bathing[c] = no;
            // A cleaner works the dirty spots off as soon as they show.
            if (pool->Dirty()) {
                wasDirty[no] = true;
                for (CleanInteraction* spot : pool->m_cleanInteractions)
                    if (spot->GetGameObject().ActiveSelf()) spot->SetActiveDirty(false, false);
            }
        }
        for (auto it = bathing.begin(); it != bathing.end();) {
            const CustomerController* c = it->first;
            Facility_Spa* pool = game.pool(it->second);
            if (c->CustomerState() == CustomerState::UseFacility &&
                c->CurrentWaitLine() == pool->m_exitLine2 && !(c->AddTag() & (1 << kWater))) {
                // Past the first exit slot: the water leaves its mask at once here, and it walks on anyway.
                const_cast<CustomerController*>(c)->SetGraphUpdateTag(game.stage()->Tag());
            }
            const bool gone =
                c->CustomerState() != CustomerState::Spa && c->CustomerState() != CustomerState::SpaExit &&
                c->CurrentWaitLine() != pool->m_exitLine && c->CurrentWaitLine() != pool->m_exitLine2;
            if (gone) {
                ++climbedOut[it->second];
                it = bathing.erase(it);
            } else {
                ++it;
            }
        }
    });
    ASSERT_FALSE(game.session->InvariantFailed()) << game.session->Checker()->Failure();
    for (const std::string& line : log.Texts())
        EXPECT_EQ(line.find("Facility_Spa"), std::string::npos) << line;
    for (int no : kPools) {
        SCOPED_TRACE(no);
        EXPECT_GE(climbedOut[no], 3) << "customers bathed here and walked on";
        EXPECT_TRUE(wasDirty[no]) << "and it got dirty and was cleaned";
    }
    EXPECT_GE(NPCManager::instance()->ReturnedCount(), 5) << "customers went home";
    for (const AIController* c : NPCManager::instance()->InUse(NPCType::Customer)) {
        const auto* customer = static_cast<const CustomerController*>(c);
        EXPECT_LT(engine::Time::GameTime() - customer->JourneyStart(), 600) << "nobody is stuck";
    }
}
