// The whole game on the shipped content: money lying on the counter's pile at a quit is back on it
// at the next launch, bundles on their way to the player count on the pile until they arrive, a full
// pile with folded bundles comes back exactly, and every save holds each bundle once.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "SessionTestRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/save/SaveStore.h"
#include "game/core/RunReport.h"
#include "game/core/VariableManager.h"
#include "game/money/MoneyLedger.h"
#include "game/money/MoneyStack.h"
#include "game/money/MoneyStack_Part.h"
#include "game/presentation/ObjectManager.h"
#include "game/stage/Facility_Counter.h"

using nlohmann::json;

namespace {

constexpr int kCounter = 1000;
constexpr int kPerBundle = 5; // the shipped MoneyPerBundle

/// One launch on a save folder that outlives it, with the counter open and its pile at hand.
struct Game : session_test::Launch {
    explicit Game(const std::string& saveDir) : session_test::Launch(saveDir) {}

    MoneyStack& Pile() const {
        auto* counter = dynamic_cast<Facility_Counter*>(stage()->GetFacility(kCounter));
        return *counter->m_moneyStack;
    }
    const std::vector<MoneyStack_Part*>& Columns() const { return Pile().m_moneyStack_Parts; }
    /// Per column: the bundle objects on it and the bundles it holds, folded ones included.
    std::vector<std::pair<std::size_t, std::size_t>> Layout() const {
        std::vector<std::pair<std::size_t, std::size_t>> out;
        for (const MoneyStack_Part* c : Columns())
            out.emplace_back(c->StackCount(), c->BundleCount());
        return out;
    }
    /// Bundles on the columns, folded ones included.
    std::size_t OnColumns() const {
        std::size_t n = 0;
        for (const MoneyStack_Part* c : Columns())
            n += c->BundleCount();
        return n;
    }
    /// `bundles` bundles put on the pile as paying customers put them (folded once it is full), paid
    /// in the ledger as they would have paid.
    void Pay(int bundles) {
        ObjectManager* objects = ObjectManager::instance();
        for (int i = 0; i < bundles; ++i) {
            if (Pile().FoldBundle()) continue;
            engine::GameObject* b = objects->GenerateObject(ObjectType::Money);
            ASSERT_NE(b, nullptr);
            engine::Transform* slot = Pile().AddObject(*b);
            ASSERT_NE(slot, nullptr);
            b->GetTransform().SetParent(slot, false);
            b->GetTransform().SetLocalPosition({});
        }
        ASSERT_EQ(VariableManager::instance()->MoneyPerBundle, kPerBundle);
        MoneyLedger::Paid(static_cast<std::int64_t>(bundles) * kPerBundle);
    }
    /// The player walks through every column of the pile; then the bundles have two seconds to arrive.
    /// `each` runs after every frame.
    void Collect(const std::function<void()>& each = {}) {
        watch = each;
        for (const MoneyStack_Part* c : Columns())
            EXPECT_TRUE(WalkTo(c->GetTransform().Position()));
        Seconds(2);
        watch = {};
    }
    std::string Broken() const { return session->InvariantFailed() ? checker()->Failure() : ""; }
};

struct OnDisk {
    int money = 0, pile = 0;
};

/// The money and the counter's pile as the save on disk holds them now.
OnDisk ReadSave(const std::string& dir) {
    engine::SaveStore store;
    EXPECT_TRUE(store.Open(dir + "/" + UserDataManager::kSaveFile, engine::SaveStore::Access::ReadOnly));
    json user, stage;
    int version = 0;
    EXPECT_EQ(store.Load(UserDataManager::USER_DATA, user, version), engine::SaveStore::LoadStatus::Ok);
    EXPECT_EQ(store.Load(UserDataManager::STAGE_DATA, stage, version), engine::SaveStore::LoadStatus::Ok);
    OnDisk d;
    d.money = user.value("Money", -1);
    const json piles = stage.value("StackMoneyDictionary", json::object());
    d.pile = piles.value(std::to_string(kCounter), 0);
    return d;
}

} // namespace

