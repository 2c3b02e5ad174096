// The shower room: heads by level, the line's head handing out free heads at random, the shower itself
// (water, the effect on the chest, clothes, the room's time), dirt per head and cleaning, upgrades,
// customers who vanish mid-shower, and the room's own bookkeeping rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "ShowerTestScene.h"

using T = ShowerTestScene;

namespace {

// Compares slot addresses across the whole locker-room line, so a customer counts wherever in that
// line it stands, and one with no current line does not count.
bool InLockerLine(T& t, CustomerController* c) {
    for (WaitingLine* slot : t.RoomLine())
        if (c->CurrentWaitLine() == slot) return true;
    return false;
}

bool Listed(const std::vector<Facility*>& list, const Facility* f) {
    return std::find(list.begin(), list.end(), f) != list.end();
}

} // namespace

// Two scenes are needed because a room can open in two ways: bought while the stage runs, or
// already at level 1 when it starts. Both must give the same two heads and the same listing for
// random visits.
TEST(ShowerRoom, EachLevelBringsItsHeadsWithTheLevelsTimeAndTheRoomTakesRandomVisits) {
    {
        T t;
        t.StartShowers(0);
        EXPECT_FALSE(t.showers->Serves());
        EXPECT_TRUE(t.showers->EnableUseList().empty());
        EXPECT_FALSE(Listed(t.stage->AvailableFacilityList(), t.showers)) << "not while locked";
        t.showers->Unlock(false);
        EXPECT_TRUE(t.showers->Serves());
        EXPECT_EQ(t.showers->EnableUseList(), (std::vector<Shower*>{t.heads[0], t.heads[1]}));
        EXPECT_TRUE(Listed(t.stage->AvailableFacilityList(), t.showers)) << "bought: random visits";
        EXPECT_EQ(t.Broken(), "");
    }
    T t;
    t.StartShowers(1);
    EXPECT_TRUE(Listed(t.stage->AvailableFacilityList(), t.showers)) << "loaded open: random visits";
    EXPECT_EQ(t.showers->EnableUseList(), (std::vector<Shower*>{t.heads[0], t.heads[1]}));
    EXPECT_EQ(t.Uses(t.heads[0]), 0);
    // Uses gives -1 for a head missing from the room's use counts and 0 for one in service but
    // unused, so this tells a head not yet bought from a fresh one.
    EXPECT_EQ(t.Uses(t.heads[2]), -1) << "a level-2 head is not in service at level 1";
    EXPECT_FLOAT_EQ(t.heads[0]->m_maxTime, 2);
    EXPECT_EQ(t.showers->DirtyCondition(), 2);
    // The level's 2 s belongs to the heads. The line's head gets no time of its own.
    EXPECT_FLOAT_EQ(t.LineHead()->m_maxTime, 0);
    for (Shower* h : t.heads) {
        EXPECT_FALSE(T::SpotShown(h));
        EXPECT_FALSE(h->WaterRunning()) << "dry until someone showers";
    }
    EXPECT_EQ(t.Broken(), "");
}

// Each seed gets a fresh scene and adds the index of the head its first customer drew. Two
// different indices over the eight seeds show that the choice is not fixed to the first free head.
TEST(ShowerRoom, TheLineSendsEachCustomerToARandomFreeHeadOrKeepsItIdle) {
    std::set<std::ptrdiff_t> first; // which head the first customer got, per seed
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        T t;
        engine::Random::Seed(seed);
        t.StartShowers();
        CustomerController* a = t.Guest("A");
        t.Arrive(a, t.LineHead());
        ASSERT_NE(T::HeadOf(a), nullptr);
        first.insert(std::find(t.heads.begin(), t.heads.end(), T::HeadOf(a)) - t.heads.begin());
        EXPECT_EQ(a->UseFacilityList(), std::vector<int>{2001}) << "the visit is recorded";
        // A customer sent on leaves the slot at once, though it is still walking. HeadOf reads the
        // line it is bound for, while a head's WaitingHuman is set only on arrival.
        EXPECT_EQ(t.LineHead()->WaitingHuman(), nullptr) << "the line moves up";
        // Only the draw needs many seeds. The steps below hold for either outcome, so they run
        // once, with seed 1.
        if (seed > 1) continue;
        CustomerController* b = t.Guest("B");
        CustomerController* c = t.Guest("C");
        t.Arrive(b, t.LineHead());
        EXPECT_NE(T::HeadOf(b), nullptr);
        EXPECT_NE(T::HeadOf(b), T::HeadOf(a));
        // Both level-1 heads are now promised, and a head leaves the free list when it is handed
        // out, not when its customer gets there. Otherwise two customers could be sent to one
        // head.
        EXPECT_TRUE(t.showers->EnableUseList().empty());
        t.Arrive(c, t.LineHead());
        EXPECT_EQ(t.LineHead()->WaitingHuman(), c) << "no free head: it waits at the line's head";
        EXPECT_EQ(c->HumanState(), HumanState::Idle);
        EXPECT_EQ(t.Broken(), "");
    }
    EXPECT_EQ(first.size(), 2u) << "either head can be drawn";
}

