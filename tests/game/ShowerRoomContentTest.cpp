// The shipped shower rooms: their lines, heads and cleaning spots stand on floor that customers and the
// player reach, and with both rooms open customers shower in them under running water and go on, while
// the player serves at the counter and cleans what gets dirty, without breaking the game's rules.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "SessionTestRun.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/visual/ParticleSystem.h"
#include "game/core/GameManager.h"
#include "game/core/InvariantChecker.h"
#include "game/data/UserDataManager.h"
#include "game/people/CustomerController.h"
#include "game/people/NPCManager.h"
#include "game/people/PlayerController.h"
#include "game/presentation/Effect.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/WaitingLine.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Facility_Locker.h"
#include "game/stage/Facility_Shower.h"
#include "game/stage/Locker.h"
#include "game/stage/Shower.h"
#include "game/stage/Stage.h"
#include "game/ui/UIManager.h"

using engine::Vector3;

namespace {

constexpr engine::NavMask kGround = 1;

Vector3 At(const engine::Transform* t) {
    return t->Position();
}

/// One launch of the shipped game on a save folder that outlives it, run to the stage's start. Each
/// frame it runs is shown to `watch`.
struct Launch : session_test::Launch {
    using session_test::Launch::Launch;
    Facility_Counter* counter() const { return dynamic_cast<Facility_Counter*>(stage()->GetFacility(1000)); }
    Facility_Locker* lockers() const { return dynamic_cast<Facility_Locker*>(stage()->GetFacility(1001)); }
    Facility_Shower* room(int no) const { return dynamic_cast<Facility_Shower*>(stage()->GetFacility(no)); }

    /// A cleaning spot shown in the shower rooms or the locker room, or nullptr.
    CleanInteraction* DirtySpot() const {
        std::vector<CleanInteraction*> spots;
        for (int no : {2001, 2002})
            for (const auto& [head, uses] : room(no)->UseCountDictionary())
                spots.push_back(head->CleanInteraction());
        for (const auto& [locker, uses] : lockers()->UseCountDictionary())
            spots.push_back(locker->CleanInteraction());
        for (CleanInteraction* s : spots)
            if (s->GetGameObject().ActiveSelf()) return s;
        return nullptr;
    }
    /// The player serves at the counter for `seconds`, cleaning each spot that gets dirty on the way.
    void ServeAndClean(float seconds) {
        const int end = static_cast<int>(seconds * 60);
        int frames = 0;
        while (frames < end) {
            const int before = engine::Time::FrameCount();
            if (CleanInteraction* spot = DirtySpot()) {
                ASSERT_TRUE(CleanAt(*spot)) << "the player cleans " << spot->GetGameObject().Name();
            } else if (counter()->m_npcTransform->GetGameObject().GetComponent<WorkerSeat>()->Worker() !=
                       player()) {
                ASSERT_TRUE(WalkTo(At(counter()->m_npcTransform)));
                Seconds(1);
            } else {
                Frame();
            }
            frames += static_cast<int>(engine::Time::FrameCount()) - before;
        }
    }
};

} // namespace

