// The payment zone: its rhythm, rounding, label and bar, who may pay, and what is kept across a restart.

#include <gtest/gtest.h>

#include "StageTestScene.h"

namespace {

/// The amounts taken, frame by frame, while the player stands in the counter's level-1 zone.
struct Payments {
    std::vector<int> amounts;
    int levelUpAt = -1; // index of the payment in whose frame the level went up
};

// Runs up to `frames` frames and reads each payment from the drop in the money across one frame,
// so a frame without a payment leaves no entry. The level is looked at after the amount is stored,
// which makes size - 1 the index of the latest payment. The index stays -1 if the level never
// reaches 1.
Payments PayFor(StageTestScene& t, Facility* f, Pay* zone, int frames) {
    Payments p;
    for (int i = 0; i < frames; ++i) {
        const int before = t.data->Money();
        t.Frame();
        if (t.data->Money() != before) p.amounts.push_back(before - t.data->Money());
        if (p.levelUpAt < 0 && f->FacilityLv() == 1) p.levelUpAt = static_cast<int>(p.amounts.size()) - 1;
        if (!zone->GetGameObject().ActiveSelf()) break;
    }
    return p;
}

} // namespace

TEST(PayZone, AmountPerPaymentIsSixPercentOfThePriceRoundedHalfToEven) {
    // Six percent of 25 is 1.5 and goes to 2, while six percent of 75 is 4.5 and goes to 4: a half
    // goes to the even neighbour. A price of 1 gives 0.06, which would round to 0, yet 1 is paid.
    struct Case {
        int price, oncePay;
    } cases[] = {{100, 6}, {10, 1}, {25, 2}, {75, 4}, {35, 2}, {1, 1}, {1000, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        StageTestScene t;
        t.Tables({StageTestScene::Row(1000, 1, c.price)}, {StageTestScene::Gate(1000, 1)});
        Facility* f = t.AddFacility(1000, 1);
        t.Start(100000);
        EXPECT_EQ(t.ZoneOf(f, 1)->OncePay(), c.oncePay);
    }
    EXPECT_EQ(Pay::RoundHalfToEven(2.5f), 2);
    EXPECT_EQ(Pay::RoundHalfToEven(3.5f), 4);
    EXPECT_EQ(Pay::RoundHalfToEven(2.51f), 3);
}

TEST(PayZone, WithEnoughMoneyAPriceOf100IsPaidInSixesAndAFourAndLevelsUpInTheSameFrame) {
    StageTestScene t;
    t.Tables({StageTestScene::Row(1000, 1, 100)}, {StageTestScene::Gate(1000, 1)});
    Facility* f = t.AddFacility(1000, 1);
    t.Start(1000);
    Pay* zone = t.ZoneOf(f, 1);
    ASSERT_TRUE(zone->GetGameObject().ActiveSelf());
    EXPECT_EQ(zone->m_text->GetText(), "$100");
    t.StandIn(zone);
    // Waits for the first payment, four frames at the longest, so a zone that takes no money fails
    // the next check instead of looping forever.
    for (int i = 0; i < 4 && t.data->Money() == 1000; ++i)
        t.Frame();
    ASSERT_EQ(t.data->Money(), 994);
    EXPECT_EQ(zone->m_text->GetText(), "$94");
    EXPECT_FLOAT_EQ(zone->FillAmount(), 0.06f);
    Payments p = PayFor(t, f, zone, 200);
    // The first 6 was taken above, which leaves 94: fifteen payments of 6 make 90, and the last
    // one, at index 15, takes only the 4 still owed.
    std::vector<int> expected(15, 6);
    expected.push_back(4);
    EXPECT_EQ(p.amounts, expected);
    EXPECT_EQ(p.levelUpAt, 15);
    EXPECT_EQ(t.data->Money(), 900);
    EXPECT_FALSE(zone->GetGameObject().ActiveSelf());
    EXPECT_EQ(t.data->GetFacilityLv(1000), 1);
    EXPECT_EQ(zone->Player(), nullptr);
}

TEST(PayZone, WhenTheMoneyRunsOutThePaymentShrinksAndStaysSmall) {
    StageTestScene t;
    t.Tables({StageTestScene::Row(1000, 1, 100)}, {StageTestScene::Gate(1000, 1)});
    Facility* f = t.AddFacility(1000, 1);
    t.Start(20);
    Pay* zone = t.ZoneOf(f, 1);
    t.StandIn(zone);
    Payments p = PayFor(t, f, zone, 60);
    // Three payments of 6 leave 2 of the 20, which go as a smaller payment; 100 - 20 = 80 is still
    // owed.
    EXPECT_EQ(p.amounts, (std::vector<int>{6, 6, 6, 2}));
    EXPECT_EQ(t.data->Money(), 0);
    EXPECT_EQ(zone->RemainMoney(), 80);
    // More money later: still at most 2 a payment.
    t.data->SetMoney(1000);
    p = PayFor(t, f, zone, 12);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(p.amounts.empty());
    for (int a : p.amounts)
        EXPECT_EQ(a, 2);
}

TEST(PayZone, OnlyAnIdlePlayerPaysAndOnlyThePlayerLeavingStopsIt) {
    StageTestScene t;
    t.Tables({StageTestScene::Row(1000, 1, 100)}, {StageTestScene::Gate(1000, 1)});
    Facility* f = t.AddFacility(1000, 1);
    t.Start(1000);
    Pay* zone = t.ZoneOf(f, 1);
    engine::Collider& playerCollider = *t.player->GetGameObject().GetComponent<engine::Collider>();

    // Walking through pays nothing.
    zone->OnTriggerEnter(playerCollider);
    // So small a tilt is inside the stick's dead zone: the player counts as moving without leaving
    // the spot, so the state is what holds the payment back.
    t.joystick->SetDirect(true, {0, 0.05f});
    t.Frames(20);
    EXPECT_EQ(t.player->HumanState(), ::HumanState::Move);
    EXPECT_EQ(t.data->Money(), 1000);

    // A passing customer entering and leaving changes nothing: the player still pays.
    t.joystick->SetDirect(false, {});
    t.Frame();
    // This object has no player on it, so its collider may neither replace nor clear the player
    // the zone remembers.
    engine::GameObject* customer = t.scene.CreateObject("Customer");
    engine::Collider& other = *customer->AddComponent<engine::CapsuleCollider>();
    zone->OnTriggerEnter(other);
    zone->OnTriggerExit(other);
    EXPECT_EQ(zone->Player(), t.player);
    t.Frames(8);
    EXPECT_LT(t.data->Money(), 1000);

    // The player leaving stops it.
    zone->OnTriggerExit(playerCollider);
    const int money = t.data->Money();
    t.Frames(20);
    EXPECT_EQ(t.data->Money(), money);
    EXPECT_EQ(zone->Player(), nullptr);
}

TEST(PayZone, AFreeLevelIsGrantedWithoutShowingTheZone) {
    StageTestScene t;
    // Level 1 costs nothing, and level 2 is gated on facility 1000 having level 1. The second zone
    // can therefore show only if the free level was really granted.
    t.Tables({StageTestScene::Row(1000, 1, 0), StageTestScene::Row(1000, 2, 50)},
             {StageTestScene::Gate(1000, 1), StageTestScene::Gate(1000, 2, 1000, 1)});
    Facility* f = t.AddFacility(1000, 2);
    t.Start(100);
    EXPECT_EQ(f->FacilityLv(), 1);
    EXPECT_FALSE(t.ZoneOf(f, 1)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(t.ZoneOf(f, 2)->GetGameObject().ActiveSelf());
    EXPECT_EQ(t.data->Money(), 100);
}

TEST(PayZone, MoneyPaidIntoAZoneIsKeptAcrossARestart) {
    startup_test::TempDir save;
    auto build = [&save](StageTestScene& t) {
        // Both scenes must use the same save folder, and the paths are set before Start so that
        // the second scene finds what the first one wrote.
        GamePaths::Set(t.oldContent, save.Path());
        t.Tables({StageTestScene::Row(1000, 1, 100)}, {StageTestScene::Gate(1000, 1)});
        return t.AddFacility(1000, 1);
    };
    {
        // This scene has a block of its own, so it is gone before the second one is built, as in a
        // real restart.
        StageTestScene t;
        Facility* f = build(t);
        t.Start(20);
        t.StandIn(t.ZoneOf(f, 1));
        t.Frames(60); // 6 + 6 + 6 + 2 paid, 80 left
        EXPECT_EQ(t.data->GetRemainMoney(1000), 80);
        t.data->SaveAll();
    }
    StageTestScene t;
    Facility* f = build(t);
    t.Start();
    Pay* zone = t.ZoneOf(f, 1);
    EXPECT_EQ(t.data->Money(), 0);
    EXPECT_EQ(zone->RemainMoney(), 80);
    EXPECT_EQ(zone->PayMoney(), 100);
    // Six percent of the 80 still owed would be 4.8, rounded to 5, and the last payment before the
    // restart was 2; neither is used.
    EXPECT_EQ(zone->OncePay(), 6); // from the full price
    EXPECT_EQ(zone->m_text->GetText(), "$80");
    EXPECT_FLOAT_EQ(zone->FillAmount(), 0.2f);
    EXPECT_FLOAT_EQ(t.ZoneOf(f, 1)->m_fillSprite->Size().y, 0.2f);
    // Buying it forgets what was owed.
    t.data->SetMoney(1000);
    t.StandIn(zone);
    t.Frames(80);
    EXPECT_EQ(f->FacilityLv(), 1);
    EXPECT_EQ(t.data->Money(), 920);
    EXPECT_EQ(t.data->GetRemainMoney(1000), 0);
}

TEST(PayZone, TheBarClosesMostOfTheGapEachFrame) {
    StageTestScene t;
    t.Tables({StageTestScene::Row(1000, 1, 100)}, {StageTestScene::Gate(1000, 1)});
    Facility* f = t.AddFacility(1000, 1);
    t.Start(1000);
    Pay* zone = t.ZoneOf(f, 1);
    t.StandIn(zone);
    while (t.data->Money() == 1000)
        t.Frame();
    // The bar moves in the payment's own frame, 64.8 % of the gap, and again in the next one.
    EXPECT_NEAR(zone->CurFillAmount(), 0.648f * 0.06f, 1e-6);
    // With the player gone no further payment moves the target, so the next frame shows the bar's
    // own movement alone.
    zone->OnTriggerExit(*t.player->GetGameObject().GetComponent<engine::Collider>());
    t.Frame();
    // After the first frame the bar stands at 0.03888 and 0.02112 of the gap is left. The second
    // frame closes 64.8 % of that, which brings the bar to about 0.05257 on its way to 0.06.
    EXPECT_NEAR(zone->CurFillAmount(), 0.352f * 0.648f * 0.06f + 0.648f * 0.06f, 1e-6);
    EXPECT_NEAR(zone->m_fillSprite->Size().y, zone->CurFillAmount(), 1e-6);
}
