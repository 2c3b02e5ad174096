// The shipped bath house carries customers from the street through the counter and the locker room and
// back out: its lines and lockers stand on floor that customers reach, the player can take the counter's
// serving spot and a dirty locker's cleaning spot, and a whole afternoon of customers keeps the game's
// rules.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "SessionTestRun.h"
#include "engine/animation/Animation.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/visual/Renderer.h"
#include "game/core/GameManager.h"
#include "game/core/InvariantChecker.h"
#include "game/data/UserDataManager.h"
#include "game/money/MoneyLedger.h"
#include "game/people/CustomerController.h"
#include "game/people/NPCManager.h"
#include "game/people/PlayerController.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/DirtyObject.h"
#include "game/queues/WaitingLine.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Facility_Locker.h"
#include "game/stage/Locker.h"
#include "game/stage/Stage.h"
#include "game/ui/UIManager.h"

using engine::Vector3;

namespace {

constexpr engine::NavMask kGround = 1;

/// One launch of the shipped game on a save folder that outlives it, run to the stage's start.
struct Launch : session_test::Launch {
    using session_test::Launch::Launch;
    Facility_Counter* counter() const { return dynamic_cast<Facility_Counter*>(stage()->GetFacility(1000)); }
    Facility_Locker* lockers() const { return dynamic_cast<Facility_Locker*>(stage()->GetFacility(1001)); }
};

Vector3 At(const engine::Transform* t) {
    return t->Position();
}

/// The seat on the object of the counter's serving spot.
WorkerSeat* ServingSeat(const Facility_Counter& counter) {
    return counter.m_npcTransform->GetGameObject().GetComponent<WorkerSeat>();
}

} // namespace

TEST(CustomerJourneyContent, LinesLockersAndServingSpotStandOnFloorCustomersReach) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    Launch game(save.Path());
    engine::NavMesh& mesh = game.mesh();
    const Vector3 street = At(game.stage()->m_npcGenerateTransforms.front());

    // The counter's line: eight slots from its front toward the door; the locker room's: five.
    const std::vector<WaitingLine*>& counterLine =
        game.counter()->GetWaitingLineConroller()->WaitingLineList();
    const std::vector<WaitingLine*>& lockerLine =
        game.lockers()->GetWaitingLineConroller()->WaitingLineList();
    ASSERT_EQ(counterLine.size(), 8u);
    ASSERT_EQ(lockerLine.size(), 5u);
    for (const auto* line : {&counterLine, &lockerLine})
        for (std::size_t i = 0; i < line->size(); ++i) {
            SCOPED_TRACE(line == &counterLine ? "counter slot " + std::to_string(i)
                                              : "locker room slot " + std::to_string(i));
            const Vector3 slot = At((*line)[i]->CustomerTransform());
            EXPECT_GE(mesh.TagAt(slot), 0) << "off the floor";
            EXPECT_EQ(mesh.FindPath(street, slot, kGround), engine::NavPathStatus::Complete);
        }
    // The head faces the counter (north).
    EXPECT_GT(counterLine[0]->CustomerTransform()->Forward().z, 0.99f);

    // The serving spot stands behind the counter, on the player's floor, facing the line.
    const Vector3 serve = At(game.counter()->m_npcTransform);
    EXPECT_EQ(mesh.FindPath(At(&game.player()->GetTransform()), serve, kGround),
              engine::NavPathStatus::Complete);
    ASSERT_NE(ServingSeat(*game.counter()), nullptr);
    EXPECT_EQ(ServingSeat(*game.counter())->m_target, game.counter());

    // Four lockers at the first level and three or four more at each further one; the wing's lockers
    // are reached once its region is open.
    const Vector3 head = At(lockerLine[0]->CustomerTransform());
    const std::size_t expected[] = {4, 3, 4, 4};
    const int wing = mesh.RegionTag(mesh.FindRegion("LockerExtension"));
    ASSERT_TRUE(mesh.ApplyRegion("LockerExtension"));
    for (int lv = 1; lv <= 4; ++lv) {
        const std::vector<Locker*> lockers = session_test::StationsOf<Locker>(*game.lockers(), lv);
        ASSERT_EQ(lockers.size(), expected[lv - 1]) << "level " << lv;
        const engine::NavMask mask = lv >= 3 ? kGround | (1u << wing) : kGround;
        for (Locker* l : lockers) {
            SCOPED_TRACE("level " + std::to_string(lv) + " " + l->GetGameObject().Name());
            const Vector3 stand = At(l->CustomerTransform());
            EXPECT_EQ(mesh.FindPath(head, stand, mask), engine::NavPathStatus::Complete);
            if (lv >= 3) {
                EXPECT_NE(mesh.FindPath(head, stand, kGround), engine::NavPathStatus::Complete);
            }
            // The customer faces its locker's door.
            const Vector3 door = At(&l->GetTransform()) - stand;
            EXPECT_GT(
                Vector3::Dot(l->CustomerTransform()->Forward(), Vector3{door.x, 0, door.z}.Normalized()),
                0.9f);
            EXPECT_EQ(mesh.FindPath(head, At(l->CleanInteraction()->WorkerTransform()), mask),
                      engine::NavPathStatus::Complete);
        }
    }

    // A player standing at a cleaning spot (up to a step off its middle) is inside no other locker's
    // spot, so it cleans the one it walked to.
    const auto* capsule = game.player()->GetGameObject().GetComponent<engine::CapsuleCollider>();
    const float reach = capsule->Radius() + 0.2f;
    std::vector<const CleanInteraction*> spots;
    for (int lv = 1; lv <= 4; ++lv)
        for (Locker* l : session_test::StationsOf<Locker>(*game.lockers(), lv))
            spots.push_back(l->CleanInteraction());
    session_test::ExpectSpotsApart(spots, reach);
}

