// The whole game on the shipped content: a new save walks to the counter's zone and buys it, a restart
// goes on from there, and a kill in the middle of a payment neither makes nor loses money.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <set>

#include "SessionTestRun.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/nav/CharacterMover.h"
#include "engine/nav/GraphUpdateScene.h"
#include "engine/nav/NavSystem.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/RunReport.h"
#include "game/data/DataManager.h"
#include "game/data/UserDataManager.h"
#include "game/people/PlayerController.h"
#include "game/stage/Facility.h"
#include "game/stage/Pay.h"
#include "game/stage/Stage.h"
#include "game/ui/UIManager.h"

using nlohmann::json;

namespace {

/// One launch of the game on a save folder that outlives it.
struct Launch : session_test::Launch {
    explicit Launch(const std::string& saveDir) : session_test::Launch(saveDir, false) {}
    Facility* facility(int no) const { return stage()->GetFacility(no); }
    Pay* zone(int no, int lv) const { return facility(no)->UpgradeEffects()[lv - 1].Pay; }

    /// Scripted input: the stick pushed toward `zone` each frame until the player stands in it, then
    /// let go. False when the player never got there.
    bool WalkInto(Pay* zone) {
        engine::Joystick* stick = UIManager::instance()->joystick;
        PlayerController* player = stage()->PlayerController();
        for (int i = 0; i < 60 * 30; ++i) {
            engine::Vector3 d = zone->GetTransform().Position() - player->GetTransform().Position();
            d.y = 0;
            if (d.Magnitude() < 0.25f) {
                stick->SetDirect(false, {});
                Frame();
                return zone->Player() == player;
            }
            const float n = d.Magnitude();
            stick->SetDirect(true, {d.x / n, d.z / n});
            Frame();
        }
        stick->SetDirect(false, {});
        return false;
    }
};

struct OnDisk {
    json user, stage;
};

OnDisk ReadSave(const std::string& dir) {
    OnDisk d;
    engine::SaveStore store;
    EXPECT_TRUE(store.Open(dir + "/" + UserDataManager::kSaveFile, engine::SaveStore::Access::ReadOnly));
    int version = 0;
    EXPECT_EQ(store.Load(UserDataManager::USER_DATA, d.user, version), engine::SaveStore::LoadStatus::Ok);
    EXPECT_EQ(store.Load(UserDataManager::STAGE_DATA, d.stage, version), engine::SaveStore::LoadStatus::Ok);
    return d;
}

int Saved(const json& map, const char* key) {
    return map.contains(key) ? map[key].get<int>() : 0;
}

} // namespace

TEST(StageSession, ANewGameWalksToTheCounterBuysItAndARestartGoesOnFromThere) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    AnalyticsJournal::Clear();
    {
        Launch game(save.Path());
        ASSERT_TRUE(game.stage() && game.stage()->Initialized());
        Pay* counter = game.zone(1000, 1);
        ASSERT_TRUE(counter->GetGameObject().ActiveSelf());
        EXPECT_FALSE(game.zone(1001, 1)->GetGameObject().ActiveSelf());
        ASSERT_TRUE(game.WalkInto(counter));
        for (int i = 0; i < 120 && game.facility(1000)->FacilityLv() == 0; ++i)
            game.Frame();
        ASSERT_EQ(game.facility(1000)->FacilityLv(), 1);
        EXPECT_TRUE(game.zone(1001, 1)->GetGameObject().ActiveSelf()) << "the locker room is next";
        // The camera shows the counter's first level when it gets there.
        for (int i = 0; i < 180; ++i)
            game.Frame();
        EXPECT_TRUE(game.facility(1000)->UpgradeEffects()[0].OpenObject->ActiveSelf());
        EXPECT_EQ(game.stage()->CurrentCustomerMaxCount(), 3);
        EXPECT_EQ(game.stage()->CurrentIncome(), 10);
        const json report = RunReport::Collect(game.session->StateHash());
        ASSERT_EQ(report["purchases"].size(), 1u);
        EXPECT_EQ(report["purchases"][0]["facility"], 1000);
        EXPECT_EQ(report["purchases"][0]["lv"], 1);
        EXPECT_EQ(report["facilities"], json({{"1000", 1}}));
    }
    // Written at once with the purchase: the level, the money less its price, the experience.
    OnDisk d = ReadSave(save.Path());
    EXPECT_EQ(d.user["Money"], 30 - 10);
    EXPECT_EQ(d.stage["OpenFacilityDictionary"], json({{"1000", 1}}));
    EXPECT_EQ(d.stage["Experience"], 5);
    EXPECT_EQ(d.stage["PlayerLv"], 0);
    const std::string journal = startup_test::ReadFile(save.File("analytics.jsonl"));
    EXPECT_NE(journal.find("FacilityProgress:1000_1"), std::string::npos) << journal;

    Launch again(save.Path());
    EXPECT_EQ(again.facility(1000)->FacilityLv(), 1);
    EXPECT_TRUE(again.facility(1000)->UpgradeEffects()[0].OpenObject->ActiveSelf());
    EXPECT_FALSE(again.zone(1000, 1)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(again.zone(1000, 2)->GetGameObject().ActiveSelf()) << "needs the first shower room";
    EXPECT_TRUE(again.zone(1001, 1)->GetGameObject().ActiveSelf());
    EXPECT_EQ(again.zone(1001, 1)->m_text->GetText(), "$20");
    EXPECT_EQ(again.data().Money(), 20);
    EXPECT_EQ(again.stage()->CurrentCustomerMaxCount(), 3);
    AnalyticsJournal::Clear();
}

