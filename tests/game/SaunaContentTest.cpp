// The shipped sauna and foot bath: their lines, seats, cleaning spots and the sauna's pile stand on floor
// that customers and the player reach, and four minutes of customers sits in both, pays in the sauna,
// dirties both rooms, is let in again after the cleaning, and leaves, with the game's rules kept.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "SessionTestRun.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "game/core/GameManager.h"
#include "game/data/UserDataManager.h"
#include "game/money/MoneyLedger.h"
#include "game/money/MoneyStack.h"
#include "game/money/MoneyStack_Part.h"
#include "game/people/CustomerController.h"
#include "game/people/NPCManager.h"
#include "game/people/PlayerController.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/WaitingLine.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Facility_FootBath.h"
#include "game/stage/Facility_Locker.h"
#include "game/stage/Facility_Sauna.h"
#include "game/stage/Locker.h"
#include "game/stage/Stage.h"

using engine::Vector3;

namespace {

// Checks the shipped sauna and foot bath twice over: first as places on the floor, then as rooms
// in use. The placement test asks the nav mesh for a complete path to each line slot, seat,
// cleaning spot and pile column, starting from where the people who use them come from. The play
// test writes its purchases into the save folder before the game is launched on it, so both rooms
// serve from the start. It then runs four minutes of frames with a callback that plays the cleaner
// and records who sat down.
constexpr engine::NavMask kGround = 1;

/// One launch of the shipped game on a save folder that outlives it, run to the stage's start.
struct Launch : session_test::Launch {
    using session_test::Launch::Launch;
    // The cast gives null when facility 2013 is of another class, which is how the placement test
    // checks its type.
    Facility_Sauna* sauna() const { return dynamic_cast<Facility_Sauna*>(stage()->GetFacility(2013)); }
    Facility_FootBath* bath() const { return dynamic_cast<Facility_FootBath*>(stage()->GetFacility(2014)); }
};

Vector3 At(const engine::Transform* t) {
    return t->Position();
}

/// Every seat any level of `f` brings.
std::vector<engine::Transform*> AllSeats(const Facility& f) {
    // An object listed under several levels comes out once for each of them; the path check is
    // then only repeated.
    std::vector<engine::Transform*> out;
    for (const FacilityUpgradeEffect& e : f.UpgradeEffects())
        for (engine::GameObject* o : e.FacilityObjects)
            out.push_back(&o->GetTransform());
    return out;
}

} // namespace

TEST(SaunaContent, LinesSeatsSpotsAndThePileStandOnFloorCustomersAndThePlayerReach) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    // The folder is declared before the game, so it is destroyed after it and the game never
    // outlives its save.
    Launch game(save.Path());
    ASSERT_NE(game.sauna(), nullptr) << "the sauna is a Facility_Sauna";
    ASSERT_NE(game.bath(), nullptr) << "the foot bath is a Facility_FootBath";
    engine::NavMesh& mesh = game.mesh();
    // Customers start from the street and the cleaner from the player's place, so each path below
    // is asked for from the side that has to walk it.
    const Vector3 street = At(game.stage()->m_npcGenerateTransforms.front());
    const Vector3 player = At(&game.stage()->PlayerController()->GetTransform());
    // Row 0 is the sauna and row 1 the foot bath, in the order of the loop below, with one column
    // per level. The foot bath's level 2, for example, has 4 seats for 3 customers.
    const std::size_t seatsPerLevel[2][3] = {{4, 7, 9}, {4, 4, 7}};
    const int capacity[2][3] = {{3, 4, 6}, {2, 3, 4}};
    int k = 0;
    for (const Facility_Seated* f : {static_cast<const Facility_Seated*>(game.sauna()),
                                     static_cast<const Facility_Seated*>(game.bath())}) {
        SCOPED_TRACE(f->GetGameObject().Name());
        const std::vector<WaitingLine*>& line = f->GetWaitingLineConroller()->WaitingLineList();
        // An assertion, not an expectation, because line[0] is read further down.
        ASSERT_EQ(line.size(), 5u);
        for (WaitingLine* slot : line)
            EXPECT_EQ(mesh.FindPath(street, At(slot->CustomerTransform()), kGround),
                      engine::NavPathStatus::Complete);
        // For a forward vector of length one, 0.99 allows a turn of about 8 degrees away from +z.
        EXPECT_GT(line[0]->CustomerTransform()->Forward().z, 0.99f) << "the head faces into the room";
        // Seats are tried from the head of the line, because that is where a customer is given its
        // seat and sets off.
        const Vector3 head = At(line[0]->CustomerTransform());
        for (engine::Transform* seat : AllSeats(*f))
            EXPECT_EQ(mesh.FindPath(head, At(seat), kGround), engine::NavPathStatus::Complete)
                << seat->GetGameObject().Name();
        for (int lv = 1; lv <= 3; ++lv) {
            // Stays 0 when no effect is listed for the level, so a missing level fails the count
            // as well.
            std::size_t seats = 0;
            for (const FacilityUpgradeEffect& e : f->UpgradeEffects())
                if (e.Lv == lv) seats = e.FacilityObjects.size();
            EXPECT_EQ(seats, seatsPerLevel[k][lv - 1]) << "level " << lv;
            // With fewer seats than the capacity the room would turn customers away before it is
            // full.
            EXPECT_GE(static_cast<int>(seats), capacity[k][lv - 1]) << "level " << lv;
        }
        ASSERT_EQ(f->m_cleanInteractions.size(), 2u);
        for (const CleanInteraction* spot : f->m_cleanInteractions)
            EXPECT_EQ(mesh.FindPath(player, At(&spot->GetTransform()), kGround),
                      engine::NavPathStatus::Complete);
        // Moves on to the next room's row in both tables.
        ++k;
    }
    ASSERT_NE(game.sauna()->m_moneyStack, nullptr);
    for (const MoneyStack_Part* column : game.sauna()->m_moneyStack->m_moneyStack_Parts)
        EXPECT_EQ(mesh.FindPath(player, At(&column->GetTransform()), kGround),
                  engine::NavPathStatus::Complete);
}