TEST(Shower, TheWaterRunsAndTheEffectSitsOnTheChestUntilTheCustomerWalksOn) {
    T t;
    t.StartShowers();
    CustomerController* a = t.Guest("A");
    a->ActiveEffectDust(true);
    ASSERT_TRUE(a->HasEffectDust());
    t.Arrive(a, t.LineHead());
    Shower* h = T::HeadOf(a);
    ASSERT_NE(h, nullptr);
    // Stops in the frame the customer arrives, so the checks below see what the start of the
    // shower itself sets up. A negative result means it did not arrive within 5 s.
    ASSERT_GE(t.SecondsUntil([&] { return h->WaitingHuman() == a; }, 5), 0);

    EXPECT_EQ(a->HumanState(), HumanState::Shower);
    EXPECT_FALSE(a->HasEffectDust()) << "the dust washes off as the shower starts";
    EXPECT_TRUE(h->WaterRunning());
    EXPECT_TRUE(h->m_particle->IsPlaying());
    EXPECT_FALSE(a->m_towelGown->GetGameObject().ActiveSelf()) << "shower clothes";
    Effect* effect = h->ShowerEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->EffectType(), EffectType::Shower);
    engine::Transform* chest = a->Animator()->GetBoneTransform(engine::HumanBone::Chest);
    EXPECT_EQ(effect->GetTransform().Parent(), chest);
    EXPECT_NEAR(effect->GetTransform().LocalPosition().Magnitude(), 0, 1e-5);
    EXPECT_EQ(t.Broken(), "");

    // Still on the chest, and the customer still, until the room's time has run.
    t.Frames(60);
    // 60 frames are 1 s of the 2 s shower, so about 1 s must be left below. The 0.05 s tolerance
    // is three frames.
    EXPECT_EQ(h->ShowerEffect(), effect);
    EXPECT_EQ(effect->GetTransform().Parent(), chest);
    EXPECT_EQ(a->HumanState(), HumanState::Shower);
    EXPECT_NEAR(t.SecondsUntil([&] { return h->WaitingHuman() != a; }), 1, 0.05) << "2 s in all";

    // Given back in the frame the customer walks on.
    EXPECT_EQ(a->HumanState(), HumanState::Move);
    EXPECT_EQ(h->ShowerEffect(), nullptr);
    EXPECT_EQ(t.ShowerEffectsInUse(), 0);
    // The pointer kept from the start of the shower can still be read, because a returned effect
    // is switched off and not destroyed.
    EXPECT_FALSE(effect->GetGameObject().ActiveSelf());
    EXPECT_FALSE(h->WaterRunning());
    EXPECT_TRUE(a->m_towelGown->GetGameObject().ActiveSelf()) << "hall clothes again";
    EXPECT_TRUE(InLockerLine(t, a)) << "with no visit left it goes back to change";
    // The use is counted when the customer leaves. One use is below the DirtyCondition of 2, so
    // the head goes straight back to the free list.
    EXPECT_EQ(t.Uses(h), 1);
    EXPECT_TRUE(t.IsFree(h));
    EXPECT_EQ(t.Broken(), "");
}

TEST(Shower, DirtyConditionTwoServesTwoCustomersThenShowsTheSpotWhileTheRoomStaysClean) {
    T t; // DirtyCondition 2
    t.StartShowers();
    Shower* h = t.heads[0];
    for (int use = 1; use <= 2; ++use) {
        SCOPED_TRACE(use);
        // Sends the customer straight to this head, past the line's random draw, so both uses land
        // on the same head. After use 1 it is free with its spot hidden; after use 2 it is off the
        // free list and its spot shows.
        t.UseOnce(h);
        EXPECT_EQ(t.Uses(h), use);
        EXPECT_EQ(t.IsFree(h), use < 2);
        EXPECT_EQ(T::SpotShown(h), use == 2);
        EXPECT_EQ(static_cast<const DirtyObject*>(h->CleanInteraction()->m_target)->Dirty(), use == 2);
        EXPECT_FALSE(t.showers->Dirty());
        EXPECT_EQ(t.Broken(), "");
    }
}