namespace {

/// The child: a new game that walks to the counter's zone and pays, with a save after every frame
/// (any save may be the last before a crash); it says when the first payment has left the money and
/// runs until it is killed.
[[noreturn]] void PayUntilKilled(const std::string& saveDir, int out) {
    engine::Log::SetConsole(false);
    Launch game(saveDir);
    Pay* counter = game.zone(1000, 1);
    if (!game.WalkInto(counter)) _exit(3);
    // One byte down the pipe for every payment step saved, so that the test can kill it at a chosen
    // step however fast or slow this machine runs frames and writes.
    int told = counter->RemainMoney();
    for (;;) {
        game.Frame();
        game.data().SaveAll();
        if (counter->RemainMoney() != told) {
            told = counter->RemainMoney();
            const char c = 'p';
            if (write(out, &c, 1) != 1) _exit(1);
        }
    }
}

} // namespace

TEST(StageSession, AKillDuringAPaymentNeitherMakesNorLosesMoneyAndTheRestartAsksForWhatIsLeft) {
    startup_test::LogCapture log;
    engine::Random::Seed(99);
    int caughtMidPayment = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        startup_test::TempDir save;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PayUntilKilled(save.Path(), fds[1]);
        }
        close(fds[1]);
        // Killed after a few of its payment steps, at a random moment of the step that follows.
        char c = 0;
        for (int steps = engine::Random::Range(1, 6); steps > 0; --steps)
            ASSERT_EQ(read(fds[0], &c, 1), 1) << "the child never paid";
        usleep(static_cast<useconds_t>(engine::Random::Range(0, 3000)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        OnDisk d = ReadSave(save.Path());
        const int money = d.user["Money"], level = Saved(d.stage["OpenFacilityDictionary"], "1000");
        const int remain = Saved(d.stage["RemainMoneyDictionary"], "1000");
        const int paid = level == 1 ? 10 : remain > 0 ? 10 - remain : 0;
        EXPECT_EQ(money + paid, 30) << "money " << money << ", level " << level << ", owed " << remain;
        if (level == 1) {
            EXPECT_EQ(remain, 0);
        }

        Launch again(save.Path());
        EXPECT_EQ(again.data().Money(), money);
        EXPECT_EQ(again.facility(1000)->FacilityLv(), level);
        if (level == 0) {
            Pay* zone = again.zone(1000, 1);
            const int owed = remain > 0 ? remain : 10;
            EXPECT_EQ(zone->RemainMoney(), owed);
            EXPECT_EQ(zone->m_text->GetText(), "$" + std::to_string(owed));
            EXPECT_EQ(zone->OncePay(), 1) << "the step comes from the full price";
            EXPECT_FLOAT_EQ(zone->FillAmount(), static_cast<float>(10 - owed) / 10.0f);
            caughtMidPayment += remain > 0;
            // Paying what is left buys it: the money ends where a payment without the crash ends.
            ASSERT_TRUE(again.WalkInto(zone));
            for (int i = 0; i < 120 && again.facility(1000)->FacilityLv() == 0; ++i)
                again.Frame();
            EXPECT_EQ(again.facility(1000)->FacilityLv(), 1);
            EXPECT_EQ(again.data().Money(), 20);
        }
    }
    EXPECT_GT(caughtMidPayment, 0) << "no kill landed between two payments";
    RecordProperty("KillsMidPayment", caughtMidPayment);
}