TEST(ShowerRoomContent, LinesHeadsAndCleaningSpotsStandOnFloorCustomersAndThePlayerReach) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    Launch game(save.Path());
    engine::NavMesh& mesh = game.mesh();
    const Vector3 street = At(game.stage()->m_npcGenerateTransforms.front());
    const auto* capsule = game.player()->GetGameObject().GetComponent<engine::CapsuleCollider>();
    const float reach = capsule->Radius() + 0.2f;
    ASSERT_TRUE(mesh.ApplyRegion("ShowerExtension"));
    const engine::NavMask wing = kGround | (1u << mesh.RegionTag(mesh.FindRegion("ShowerExtension")));

    for (int no : {2001, 2002}) {
        SCOPED_TRACE(no);
        const Facility_Shower* room = game.room(no);
        ASSERT_NE(room, nullptr);
        const engine::NavMask mask = no == 2002 ? wing : kGround;
        const std::vector<WaitingLine*>& line = room->GetWaitingLineConroller()->WaitingLineList();
        ASSERT_EQ(line.size(), 5u);
        for (WaitingLine* slot : line) {
            EXPECT_GE(mesh.TagAt(At(slot->CustomerTransform())), 0) << "off the floor";
            EXPECT_EQ(mesh.FindPath(street, At(slot->CustomerTransform()), mask),
                      engine::NavPathStatus::Complete);
        }
        if (no == 2002) {
            EXPECT_NE(mesh.FindPath(street, At(line[0]->CustomerTransform()), kGround),
                      engine::NavPathStatus::Complete)
                << "the second room is reached through its wing only";
        }
        const Vector3 head = At(line[0]->CustomerTransform());
        std::vector<const CleanInteraction*> spots;
        for (int lv = 1; lv <= 3; ++lv) {
            const std::vector<Shower*> heads = session_test::StationsOf<Shower>(*room, lv);
            ASSERT_EQ(heads.size(), 3u) << "level " << lv;
            for (Shower* h : heads) {
                SCOPED_TRACE("level " + std::to_string(lv) + " " + h->GetGameObject().Name());
                const Vector3 stand = At(h->CustomerTransform());
                EXPECT_EQ(mesh.FindPath(head, stand, mask), engine::NavPathStatus::Complete);
                EXPECT_EQ(mesh.FindPath(head, At(h->CleanInteraction()->WorkerTransform()), mask),
                          engine::NavPathStatus::Complete);
                // The water falls from above the customer's head onto where it stands.
                const Vector3 water = At(&h->m_particle->GetTransform());
                EXPECT_GT(water.y, 1.9f);
                EXPECT_LT(std::hypot(water.x - stand.x, water.z - stand.z), 0.5f);
                EXPECT_LT(h->m_particle->GetTransform().Up().y, -0.9f);
                EXPECT_FALSE(h->m_particle->Emission().Enabled()) << "dry until someone showers";
                spots.push_back(h->CleanInteraction());
            }
        }
        // A player standing at a head's spot (up to a step off its middle) is inside no other spot.
        session_test::ExpectSpotsApart(spots, reach);
    }
}

TEST(ShowerRoomContent, CustomersShowerInBothRoomsAndGoOnWhileThePlayerServesAndCleans) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    // Customers of player level 4 make random visits too.
    Launch::Buy(save.Path(), {{1000, 1}, {1001, 1}, {2001, 1}, {2002, 1}}, 4);
    Launch game(save.Path());
    ASSERT_TRUE(game.room(2001)->Serves());
    ASSERT_TRUE(game.room(2002)->Serves());

    // Whoever stands under a head showers there, under running water, with the effect on its chest.
    std::set<const CustomerController*> showered[2];
    bool wrong = false;
    game.watch = [&] {
        for (int k = 0; k < 2; ++k)
            for (const auto& [head, uses] : game.room(2001 + k)->UseCountDictionary()) {
                const CustomerController* c = head->WaitingHuman();
                if (!c) continue;
                showered[k].insert(c);
                const Effect* effect = head->ShowerEffect();
                wrong = wrong || !head->WaterRunning() || !effect ||
                        effect->GetTransform().Parent() !=
                            c->Animator()->GetBoneTransform(engine::HumanBone::Chest);
            }
    };
    game.ServeAndClean(6 * 60);
    EXPECT_FALSE(wrong) << "a customer showered without water or without the effect on its chest";
    EXPECT_GE(showered[0].size(), 4u) << "customers showered in the first room";
    EXPECT_GE(showered[1].size(), 2u) << "customers showered in the second room";
    EXPECT_FALSE(game.checker()->Failed()) << game.checker()->Failure();

    // No one is left behind: with no new customers, everyone goes home.
    NPCManager* npc = NPCManager::instance();
    npc->Generate = false;
    const int returned = npc->ReturnedCount();
    for (int minute = 0; minute < 5 && !npc->InUse(NPCType::Customer).empty(); ++minute)
        game.ServeAndClean(60);
    EXPECT_TRUE(npc->InUse(NPCType::Customer).empty()) << npc->InUse(NPCType::Customer).size() << " still in";
    EXPECT_GT(npc->ReturnedCount(), returned);
    EXPECT_FALSE(game.checker()->Failed()) << game.checker()->Failure();
}