TEST(ShowerRoom, WithEveryHeadDirtyTheLineWaitsAndCleaningOneSendsItsFirstCustomerThere) {
    // Runs once for each head, so that the waiting customer is seen to get whichever one was
    // cleaned and not simply the first in the list.
    for (int cleaned : {0, 1}) {
        SCOPED_TRACE(cleaned);
        T t;
        t.StartShowers();
        for (Shower* h : {t.heads[0], t.heads[1]})
            for (int i = 0; i < 2; ++i)
                t.UseOnce(h);
        ASSERT_TRUE(t.showers->EnableUseList().empty());
        EXPECT_FALSE(t.showers->Dirty()) << "the dirt stays with the heads";

        // A ratio of 1 and a list with one emoji take chance out of it: if the showers asked for
        // the emoji at all, it would appear during the wait below.
        t.vars->WaitingForCleaningEmojiRatio = 1;
        t.vars->WaitForCleaningEmojiList = {EffectType::Emoji_Common};
        CustomerController* b = t.Guest("B");
        CustomerController* c = t.Guest("C");
        t.Arrive(b, t.LineHead());
        // Placed directly in the second slot, so that its move to the line's head can be seen once
        // the first customer leaves.
        t.Arrive(c, t.showers->GetWaitingLineConroller()->WaitingLineList()[1]);
        t.Frames(150);
        EXPECT_EQ(t.LineHead()->WaitingHuman(), b) << "it waits at the line's head";
        EXPECT_EQ(b->HumanState(), HumanState::Idle);
        EXPECT_FALSE(t.manager->HasEmoji(&b->GetGameObject())) << "no waiting-for-cleaning emoji";
        EXPECT_FALSE(t.Head()->Wait) << "the counter never waits for the showers";
        EXPECT_EQ(t.Broken(), "");

        Shower* clean = t.heads[static_cast<std::size_t>(cleaned)];
        // Cleans without a worker. No frame runs before the next two checks, so the count must be
        // reset and the waiting customer sent within this call.
        clean->CleanInteraction()->SetActiveDirty(false, false);
        EXPECT_EQ(t.Uses(clean), 0);
        EXPECT_EQ(T::HeadOf(b), clean) << "the first customer gets the cleaned head";
        EXPECT_GE(t.SecondsUntil([&] { return c->CurrentWaitLine() == t.LineHead(); }, 5), 0)
            << "the next one moves up";
        EXPECT_EQ(t.Broken(), "");
    }
}

TEST(ShowerRoom, AnUpgradeBringsCleanHeadsAndOffersTheIdleFirstCustomerOneButNoHeadInUse) {
    T t;
    t.StartShowers();
    t.UseOnce(t.heads[0]);
    CustomerController* a = t.Guest("A");
    CustomerController* b = t.Guest("B");
    CustomerController* c = t.Guest("C");
    // Order matters: the first two customers take both level-1 heads, which leaves the third idle
    // at the line's head when the upgrade comes.
    for (CustomerController* x : {a, b, c})
        t.Arrive(x, t.LineHead());
    ASSERT_EQ(t.LineHead()->WaitingHuman(), c);
    ASSERT_GE(t.SecondsUntil([&] { return T::HeadOf(a)->WaitingHuman() == a; }, 5), 0);
    // Read only once the customer is under the head, when its shower has begun, so the upgrade can
    // be checked against a running timer.
    const float running = T::HeadOf(a)->m_curTime;

    // Raises the room from level 1 to 2, which adds the third head, shortens the time from 2 s to
    // 1.5 s and lifts DirtyCondition from 2 to 3. The idle customer must be sent within the call,
    // as no frame runs before the check.
    t.showers->Unlock(false);
    EXPECT_EQ(T::HeadOf(c), t.heads[2]) << "the new head goes to the idle first customer";
    EXPECT_EQ(t.Uses(t.heads[2]), 0);
    // Still the one use from before the upgrade, since the shower now under way has not ended.
    EXPECT_EQ(t.Uses(t.heads[0]), 1) << "an upgrade keeps the older heads' uses";
    EXPECT_TRUE(t.showers->EnableUseList().empty()) << "heads in use are not handed out again";
    for (Shower* h : t.heads)
        EXPECT_FLOAT_EQ(h->m_maxTime, 1.5f);
    EXPECT_FLOAT_EQ(T::HeadOf(a)->m_curTime, running) << "a shower under way keeps its time";
    EXPECT_EQ(t.showers->DirtyCondition(), 3);
    EXPECT_EQ(t.Broken(), "");

    CustomerController* d = t.Guest("D");
    t.Arrive(d, t.LineHead());
    EXPECT_EQ(t.LineHead()->WaitingHuman(), d) << "no head is free";
    EXPECT_EQ(t.Broken(), "");
}