TEST(PileRestart, MoneyLeftOnAPileIsBackOnItAfterAQuitAndCollectingItPaysIt) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    session_test::Launch::Buy(save.Path(), {{kCounter, 1}});
    int money = 0;
    {
        Game game(save.Path());
        game.Pay(7);
        ASSERT_EQ(game.OnColumns(), 7u);
        game.Frame();
        money = game.data().Money();
        EXPECT_EQ(game.Broken(), "");
    }
    EXPECT_EQ(ReadSave(save.Path()).pile, 7 * kPerBundle);
    EXPECT_EQ(ReadSave(save.Path()).money, money);

    Game again(save.Path());
    EXPECT_EQ(again.Layout(), (std::vector<std::pair<std::size_t, std::size_t>>{{3, 3}, {2, 2}, {2, 2}}))
        << "the fewest first, ties to the earlier column";
    EXPECT_EQ(again.data().Money(), money);
    again.Collect();
    EXPECT_EQ(again.OnColumns(), 0u);
    EXPECT_EQ(again.data().Money(), money + 7 * kPerBundle);
    const json ledger = RunReport::Collect(again.session->StateHash())["money_ledger"];
    EXPECT_EQ(ledger.value("on_piles_at_start", -1), 7 * kPerBundle) << ledger.dump();
    EXPECT_EQ(ledger.value("collected", -1), 7 * kPerBundle) << ledger.dump();
    EXPECT_EQ(ledger.value("on_piles", -1), 0) << ledger.dump();
    EXPECT_EQ(again.Broken(), "");
}

TEST(PileRestart, BundlesOnTheirWayToThePlayerCountOnThePileAndEverySaveHoldsEachBundleOnce) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    session_test::Launch::Buy(save.Path(), {{kCounter, 1}});
    const int perBundle = kPerBundle, bundles = 6;
    int total = 0, flying = 0, saves = 0, badSaves = 0;
    std::string firstBad;
    // After every frame the game saves, as the last save before a kill might come at any frame: the
    // money and the pile on disk always add up to the same.
    auto everySave = [&](Game& game) {
        return [&game, &save, &total, &saves, &badSaves, &firstBad] {
            game.data().SaveAll();
            const OnDisk d = ReadSave(save.Path());
            ++saves;
            if (d.money + d.pile != total && badSaves++ == 0)
                firstBad = "save " + std::to_string(saves) + ": money " + std::to_string(d.money) +
                           ", pile " + std::to_string(d.pile);
        };
    };
    {
        Game game(save.Path());
        game.Pay(bundles);
        total = game.data().Money() + bundles * perBundle;
        game.watch = everySave(game);
        // Into the first column: its bundles take off and fly for at least 0.75 s.
        ASSERT_TRUE(game.WalkTo(game.Columns()[0]->GetTransform().Position()));
        game.Seconds(0.2f);
        flying = total - game.data().Money() - static_cast<int>(game.OnColumns()) * perBundle;
        EXPECT_GE(flying, 2 * perBundle) << "the first column's two bundles are on their way";
        EXPECT_EQ(game.Broken(), "");
        game.watch = {};
    } // quit with them in the air
    const OnDisk atQuit = ReadSave(save.Path());
    EXPECT_EQ(atQuit.money + atQuit.pile, total);

    Game again(save.Path());
    EXPECT_EQ(static_cast<int>(again.OnColumns()) * perBundle, atQuit.pile) << "those in flight included";
    EXPECT_EQ(again.data().Money(), atQuit.money);
    again.Collect(everySave(again));
    EXPECT_EQ(again.data().Money(), total);
    EXPECT_EQ(ReadSave(save.Path()).pile, 0);
    EXPECT_EQ(badSaves, 0) << "of " << saves << " saves; the first: " << firstBad << ", not " << total;
    EXPECT_EQ(again.Broken(), "");
}

TEST(PileRestart, AFullPileWithFoldedBundlesComesBackExactly) {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    session_test::Launch::Buy(save.Path(), {{kCounter, 1}});
    std::vector<std::pair<std::size_t, std::size_t>> layout;
    int money = 0;
    const int bundles = 3 * 20 + 17; // every column keeps 20 objects; the rest fold
    {
        Game game(save.Path());
        game.Pay(bundles);
        layout = game.Layout();
        ASSERT_EQ(layout, (std::vector<std::pair<std::size_t, std::size_t>>{{20, 37}, {20, 20}, {20, 20}}));
        money = game.data().Money();
    }
    Game again(save.Path());
    EXPECT_EQ(again.Layout(), layout);
    again.Collect();
    EXPECT_EQ(again.data().Money(), money + bundles * kPerBundle);
    EXPECT_EQ(again.Broken(), "");
}