TEST(CustomerJourneyContent, CustomersPayChangeAndLeaveWhileThePlayerServesAndCleans) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    Launch::Buy(save.Path(), {{1000, 1}, {1001, 1}});
    Launch game(save.Path());
    ASSERT_TRUE(game.counter()->Serves());
    ASSERT_TRUE(game.lockers()->Serves());

    // The player stands at the serving spot and is seated there.
    ASSERT_TRUE(game.WalkTo(At(game.counter()->m_npcTransform)));
    game.Seconds(1);
    EXPECT_EQ(ServingSeat(*game.counter())->Worker(), game.player());

    // Customers come in outdoor clothes.
    NPCManager* npc = NPCManager::instance();
    ASSERT_TRUE(game.FramesUntil(600, [npc] { return npc->SpawnedCount() > 0; }));
    const CustomerController* first = static_cast<CustomerController*>(npc->InUse(NPCType::Customer).front());
    EXPECT_TRUE(first->m_shirt->GetGameObject().ActiveSelf());
    EXPECT_NE(first->m_pants->GetGameObject().ActiveSelf(), first->m_skirt->GetGameObject().ActiveSelf());
    EXPECT_FALSE(first->m_towelGown->GetGameObject().ActiveSelf());

    // Until every locker of the first level has reached its uses, customers pay, change and go home.
    Facility_Locker& room = *game.lockers();
    ASSERT_TRUE(game.FramesUntil(60 * 60 * 5, [&room] { return room.Dirty(); }))
        << "every locker used up within five minutes";
    game.Frame();
    EXPECT_FALSE(game.checker()->Failed()) << game.checker()->Failure();
    EXPECT_GE(npc->ReturnedCount(), 4);
    EXPECT_GT(MoneyLedger::Current()->PaidByCustomers(), 0);
    EXPECT_TRUE(game.counter()->FirstWaitingLine()->Wait) << "the counter holds while no locker is clean";

    // A dirty locker shows its spot and its dirt; the player cleans it and the room takes customers again.
    Locker* dirty = room.DirtyList().front();
    CleanInteraction* spot = dirty->CleanInteraction();
    const auto* dirt = static_cast<const DirtyObject*>(spot->m_target);
    EXPECT_TRUE(spot->GetGameObject().ActiveSelf());
    EXPECT_TRUE(dirt->Dirty());
    EXPECT_TRUE(dirt->m_dirtySet.DirtyObjects.front()->ActiveSelf());
    EXPECT_FALSE(dirt->m_dirtySet.CleanObjects.front()->ActiveSelf());
    ASSERT_TRUE(game.CleanAt(*spot)) << "cleaned in InteractionTime + CleanTime";
    EXPECT_FALSE(dirt->Dirty());
    EXPECT_TRUE(dirt->m_dirtySet.CleanObjects.front()->ActiveSelf());
    EXPECT_FALSE(room.Dirty());

    const int returned = npc->ReturnedCount();
    ASSERT_TRUE(game.WalkTo(At(game.counter()->m_npcTransform)));
    game.Seconds(60);
    EXPECT_GT(npc->ReturnedCount(), returned) << "served again after the cleaning";
    EXPECT_FALSE(game.checker()->Failed()) << game.checker()->Failure();
}
