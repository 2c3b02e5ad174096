// The shipped bath house with its kiln rooms open: customers paid at the counter sit in the kiln room
// and freeze in the cold kiln, come out and go on, and the game's rules hold all along.

#include <gtest/gtest.h>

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
#include "game/core/InvariantChecker.h"
#include "game/data/UserDataManager.h"
#include "game/people/CustomerController.h"
#include "game/people/NPCManager.h"
#include "game/people/PlayerController.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/stage/Facility_ColdKiln.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Facility_Gama.h"
#include "game/stage/Stage.h"
#include "game/ui/UIManager.h"

using engine::Vector3;

namespace {

/// One launch of the shipped game on a save folder that outlives it, run to the stage's start.
struct Launch : session_test::Launch {
    using session_test::Launch::Launch;
};

/// What was seen of the customers of one kiln room.
struct Seen {
    std::set<const CustomerController*> seated, frozen, out;
};

} // namespace

TEST(KilnContent, CustomersSitInBothKilnRoomsFreezeInTheColdOneAndComeOutToGoOn) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    Launch::Buy(save.Path(), {{1000, 1}, {1001, 4}, {3000, 3}, {3001, 3}}, 4);
    Launch game(save.Path());
    auto* hot = dynamic_cast<Facility_Gama*>(game.stage()->GetFacility(3000));
    auto* cold = dynamic_cast<Facility_ColdKiln*>(game.stage()->GetFacility(3001));
    ASSERT_NE(hot, nullptr) << "the kiln room is a kiln room";
    ASSERT_NE(cold, nullptr) << "the cold kiln is a cold kiln";
    ASSERT_TRUE(hot->Serves() && cold->Serves());
    auto* counter = dynamic_cast<Facility_Counter*>(game.stage()->GetFacility(1000));
    ASSERT_TRUE(game.WalkTo(counter->m_npcTransform->Position())) << "the player serves at the counter";

    Seen seen[2];
    Facility_Gama* rooms[2] = {hot, cold};
    NPCManager* npc = NPCManager::instance();
    game.RunWhileRulesHold(60 * 60 * 4, [&] {
        for (const AIController* ai : npc->InUse(NPCType::Customer)) {
            const auto* c = static_cast<const CustomerController*>(ai);
            for (int r = 0; r < 2; ++r) {
                Facility_Gama* room = rooms[r];
                if (room->SeatOf(c) &&
                    (c->HumanState() == HumanState::GamaSeat || c->HumanState() == HumanState::Cold))
                    seen[r].seated.insert(c);
                if (room->SeatOf(c) && c->HumanState() == HumanState::Freeze) seen[r].frozen.insert(c);
                const WaitingLine* at = c->CurrentWaitLine();
                if (seen[r].seated.count(c) && at != room->m_enterLine && at != room->m_exitLine &&
                    at != room->m_exitLine2 && !room->SeatOf(c))
                    seen[r].out.insert(c);
            }
            EXPECT_LT(engine::Time::GameTime() - c->JourneyStart(), 180) << "nobody stays for three minutes";
        }
    });
    EXPECT_FALSE(game.checker()->Failed()) << game.checker()->Failure();
    EXPECT_GE(seen[0].seated.size(), 2u) << "customers sit in the kiln room";
    EXPECT_GE(seen[1].seated.size(), 2u) << "customers shiver in the cold kiln";
    EXPECT_TRUE(seen[0].frozen.empty()) << "nobody freezes in the hot room";
    EXPECT_GE(seen[1].frozen.size(), 2u) << "and freeze at the end there";
    EXPECT_GE(seen[0].out.size(), 2u) << "and come out of the kiln room";
    EXPECT_GE(seen[1].out.size(), 2u) << "and out of the cold kiln";
    EXPECT_FALSE(hot->Dirty() || cold->Dirty());
}