TEST(StageSession, AnOpenWingIsWalkableAndItsTagReachesThePlayer) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    {
        Launch first(save.Path());
        // A house with the counter, the lockers, the first shower room and the hot pool open.
        for (int no : {1000, 1001, 2001, 2011})
            first.data().SetFacilityLv(no, 1);
    }
    Launch game(save.Path());
    engine::NavMesh& mesh = game.session->GetScene().FindObjectOfType<engine::NavSystem>()->Mesh();
    const int hot = mesh.RegionTag(mesh.FindRegion("SpaHotExtension"));
    const int ice = mesh.RegionTag(mesh.FindRegion("SpaIceExtension"));
    EXPECT_EQ(game.stage()->Tag(), 1 << hot);
    EXPECT_TRUE(mesh.IsRegionApplied(mesh.FindRegion("SpaHotExtension")));
    EXPECT_FALSE(mesh.IsRegionApplied(mesh.FindRegion("SpaIceExtension")));
    auto* mover = game.stage()->PlayerController()->GetGameObject().GetComponent<engine::CharacterMover>();
    EXPECT_TRUE(mover->TraversableTags() & (1u << hot));
    EXPECT_FALSE(mover->TraversableTags() & (1u << ice));
    // The hot pool's room can be walked into from the front hall; the ice pool's cannot.
    const engine::NavMask mask = mover->TraversableTags();
    EXPECT_EQ(mesh.FindPath({-7.5f, 0, 8}, {-12, 0, 11}, mask), engine::NavPathStatus::Complete);
    EXPECT_NE(mesh.FindPath({7.5f, 0, 8}, {12, 0, 11}, mask), engine::NavPathStatus::Complete);
    // The ice pool's zone waits for the lockers' second level, the hot pool's next level for the ice
    // pool; the second shower room needs only the hot pool.
    EXPECT_FALSE(game.zone(2012, 1)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(game.zone(2011, 2)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(game.zone(2002, 1)->GetGameObject().ActiveSelf());
}

TEST(StageSession, EveryPaymentZoneStandsOnFloorThatIsOpenWhenItOpens) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    Launch game(save.Path());
    engine::NavMesh& mesh = game.session->GetScene().FindObjectOfType<engine::NavSystem>()->Mesh();
    DataManager* tables = DataManager::instance();
    // The regions that are open whenever `no` stands at `lv`: its own levels up to `lv` and, through
    // their unlock rows, whatever those needed.
    std::function<void(int, int, std::set<std::string>&)> openAt = [&](int no, int lv,
                                                                       std::set<std::string>& out) {
        Facility* f = game.facility(no);
        ASSERT_NE(f, nullptr) << no;
        for (int l = 1; l <= lv; ++l) {
            for (const FacilityUpgradeEffect& e : f->UpgradeEffects())
                if (e.Lv == l)
                    for (engine::GraphUpdateScene* g : e.Guos)
                        out.insert(g->regionName);
            const FacilityUnlockInfo* row = tables->GetFacilityUnlockInfo(no, l);
            ASSERT_NE(row, nullptr);
            if (row->UnlockConditionFacilityNo01 > 0 && row->UnlockConditionFacilityNo01 != no)
                openAt(row->UnlockConditionFacilityNo01, row->UnlockConditionFacilityLv01, out);
            if (row->UnlockConditionFacilityNo02 > 0 && row->UnlockConditionFacilityNo02 != no)
                openAt(row->UnlockConditionFacilityNo02, row->UnlockConditionFacilityLv02, out);
        }
    };
    int zones = 0;
    for (Facility* f : game.stage()->m_facilities)
        for (const FacilityUpgradeEffect& e : f->UpgradeEffects()) {
            SCOPED_TRACE(std::to_string(f->FacilityNo()) + " level " + std::to_string(e.Lv));
            ASSERT_NE(e.Pay, nullptr);
            const FacilityUnlockInfo* row = tables->GetFacilityUnlockInfo(f->FacilityNo(), e.Lv);
            ASSERT_NE(row, nullptr) << "every level has an unlock row";
            std::set<std::string> open;
            if (e.Lv > 1) openAt(f->FacilityNo(), e.Lv - 1, open);
            if (row->UnlockConditionFacilityNo01 > 0)
                openAt(row->UnlockConditionFacilityNo01, row->UnlockConditionFacilityLv01, open);
            if (row->UnlockConditionFacilityNo02 > 0)
                openAt(row->UnlockConditionFacilityNo02, row->UnlockConditionFacilityLv02, open);
            const engine::Vector3 at = e.Pay->GetTransform().Position();
            const int region = mesh.RegionAt(at);
            EXPECT_TRUE(region < 0 || open.count(mesh.RegionName(region)))
                << "stands in the closed region " << mesh.RegionName(region);
            EXPECT_TRUE(mesh.TagAt(at) >= 0 || region >= 0) << "off the floor";
            ++zones;
        }
    EXPECT_EQ(zones, static_cast<int>(tables->FacilityTable().Data.size()))
        << "one zone per level of the tables";
}
