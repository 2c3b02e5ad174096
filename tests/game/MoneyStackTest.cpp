/*
 * Checks how money bundles pile up and how the player collects them. A bundle comes from the
 * object pool, the pile gives it a slot in the column holding the fewest, and the column keeps it
 * until the player stands in its trigger box. The column then hands its bundles to their own
 * flight, which bursts, waits, flies to the player, pays and returns the object to the pool.
 * Moving the player only sets a position, so a frame has to run before a column notices it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayerTestScene.h"
#include "game/money/FlyObject.h"
#include "game/money/MoneyStack.h"
#include "game/money/MoneyStack_Part.h"
#include "game/money/SpreadFlyObject.h"

using engine::Vector3;

namespace {

/// A pile of three columns 2 m apart along x at z = 10, each with a 1 m trigger box; the player
/// stands away from it at the origin.
struct PileScene : PlayerTestScene {
    MoneyStack* pile = nullptr;
    std::vector<MoneyStack_Part*> columns;

    PileScene() {
        engine::GameObject* root = scene.CreateObject("Pile");
        // At a height of 0.5 m the 1 m boxes reach from the floor to 1 m, which is why the tests
        // subtract 0.5 from a column's position to put the player on the floor.
        root->GetTransform().SetPosition({0, 0.5f, 10});
        pile = root->AddComponent<MoneyStack>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* c = scene.CreateObject("Column", &root->GetTransform());
            // Columns at x = 0, 2 and 4 with boxes 1 m wide leave gaps of 1 m, so someone standing
            // in the middle of one is not in the next.
            c->GetTransform().SetLocalPosition({2.0f * static_cast<float>(i), 0, 0});
            auto* box = c->AddComponent<engine::BoxCollider>();
            box->SetTrigger(true);
            box->SetSize({1, 1, 1});
            columns.push_back(c->AddComponent<MoneyStack_Part>());
        }
        // The pile has to know its columns before it is initialised, because that step gives them
        // their slots and fills the pool according to their number.
        pile->m_moneyStack_Parts = columns;
        pile->Initialize();
        Frame();
    }

    /// A bundle from the pool, placed in the slot the pile gives it.
    engine::GameObject* Add() {
        engine::GameObject* b = objects->GenerateObject(ObjectType::Money);
        // The pile only counts the bundle and names its slot; hanging the object on that slot is
        // left to the caller, as the next two lines do.
        engine::Transform* slot = pile->AddObject(*b);
        b->GetTransform().SetParent(slot, false);
        b->GetTransform().SetLocalPosition({});
        return b;
    }
    // Puts the bundles into the columns directly, past the pile's own choice, so that a test can
    // set up exact counts. They are counted but not hung on their slots.
    void Fill(const std::vector<int>& counts) {
        for (std::size_t c = 0; c < counts.size(); ++c)
            for (int i = 0; i < counts[c]; ++i) {
                engine::GameObject* b = objects->GenerateObject(ObjectType::Money);
                columns[c]->AddObject(*b);
            }
    }
    void PlayerTo(Vector3 at) { Body().SetPosition(at); }
    Vector3 ColumnAt(int i) const { return columns[i]->GetTransform().Position(); }
};

/// Runs frames until every bundle went back to the pool (at most 2 s); the game time each arrived.
std::vector<double> ArrivalTimes(PileScene& t, const std::vector<engine::GameObject*>& bundles) {
    // -1 stands for "not arrived". A bundle that never comes back keeps it, and its flight time
    // then fails the lower bound in the tests that check it.
    std::vector<double> at(bundles.size(), -1);
    for (int f = 0; f < 120; ++f) {
        t.Frame();
        // A bundle turns inactive when it is back in the pool. Only the first such frame is noted,
        // so a time can be up to one frame late.
        for (std::size_t i = 0; i < bundles.size(); ++i)
            if (at[i] < 0 && !bundles[i]->ActiveSelf()) at[i] = engine::Time::GameTime();
    }
    return at;
}

} // namespace

TEST(MoneyStack, ABundleGoesToTheColumnHoldingFewestTiesToTheEarlier) {
    struct Case {
        std::vector<int> counts;
        int expected;
    };
    // The cases cover a single smallest column in the middle and at the end, a tie of all three,
    // and a tie of the last two: {3, 2, 2} must give 1, not 2.
    const Case cases[] = {{{2, 0, 1}, 1}, {{1, 1, 1}, 0}, {{3, 2, 2}, 1}, {{0, 0, 0}, 0}, {{2, 2, 1}, 2}};
    for (const Case& c : cases) {
        PileScene t;
        t.Fill(c.counts);
        engine::GameObject* b = t.objects->GenerateObject(ObjectType::Money);
        engine::Transform* slot = t.pile->AddObject(*b);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->Parent(), &t.columns[c.expected]->GetTransform())
            << c.counts[0] << "," << c.counts[1] << "," << c.counts[2];
        EXPECT_EQ(t.columns[c.expected]->StackCount(), static_cast<std::size_t>(c.counts[c.expected] + 1));
    }
}

TEST(MoneyStack, SlotsStackUpAndAFullColumnPilesOnItsTop) {
    PileScene t;
    MoneyStack_Part* column = t.columns[0];
    ASSERT_EQ(column->StackMaxCount(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(column->Slots()[i]->GetGameObject().Name(), "T");
        // Slots are 0.17 m apart starting at 0, so the tenth, with index 9, lies at 1.53 m.
        EXPECT_NEAR(column->Slots()[i]->LocalPosition().y, 0.17f * static_cast<float>(i), 1e-6f);
    }
    engine::Transform* tenth = nullptr;
    engine::Transform* eleventh = nullptr;
    // One bundle more than there are slots: the eleventh shares the slot of the tenth instead of
    // being refused or placed higher, while the count goes on to 11.
    for (int i = 0; i < 11; ++i) {
        engine::GameObject* b = t.objects->GenerateObject(ObjectType::Money);
        engine::Transform* slot = column->AddObject(*b);
        if (i == 9) tenth = slot;
        if (i == 10) eleventh = slot;
    }
    EXPECT_EQ(eleventh, tenth);
    EXPECT_NEAR(eleventh->LocalPosition().y, 1.53f, 1e-5f);
    EXPECT_EQ(column->StackCount(), 11u);
    // Initialised again, the column keeps its slots.
    column->Initialize(0.17f);
    EXPECT_EQ(column->StackMaxCount(), 10u);
}

TEST(MoneyStack, WalkingThroughAColumnCollectsEveryBundleAsTheyArrive) {
    // Two different values show that the payment follows the setting: seven bundles turn 100 into
    // 135 with 5 each, and into 149 with 7.
    for (int perBundle : {5, 7}) {
        SCOPED_TRACE(perBundle);
        PileScene t;
        t.vars->MoneyPerBundle = perBundle;
        t.data->SetMoney(100);
        std::vector<engine::GameObject*> bundles;
        for (int i = 0; i < 7; ++i) {
            engine::GameObject* b = t.objects->GenerateObject(ObjectType::Money);
            t.columns[1]->AddObject(*b);
            bundles.push_back(b);
        }
        t.Frame();
        EXPECT_EQ(t.columns[1]->StackCount(), 7u) << "nobody there yet";
        t.PlayerTo(t.ColumnAt(1) - Vector3{0, 0.5f, 0});
        t.Frame(); // the step finds the player in the column; the column hands over in the same frame
        const double takeOff = engine::Time::GameTime();
        EXPECT_TRUE(t.columns[1]->IsEnter());
        EXPECT_TRUE(t.pile->IsEnterPlayer());
        EXPECT_EQ(t.columns[1]->StackCount(), 0u);
        for (engine::GameObject* b : bundles)
            EXPECT_EQ(b->GetComponent<SpreadFlyObject>()->FlyState(), SpreadFlyObject::State::Spread);
        // The player is already out of the column while the bundles are in the air; they must
        // still reach it and pay in full.
        t.PlayerTo({0, 0, 0}); // walks on without stopping
        std::vector<double> at = ArrivalTimes(t, bundles);
        for (std::size_t i = 0; i < bundles.size(); ++i) {
            double flight = at[i] - takeOff;
            float wait = bundles[i]->GetComponent<SpreadFlyObject>()->WaitTime();
            // The burst takes 0.35 s and the flight to the player 0.4 s, with a random wait of 0
            // to 0.5 s between them. That makes 0.75 to 1.25 s, seen up to one frame late.
            EXPECT_GE(flight, 0.75 - 1e-6);
            EXPECT_LE(flight, 1.25 + 1.0 / 60);
            EXPECT_NEAR(flight, 0.75 + wait, 1.0 / 60 + 1e-6);
        }
        EXPECT_EQ(t.data->Money(), 100 + 7 * perBundle);
        EXPECT_FALSE(t.pile->IsEnterPlayer());
    }
}

TEST(MoneyStack, APileMakesTheBundlesItCanHoldWhenItIsSetUp) {
    PileScene t; // three columns of 10 slots: 20 bundle objects each, and as many again in flight
    const auto idle = t.objects->Pool(ObjectType::Money);
    // Twice its 10 slots is what a column keeps as objects, 20. Three columns make 60, and the
    // same again for bundles in flight makes 120.
    ASSERT_EQ(idle.size(), 3u * 2 * 20);
    std::vector<engine::GameObject*> made;
    for (std::size_t i = 0; i < idle.size(); ++i)
        made.push_back(idle[i]);
    // The pool hands its objects out in order, so even the 120th request has to return one that
    // was made during the set-up.
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(t.objects->GenerateObject(ObjectType::Money), made[i]) << "taken, none instantiated";
}

TEST(MoneyStack, PastTwiceItsSlotsAColumnFoldsTheMoneyIntoItsLastBundleAndCollectingPaysItAll) {
    PileScene t;
    t.vars->MoneyPerBundle = 5;
    t.data->SetMoney(100);
    // The other two columns start at their limit of 20 objects, so every bundle added below goes
    // to the first.
    t.Fill({0, 20, 20});
    std::vector<engine::GameObject*> bundles;
    for (int i = 0; i < 19; ++i)
        bundles.push_back(t.Add()); // onto the first column, the one holding fewest
    // Folding is refused while any column can take another object. With 19 in the first column the
    // caller has to add a real bundle, and the next line does.
    EXPECT_FALSE(t.pile->FoldBundle()) << "the first column has room for one more object";
    bundles.push_back(t.Add());
    ASSERT_EQ(t.columns[0]->StackCount(), 20u);
    // Every column keeps twice its slots: the next bundles go into the first column, without objects.
    const std::size_t idle = t.objects->Pool(ObjectType::Money).size();
    // All four folds land in the first column, although after one of them it already stands for 21
    // bundles against 20 in the others.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(t.pile->FoldBundle());
    EXPECT_EQ(t.objects->Pool(ObjectType::Money).size(), idle) << "no bundle taken";
    // The two counts part here: 20 objects lie in the column, but they stand for 24 bundles of
    // money.
    EXPECT_EQ(t.columns[0]->StackCount(), 20u);
    EXPECT_EQ(t.columns[0]->BundleCount(), 24u);
    EXPECT_EQ(t.columns[1]->BundleCount(), 20u);
    // Slots 1 to 9 hold one bundle each, and bundles 10 to 20 all hang on the last slot, which
    // makes 11.
    EXPECT_EQ(t.columns[0]->Slots().back()->ChildCount(), 11u) << "the top slot: the 10th and those past";

    t.PlayerTo(t.ColumnAt(0) - Vector3{0, 0.5f, 0});
    t.Frame();
    EXPECT_EQ(t.columns[0]->BundleCount(), 0u);
    std::size_t carried = 0;
    for (engine::GameObject* b : bundles) {
        carried += b->GetComponent<SpreadFlyObject>()->Bundles();
        EXPECT_EQ(b->GetTransform().Parent(), nullptr) << "off its slot while it flies";
    }
    EXPECT_EQ(carried, 24u);
    // Its own bundle and the four folded into it make 5; the other 19 carry one each, 24 in all.
    EXPECT_EQ(bundles.back()->GetComponent<SpreadFlyObject>()->Bundles(), 5u)
        << "the last carries the folded";
    for (engine::Transform* slot : t.columns[0]->Slots())
        EXPECT_EQ(slot->ChildCount(), 0u);
    t.PlayerTo({0, 0, 0});
    ArrivalTimes(t, bundles);
    EXPECT_EQ(t.data->Money(), 100 + 24 * 5);

    // The collection has emptied the first column, so a new bundle must get an object again.
    EXPECT_FALSE(t.pile->FoldBundle()) << "the emptied column takes objects again";
}

TEST(MoneyStack, ABundleAddedWhileThePlayerStandsThereLeavesNextFrame) {
    PileScene t;
    t.PlayerTo(t.ColumnAt(0) - Vector3{0, 0.5f, 0});
    t.Frame();
    // The player entered while the column was empty, so entering has nothing left to trigger. The
    // column must look for bundles in every frame in which the player is inside.
    ASSERT_TRUE(t.columns[0]->IsEnter());
    t.columns[0]->AddObject(*t.objects->GenerateObject(ObjectType::Money));
    EXPECT_EQ(t.columns[0]->StackCount(), 1u);
    t.Frame();
    EXPECT_EQ(t.columns[0]->StackCount(), 0u);
}

TEST(MoneyStack, OnlyThePlayersOwnColliderCounts) {
    PileScene t;
    engine::GameObject* customer = t.scene.CreateObject("Customer");
    auto* capsule = customer->AddComponent<engine::CapsuleCollider>();
    // The customer's capsule is a trigger as well and its object has a human controller, so
    // neither of the two is enough to be taken for the player.
    capsule->SetTrigger(true);
    capsule->SetCenter({0, 0.9f, 0});
    customer->AddComponent<HumanContoller>();
    customer->GetTransform().SetPosition({50, 0, 50});
    t.Fill({2, 0, 0});

    // A customer walking in alone collects nothing.
    customer->GetTransform().SetPosition(t.ColumnAt(0) - Vector3{0, 0.5f, 0});
    t.Frames(2);
    EXPECT_FALSE(t.columns[0]->IsEnter());
    EXPECT_EQ(t.columns[0]->StackCount(), 2u);

    // The player comes in too; the customer leaving does not clear the player.
    t.PlayerTo(t.ColumnAt(0) - Vector3{0, 0.5f, 0});
    t.Frame();
    EXPECT_TRUE(t.columns[0]->IsEnter());
    // The column is left by one collider while another stays. If any leaving collider cleared the
    // flag, the player would stop collecting without having moved.
    customer->GetTransform().SetPosition({50, 0, 50});
    t.Frame();
    EXPECT_TRUE(t.columns[0]->IsEnter());
    // Another customer passing through while the player stays: a new bundle still goes to the player.
    customer->GetTransform().SetPosition(t.ColumnAt(0));
    t.Frame();
    customer->GetTransform().SetPosition({50, 0, 50});
    t.Frame();
    // The flag alone would not prove that the column still knows whom to pay, so a new bundle has
    // to be collected after the customer has come and gone.
    t.columns[0]->AddObject(*t.objects->GenerateObject(ObjectType::Money));
    t.Frame();
    EXPECT_EQ(t.columns[0]->StackCount(), 0u);
    // The player leaving clears it.
    t.PlayerTo({0, 0, 0});
    t.Frame();
    EXPECT_FALSE(t.columns[0]->IsEnter());
}

TEST(SpreadFlyObject, BurstsAroundTheSpreadHeightThenFliesToTheTarget) {
    PileScene t;
    engine::Transform* chest = t.player->MoneyTarget();
    t.Body().SetPosition({4, 0, 0});
    // The burst point and the wait are random, so the bounds are tested on 40 draws.
    for (int i = 0; i < 40; ++i) {
        engine::GameObject* b = t.objects->GenerateObject(ObjectType::Money);
        b->GetTransform().SetPosition({1, 0.5f, 2});
        auto* s = b->GetComponent<SpreadFlyObject>();
        // The height of 3 is measured from the world's floor, not from the bundle at 0.5. The
        // burst centre is therefore (1, 3, 2), and a radius of 0.7 gives heights from 2.3 to 3.7.
        s->SetSpread(chest, 3, 0.7f);
        Vector3 p = s->SpreadPosition();
        EXPECT_GE(p.y, 2.3f);
        EXPECT_LE(p.y, 3.7f);
        EXPECT_LE(Vector3::Distance(p, {1, 3, 2}), 0.7f + 1e-5f);
        EXPECT_GE(s->WaitTime(), 0);
        EXPECT_LE(s->WaitTime(), 0.5f);
        t.objects->ReturnObject(ObjectType::Money, b);
    }

    // With no wait: at the burst point after 0.35 s, shrunk to 0.7; on the chest at 0.75 s.
    t.data->SetMoney(0);
    engine::GameObject* b = t.objects->GenerateObject(ObjectType::Money);
    b->GetTransform().SetPosition({1, 0.5f, 2});
    auto* s = b->GetComponent<SpreadFlyObject>();
    s->SetSpread(chest, 3, 0.7f);
    // This has to follow SetSpread, which draws a wait of its own and would overwrite the zero.
    s->SetWaitTime(0);
    const double start = engine::Time::GameTime();
    // 21 frames of 1/60 s are exactly 0.35 s, the end of the burst. With no wait, one more frame
    // must start the flight to the target, where the scale drops from 0.7 to 0.5.
    t.Frames(21); // 0.35 s
    EXPECT_EQ(s->FlyState(), SpreadFlyObject::State::Wait);
    EXPECT_LT(Vector3::Distance(b->GetTransform().Position(), s->SpreadPosition()), 1e-4f);
    EXPECT_NEAR(b->GetTransform().LocalScale().x, 0.7f, 1e-4f);
    t.Frame();
    EXPECT_EQ(s->FlyState(), SpreadFlyObject::State::Get);
    EXPECT_NEAR(b->GetTransform().LocalScale().x, 0.5f, 1e-6f);
    // The limit of 2 s ends the loop if the bundle never arrives; the time check below then fails
    // instead of the test hanging.
    while (b->ActiveSelf() && engine::Time::GameTime() - start < 2)
        t.Frame();
    EXPECT_NEAR(engine::Time::GameTime() - start, 0.75, 1.0 / 60 + 1e-6);
    EXPECT_EQ(t.data->Money(), 5);
    EXPECT_FALSE(s->Enabled());
    EXPECT_EQ(b->GetTransform().Parent(), &t.objects->GetTransform()) << "back in the pool";
}

TEST(MoneyStack, ABundleStillFlyingOntoTheColumnIsCollectedFromWhereItIs) {
    PileScene t;
    t.data->SetMoney(0);
    engine::GameObject* b = t.objects->GenerateObject(ObjectType::Money);
    auto* arc = b->AddComponent<FlyObject>();
    int settled = 0;
    // The column counts the bundle as soon as the slot is given, while the object is still far
    // away. That is what lets the player collect it in mid-air.
    engine::Transform* slot = t.pile->AddObject(*b);
    arc->SetFly({0, 1.2f, 6}, slot, 0.5f, 0.7f, [&](engine::GameObject&) { ++settled; });
    // Ten frames are about 0.17 s, too short for the bundle to have landed.
    t.Frames(10); // on its way
    t.PlayerTo(t.ColumnAt(0) - Vector3{0, 0.5f, 0});
    t.Frame();
    EXPECT_FALSE(arc->Enabled()) << "the collection takes the bundle over";
    // 90 frames are 1.5 s, longer than the slowest collection of 1.25 s, and long enough for a
    // landing to show if the first flight were still running.
    t.Frames(90);
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(settled, 0) << "it never lands on the slot";
    EXPECT_EQ(t.data->Money(), 5);
}