TEST(SaunaContent, CustomersSitPayGetTheRoomsDirtyAndLeaveWhileTheRulesHold) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    // Customers of player level 4 make one or two random visits.
    Launch::Buy(save.Path(), {{1000, 1}, {1001, 1}, {2013, 1}, {2014, 1}}, 4);
    // Launched only now, when the folder already holds the purchases and the player level.
    Launch game(save.Path());
    Facility_Sauna& sauna = *game.sauna();
    Facility_FootBath& bath = *game.bath();
    ASSERT_TRUE(sauna.Serves());
    ASSERT_TRUE(bath.Serves());
    // The player serves at the counter; the lockers are cleaned as soon as one gets dirty.
    auto* counter = dynamic_cast<Facility_Counter*>(game.stage()->GetFacility(1000));
    // Puts the player straight into the worker seat, with no walk to the counter, so serving does
    // not depend on stick input.
    counter->m_npcTransform->GetGameObject().GetComponent<WorkerSeat>()->SeatWorker(
        game.stage()->PlayerController());
    auto* lockers = dynamic_cast<Facility_Locker*>(game.stage()->GetFacility(1001));

    // Customers are told apart by address. An object used again for a later visit counts once, so
    // the set may hold fewer entries than there were visits, never more.
    std::set<const CustomerController*> sat[2];
    int dirtied[2] = {0, 0};
    float dirtyFor[2] = {0, 0};
    Facility_Seated* rooms[2] = {&sauna, &bath};
    // 60 frames times 60 seconds times 4 is 14400 frames, four minutes of game time at 60 frames a
    // second.
    game.RunWhileRulesHold(60 * 60 * 4, [&] {
        // The front is fetched anew on each pass, because cleaning a locker is what takes it off
        // this list and ends the loop.
        while (!lockers->DirtyList().empty())
            lockers->DirtyList().front()->CleanInteraction()->SetActiveDirty(false, false);
        for (int r = 0; r < 2; ++r) {
            for (CustomerController* c : rooms[r]->CustomerList())
                sat[r].insert(c);
            if (!rooms[r]->Dirty()) continue;
            // The timer is zero only on the first frame of a dirty spell, so each spell is counted
            // once however long it lasts.
            if (dirtyFor[r] == 0) ++dirtied[r];
            dirtyFor[r] += 1.0f / 60.0f;
            if (dirtyFor[r] > 5) { // a cleaner comes after 5 s
                // Only the spots shown are cleaned. The timer then goes back to zero, so that the
                // next spell counts as a new one.
                for (CleanInteraction* spot : rooms[r]->m_cleanInteractions)
                    if (spot->GetGameObject().ActiveSelf()) spot->SetActiveDirty(false, false);
                dirtyFor[r] = 0;
            }
        }
    });
    ASSERT_FALSE(game.session->InvariantFailed()) << game.session->Checker()->Failure();
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(rooms[r]->GetGameObject().Name());
        EXPECT_GE(sat[r].size(), 5u) << "customers sat in the room";
        EXPECT_GE(dirtied[r], 1) << "it got dirty and was cleaned";
        // Those without a seat now have got up. At most a full room can still be sitting: if 9
        // customers sat and the capacity is 3, at least 6 must have left their seats.
        int left = 0;
        for (const CustomerController* c : sat[r])
            if (!rooms[r]->SeatOf(c)) ++left;
        EXPECT_GE(left, static_cast<int>(sat[r].size()) - rooms[r]->MaxCustomerCount()) << "they got up";
    }
    EXPECT_GT(sauna.m_moneyStack->m_moneyStack_Parts[0]->StackCount(), 0u)
        << "sauna customers paid onto the pile";
    NPCManager* npc = NPCManager::instance();
    EXPECT_GE(npc->ReturnedCount(), 6) << "customers left the bath house";
    // Nobody is stuck: every customer still inside began its journey less than 4 minutes ago.
    const double now = engine::Time::GameTime();
    // The list is asked for customers only, which is what makes the static_cast below valid.
    for (const AIController* ai : npc->InUse(NPCType::Customer))
        EXPECT_LT(now - static_cast<const CustomerController*>(ai)->JourneyStart(), 240)
            << ai->GetGameObject().Name() << " is stuck";
}