TEST(Shower, ACustomerBackInThePoolMidShowerFreesItsHeadUnusedAndItsEffect) {
    T t;
    t.StartShowers();
    CustomerController* a = t.Guest("A");
    t.Arrive(a, t.LineHead());
    Shower* h = T::HeadOf(a);
    ASSERT_GE(t.SecondsUntil([&] { return h->WaitingHuman() == a; }, 5), 0);
    t.pool.Return(*a);
    // The customer object keeps its address but gets a new handle, so the head can tell only by
    // the handle that the one it was showering has gone.
    a->SetHandle(t.pool.HandleOf(*t.pool.Take())); // out again as somebody else
    // 3 s outlasts the 2 s shower, so a head that still finished it for the old customer would
    // show up as a counted use or a changed state.
    t.Frames(3 * 60);
    EXPECT_EQ(h->WaitingHuman(), nullptr);
    EXPECT_TRUE(t.IsFree(h));
    EXPECT_EQ(t.Uses(h), 0);
    EXPECT_FALSE(h->WaterRunning());
    EXPECT_EQ(t.ShowerEffectsInUse(), 0);
    EXPECT_EQ(a->HumanState(), HumanState::Shower) << "not acted on";
    EXPECT_EQ(t.Broken(), "");
}

// Each entry breaks one rule in a fresh scene and expects CheckInvariants to name it. The counted
// states rest on one rule: a head in service is in exactly one state, such as free, walked to or
// dirty.
TEST(ShowerRoom, ItsRulesCatchEachPlantedFault) {
    struct Plant {
        const char* what;
        std::function<void(T&)> plant;
        const char* message; // part of the difference named
    };
    const Plant plants[] = {
        {"the room marked dirty", [](T& t) { t.showers->SetDirty(true); }, "is dirty"},
        {"a free head also walked to", [](T& t) { t.Guest("W")->SetDestination(t.heads[0], true); },
         "Head0' of shower room 'Facility2001' is in 2 states"},
        {"a free head showing its spot",
         [](T& t) { t.heads[1]->CleanInteraction()->SetActiveDirty(true, false); },
         "Head1' of shower room 'Facility2001' is in 2 states"},
        {"a dirty head lost from every state",
         [](T& t) {
             // Two uses make the head dirty and take it off the free list. Hiding its spot then
             // removes the last sign of its state, which gives the count of 0.
             t.UseOnce(t.heads[0]);
             t.UseOnce(t.heads[0]);
             t.heads[0]->CleanInteraction()->GetGameObject().SetActive(false);
         },
         "Head0' of shower room 'Facility2001' is in 0 states"},
        {"water running under nobody", [](T& t) { t.heads[0]->m_particle->Emission().SetEnabled(true); },
         "has nobody showering but"},
        {"a showering customer without the effect",
         [](T& t) {
             CustomerController* a = t.Guest("A");
             t.Arrive(a, t.LineHead());
             ASSERT_GE(t.SecondsUntil([&] { return T::HeadOf(a)->WaitingHuman() == a; }, 5), 0);
             // Takes the effect away through the manager while the head still has its customer, so
             // only the effect is missing.
             t.manager->ReturnEffect(T::HeadOf(a)->ShowerEffect(), true);
         },
         "has a customer showering without"},
        {"a head of a level not bought in use", [](T& t) { t.heads[2]->SetWaitingHuman(t.Guest("X")); },
         "is not in service but is used"},
    };
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.what);
        T t;
        t.StartShowers();
        // The scene must be in order first, so that the difference found below comes from the
        // planted fault.
        ASSERT_EQ(t.Broken(), "");
        // An ASSERT that fails inside a plant returns from that lambda only, so the check below
        // still runs for this entry.
        p.plant(t);
        const std::string broken = t.Broken();
        EXPECT_NE(broken.find(p.message), std::string::npos) << broken;
    }
}
