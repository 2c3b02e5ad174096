// The customer: the journey's start, its visits, its clothes, its body temperature, its effects and
// graph tags, and what it does on reaching a slot that somebody else holds.

#include <gtest/gtest.h>

#include <cmath>

#include "CustomerTestScene.h"

using C = CustomerTestScene;

namespace {

// Builds a customer's table row in code. The designated ids default to 0, and the first test below
// expects a 0 or a negative id to give no entry in DesignatedList().
CustomerInfo Info(bool r1, bool r2, bool special, int d1 = 0, int d2 = 0, int d3 = 0) {
    CustomerInfo i;
    i.RandomAct01 = r1;
    i.RandomAct02 = r2;
    i.RandomAct03 = special;
    i.DesignatedAct01 = d1;
    i.DesignatedAct02 = d2;
    i.DesignatedAct03 = d3;
    i.Rate = 100;
    return i;
}

bool Shown(engine::Renderer* r) {
    return r->GetGameObject().ActiveSelf();
}

// Entries are dereferenced unchecked, so the list must hold no null pointers.
int ShownCount(const std::vector<engine::GameObject*>& objects) {
    int n = 0;
    for (auto* o : objects)
        n += o->ActiveSelf() ? 1 : 0;
    return n;
}

// The name comes back by reference, so callers here compare it on the spot instead of keeping it
// across a material change.
const std::string& MaterialName(engine::Renderer* r, std::size_t i = 0) {
    return r->GetMaterial(i)->Name();
}

/// Counter (3 slots at x 10), locker room (3 slots at x 10, z 14), opened.
struct House : C {
    TestFacility* counter;
    TestFacility* locker;
    // The second argument is the bought level: 1 here, where 0 means not bought. Tests add their
    // further facilities after this and call HouseTables() and then Open() last, so the stage
    // opens with the whole set in place.
    House() {
        counter = AddServing(1000, 1, 3, {10, 0, 4});
        locker = AddServing(1001, 1, 3, {10, 0, 14});
    }
};

} // namespace

TEST(CustomerJourney, InitializeCountsTheVisitsOfTheRowAndJoinsTheCounterLine) {
    struct Case {
        CustomerInfo info;
        // Random visits still to make: RandomAct01 and RandomAct02 count one each, so true and
        // true give 2. The special visit is kept apart as a flag and adds nothing here.
        int acts;
        // The positive ids in row order. None of these facilities exists in this house, yet their
        // ids are listed: whether a visit can be made is judged later, in SetRandomAct().
        std::vector<int> designated;
        bool special;
    };
    const Case cases[] = {
        {Info(false, false, false), 0, {}, false},
        {Info(false, true, false), 1, {}, false},
        {Info(true, false, true), 1, {}, true},
        {Info(true, true, false, 2001, 0, 2011), 2, {2001, 2011}, false},
        {Info(false, false, false, 0, -1, 3000), 0, {3000}, false},
    };
    House t;
    t.HouseTables();
    t.Open();
    for (const Case& k : cases) {
        // No frame runs between the cases, so none of these customers arrives. A slot that
        // customers are merely walking to still counts as free, which is why all five are given
        // slot 0.
        CustomerController* c = t.MakeCustomer();
        c->Initialize(k.info);
        EXPECT_EQ(c->ActCount(), k.acts);
        EXPECT_EQ(c->DesignatedList(), k.designated);
        EXPECT_EQ(c->SpecialAct(), k.special);
        EXPECT_EQ(c->CustomerState(), CustomerState::Enter);
        EXPECT_EQ(c->GetGameObject().GetComponent<JourneyStateSource>()->GetCustomerState(),
                  CustomerState::Enter)
            << "emoji volumes see the journey";
        EXPECT_EQ(c->HumanState(), HumanState::Move);
        EXPECT_EQ(c->CurrentWaitLine(), C::Slot(t.counter, 0)) << "the first free slot of the counter's line";
        EXPECT_TRUE(c->AI()->IsOn());
        EXPECT_TRUE(c->UseFacilityList().empty());
        EXPECT_EQ(c->TemperatureType(), TemperatureType::None);
        EXPECT_EQ(MaterialName(c->m_skin, 1), "SkinNone1");
    }
}

TEST(CustomerJourney, WithTheCounterClosedOrNotServingItLeavesAtOnce) {
    for (bool open : {false, true}) {
        C t;
        // Level 0 and level 1 are both tried with serves off, so the refusal must come from the
        // counter being unable to serve, not just from its level.
        TestFacility* counter = t.AddServing(1000, open ? 1 : 0, 3, {10, 0, 4});
        counter->serves = false; // bought or not, a counter that cannot serve sends everybody home
        t.HouseTables();
        t.Open();
        CustomerController* c = t.MakeCustomer();
        c->Initialize(Info(true, false, false));
        EXPECT_EQ(c->CustomerState(), CustomerState::Exit) << open;
        EXPECT_EQ(c->CurrentWaitLine(), nullptr);
        // The way out may lead to either of the two spawn points, so the check accepts both.
        const engine::Vector3 d = t.Destination(c);
        EXPECT_TRUE(d == t.spawns[0]->Position() || d == t.spawns[1]->Position());
        // It walks there and goes back to the NPC manager's pool on arrival... which only takes its own
        // customers: this one stays out, but it has stopped walking toward anything else.
        EXPECT_EQ(c->HumanState(), HumanState::Move);
    }
}

// SetRandomAct() takes designated ids from the front of the list and discards those whose facility
// is missing, not bought or not serving, until one can be visited. With the list used up and no
// other visit due, the customer heads for the locker room.
TEST(CustomerVisits, DesignatedVisitsGoInTableOrderAndSkipWhatCannotServe) {
    House t;
    TestFacility* closed = t.AddServing(2001, 0, 2, {20, 0, 4});
    TestFacility* idle = t.AddServing(2002, 1, 2, {20, 0, 8});
    idle->serves = false;
    TestFacility* shower = t.AddServing(2011, 1, 2, {20, 0, 12});
    t.HouseTables();
    t.Open();
    (void)closed;
    CustomerController* c = t.MakeCustomer();
    // 2001 is not bought, 2999 does not exist, 2002 cannot serve yet: all dropped, 2011 is next.
    c->Initialize(Info(false, false, false, 2001, 2999, 2002));
    c->SetRandomAct();
    EXPECT_EQ(c->CurrentWaitLine(), t.locker->GetWaitingLineConroller()->GetWaitingLine())
        << "nothing left that can serve: back to the locker room";
    // Initializing the same customer again rebuilds its list from the new row. Here 2001 is
    // dropped, 2011 is taken and the search stops there, so 2002 stays listed although it cannot
    // serve: an entry is judged when its turn comes, not in advance.
    c->Initialize(Info(false, false, false, 2001, 2011, 2002));
    c->SetRandomAct();
    EXPECT_EQ(c->CurrentWaitLine(), C::Slot(shower, 0));
    EXPECT_EQ(c->DesignatedList(), std::vector<int>{2002}) << "visited entries leave the list";
}

TEST(CustomerVisits, ARandomVisitWithoutAnyAvailableFacilityIsDroppedAndTheChoiceGoesOn) {
    House t;
    // Added without the trailing true that the tests of successful random visits pass, so it does
    // not enter AvailableFacilityList(). It can still be reached as a designated visit.
    TestFacility* sauna = t.AddServing(3000, 1, 2, {20, 0, 4});
    t.HouseTables();
    t.Open();
    ASSERT_TRUE(t.stage->AvailableFacilityList().empty());
    CustomerController* c = t.MakeCustomer();
    c->Initialize(Info(true, true, false, 3000));
    c->SetRandomAct();
    // Whatever was drawn first, the random visits came to nothing and the fixed one was made.
    EXPECT_EQ(c->CurrentWaitLine(), C::Slot(sauna, 0));
    // ActCount() is checked after this second call, because if the fixed visit was drawn first,
    // random visits may still be outstanding after the first one. By now both kinds are used up
    // and the locker room is all that remains.
    c->SetRandomAct();
    EXPECT_EQ(c->CurrentWaitLine(), C::Slot(t.locker, 0));
    EXPECT_EQ(c->ActCount(), 0);
}

TEST(CustomerVisits, RandomVisitsGoToUnusedFacilitiesFirst) {
    House t;
    TestFacility* a = t.AddServing(2001, 1, 2, {20, 0, 4}, true);
    TestFacility* b = t.AddServing(2011, 1, 2, {20, 0, 8}, true);
    t.HouseTables();
    t.Open();
    // The choice involves chance, so one customer proves little: twenty in a row must all pick the
    // unused facility.
    for (int i = 0; i < 20; ++i) {
        CustomerController* c = t.MakeCustomer();
        c->Initialize(Info(true, false, false));
        // Recorded twice to show that a duplicate id is stored once. With 2001 in the used list,
        // 2011 is the one available facility not yet visited.
        c->AddUseFacility(2001);
        c->AddUseFacility(2001);
        EXPECT_EQ(c->UseFacilityList(), std::vector<int>{2001});
        c->SetRandomAct();
        EXPECT_EQ(c->CurrentWaitLine()->GetFacility(), b);
    }
    (void)a;
}

// Tries the four combinations of open and closed with many customers, collecting which facilities
// were ever chosen. A closed one must never be seen, and an open one must turn up at least once.
TEST(CustomerVisits, TheSpecialVisitGoesToWhicheverOfMassageAndScrubIsOpen) {
    struct Case {
        int bath, massage;
        bool toMassage, toBath;
    };
    // Levels of bath and massage, in that order. The first row uses level 2 to show that a higher
    // level counts as open too.
    const Case cases[] = {{0, 2, true, false}, {0, 0, false, false}, {1, 0, false, true}, {1, 1, true, true}};
    for (const Case& k : cases) {
        House t;
        TestFacility* massage = t.AddServing(3002, k.massage, 2, {20, 0, 4});
        TestFacility* bath = t.AddServing(3003, k.bath, 2, {20, 0, 8});
        t.HouseTables();
        t.Open();
        bool massageSeen = false, bathSeen = false;
        // Forty customers make a chance miss negligible in the last row: if both targets are
        // equally likely, one of them stays unseen with probability 2 * (1/2)^40, about 2 in a
        // million million.
        for (int i = 0; i < 40; ++i) {
            CustomerController* c = t.MakeCustomer();
            c->Initialize(Info(false, false, true));
            c->SetRandomAct();
            // The flag is cleared even when neither place is open, so the visit is given up and
            // not tried again later.
            EXPECT_FALSE(c->SpecialAct());
            Facility* to = c->CurrentWaitLine()->GetFacility();
            massageSeen |= to == massage;
            bathSeen |= to == bath;
            if (!k.toMassage && !k.toBath) {
                EXPECT_EQ(to, t.locker) << "dropped: straight back to change";
            }
        }
        EXPECT_EQ(massageSeen, k.toMassage) << k.bath << k.massage;
        EXPECT_EQ(bathSeen, k.toBath) << k.bath << k.massage;
    }
}

TEST(CustomerLooks, ClothesTakeOneDrawAndHairMatchesSkirtOrTrousers) {
    C t;
    t.HouseTables();
    t.Open();
    CustomerController* c = t.MakeCustomer();
    // Hair is drawn anew when the head-wear changes. Starting with the hat on makes the first
    // change to street clothes such a change, like those of the later rounds.
    c->m_towelHat->GetGameObject().SetActive(true);
    int skirts = 0, trousers = 0;
    for (int i = 0; i < 40; ++i) {
        // From the towel hat (the template's head-wear) to street clothes: new hair and new clothes,
        // one kind each.
        c->ChangeCloth(t.vars->OutdoorCloth);
        EXPECT_FALSE(Shown(c->m_towelHat));
        EXPECT_FALSE(Shown(c->m_towelGown));
        EXPECT_TRUE(Shown(c->m_shirt));
        // Not equal means exactly one of the two: never both, never neither.
        EXPECT_NE(Shown(c->m_skirt), Shown(c->m_pants));
        EXPECT_EQ(ShownCount(c->m_girlHairs), Shown(c->m_skirt) ? 1 : 0) << "long hair goes with a skirt";
        EXPECT_EQ(ShownCount(c->m_manHairs), Shown(c->m_pants) ? 1 : 0);
        // rfind with position 0 finds the text at the very start or not at all, so this accepts
        // any material whose name begins with "Shirt".
        EXPECT_EQ(MaterialName(c->m_shirt).rfind("Shirt", 0), 0u);
        (Shown(c->m_skirt) ? skirts : trousers)++;
        // Puts towel and hat back on, which hides the hair and prepares the next round: without it
        // the head-wear would stay the same and no new hair would be drawn.
        c->ChangeCloth(true, true, false);
        EXPECT_TRUE(Shown(c->m_towelGown));
        EXPECT_TRUE(Shown(c->m_towelHat));
        EXPECT_FALSE(Shown(c->m_shirt) || Shown(c->m_skirt) || Shown(c->m_pants));
        EXPECT_EQ(ShownCount(c->m_girlHairs) + ShownCount(c->m_manHairs), 0);
    }
    EXPECT_GT(skirts, 0);
    EXPECT_GT(trousers, 0);

    // Head-wear unchanged: the hair stays, the clothes are drawn anew, with one draw of the stream.
    c->ChangeCloth(t.vars->OutdoorCloth);
    // Remembers which hair objects are shown, girls' first and then men's. The second snapshot
    // below must use the same order for the comparison to mean anything.
    std::vector<bool> hair;
    for (auto* h : c->m_girlHairs)
        hair.push_back(h->ActiveSelf());
    for (auto* h : c->m_manHairs)
        hair.push_back(h->ActiveSelf());
    // Measures how much of the random stream the call uses. From the same seed, the number
    // following ChangeCloth() must equal the number following a single Value(). An extra or a
    // missing draw would shift the stream and with it all later random choices.
    engine::Random::Seed(99);
    c->ChangeCloth(false, false, false);
    const std::uint32_t after = engine::Random::Next();
    engine::Random::Seed(99);
    engine::Random::Value();
    EXPECT_EQ(engine::Random::Next(), after) << "a call without hair or clothes to draw makes one draw";
    std::vector<bool> kept;
    for (auto* h : c->m_girlHairs)
        kept.push_back(h->ActiveSelf());
    for (auto* h : c->m_manHairs)
        kept.push_back(h->ActiveSelf());
    EXPECT_EQ(kept, hair);
    EXPECT_FALSE(Shown(c->m_shirt) || Shown(c->m_skirt) || Shown(c->m_pants) || Shown(c->m_towelGown));
}

TEST(CustomerLooks, BodyTemperatureTintsTheSkinAndCoolsBackWithTheSmoothstepFactor) {
    C t;
    t.HouseTables();
    t.Open();
    CustomerController* c = t.MakeCustomer();
    c->Initialize(Info(false, false, false)); // no counter: it walks out, in state Exit
    // Reads the value from the property block set on the renderer for material index 1, not from
    // the material itself, so it shows the tint of this one customer.
    const auto fog = [c] {
        engine::MaterialPropertyBlock b;
        c->m_skin->GetPropertyBlock(b, 1);
        return b.GetFloat("_VerticalFogThreshold");
    };
    // Three steps of 0.3 add up to 0.9 with float rounding, hence the tolerance. The fourth step
    // would reach 1.2 and is cut to exactly 1.
    for (int i = 0; i < 3; ++i)
        c->ApplyTemperature(0.3f);
    EXPECT_NEAR(c->Temperature(), 0.9f, 1e-6);
    EXPECT_EQ(c->TemperatureType(), TemperatureType::Hot);
    EXPECT_EQ(MaterialName(c->m_skin, 0), "SkinHot0");
    EXPECT_NEAR(fog(), 0.0f + 0.9f * (2.0f - 0.0f), 1e-5) << "hot range: y at 0, x at 1";
    c->ApplyTemperature(0.3f);
    EXPECT_EQ(c->Temperature(), 1.0f);

    // One frame of walking: multiplied by 1 - s, s = 3t^2 - 2t^3 = 0.000298 for t = 0.01.
    c->SetState(HumanState::ClothChange, true); // no walking step: only the cooling runs
    t.Frame();
    EXPECT_NEAR(c->Temperature(), 1.0f - 0.000298f, 1e-6);
    EXPECT_NEAR(fog(), 2.0f * (1.0f - 0.000298f), 1e-5);

    // The sign changes within one call: the cold set once, the cold tint.
    c->ApplyTemperature(-1.3f);
    EXPECT_EQ(c->TemperatureType(), TemperatureType::Ice);
    EXPECT_EQ(MaterialName(c->m_skin, 0), "SkinCold0");
    EXPECT_NEAR(fog(), 3.0f + 0.300298f * (1.0f - 3.0f), 1e-4);
    // Plants a foreign material as a witness: if the next call put the cold set on again, the
    // marker would be gone.
    c->m_skin->SetMaterials(std::vector<std::shared_ptr<engine::Material>>{C::Mat("Marker")});
    c->ApplyTemperature(-0.1f);
    EXPECT_EQ(MaterialName(c->m_skin, 0), "Marker") << "no new set while the kind stays";

    // Just above the snap it stays; just below it snaps to 0 with the normal set back.
    for (float start : {0.0501f, 0.05001f}) {
        // Adding the negated temperature brings it to exactly 0 first, so that the next line sets
        // the start value without a remainder of the previous round.
        c->ApplyTemperature(-c->Temperature());
        c->ApplyTemperature(start);
        t.Frame();
        const bool snapped = start * (1 - 0.000298f) < 0.05f;
        EXPECT_EQ(c->Temperature() == 0.0f, snapped) << start;
        EXPECT_EQ(c->TemperatureType(), snapped ? TemperatureType::None : TemperatureType::Hot);
        EXPECT_EQ(MaterialName(c->m_skin, 0), snapped ? "SkinNone0" : "SkinHot0");
    }
}

TEST(CustomerLooks, DustAndHomecomingEffects) {
    // The two rounds cover both sides of the rule that dust and the homecoming effect exclude each
    // other: the effect is asked for in both and granted to the clean customer alone.
    for (float ratio : {1.0f, -1.0f}) {
        House t;
        t.HouseTables();
        t.Open();
        t.vars->DustRatio = ratio; // -1: every newcomer is dusty; 1: none is
        CustomerController* c = t.MakeCustomer();
        c->Initialize(Info(false, false, false));
        const bool dusty = ratio < 0;
        ASSERT_EQ(c->HasEffectDust(), dusty);
        c->ActiveEffectHomecomming(true);
        EXPECT_EQ(c->HasEffectHomecomming(), !dusty) << "a dusty customer gets no homecoming effect";
        // Setting out picks the walking animation: a customer with the homecoming effect gets one
        // of the states numbered 17 to 19, a dusty one the plain Move.
        c->SetDestination(t.spawns[0], true);
        const int s = static_cast<int>(c->HumanState());
        if (dusty) {
            EXPECT_EQ(c->HumanState(), HumanState::Move);
        } else {
            EXPECT_TRUE(s >= 17 && s <= 19) << s;
        }
        c->SetState(HumanState::Shower, false);
        EXPECT_FALSE(c->HasEffectDust()) << "the shower washes the dust off";
        // Dust is put on by hand again before the foot bath and before Clear(), so these checks
        // have something to remove in both rounds, even for the customer that came in clean.
        c->ActiveEffectDust(true);
        c->SetState(CustomerState::FootBath);
        EXPECT_FALSE(c->HasEffectDust());
        c->ActiveEffectDust(true);
        c->Clear();
        EXPECT_FALSE(c->HasEffectDust() || c->HasEffectHomecomming());
        EXPECT_FALSE(c->AI()->IsOn());
    }
}

TEST(CustomerState, MayMoveFollowsTheAnimationState) {
    C t;
    CustomerController* c = t.MakeCustomer();
    c->Initialize(Info(false, false, false));
    struct Case {
        HumanState state;
        int mayMove; // 0 off, 1 on, -1 unchanged
    };
    // The order of the rows matters, since one customer passes through them in turn. GamaSeat
    // follows a state that turned movement off and Cold one that turned it on, so "unchanged" is
    // tested from both sides. Keep that mix when adding rows.
    const Case cases[] = {
        {HumanState::Idle, 0},      {HumanState::Move, 1},        {HumanState::ClothChange, 0},
        {HumanState::Swimming, 1},  {HumanState::Shower, 0},      {HumanState::HappyWalk02, 1},
        {HumanState::SpaSeat01, 0}, {HumanState::GamaSeat, -1},   {HumanState::SpaSeat02, 0},
        {HumanState::Bow, -1},      {HumanState::HappyWalk01, 1}, {HumanState::Cold, -1},
        {HumanState::Lie, 0},       {HumanState::SaunaSeat, -1},  {HumanState::HappyWalk03, 1},
        {HumanState::Freeze, 0},    {HumanState::Counter, -1},
    };
    for (const Case& k : cases) {
        // Must be read before SetState(), as the rows marked -1 compare against the value the
        // previous row left behind.
        const bool before = c->AI()->CanMove();
        c->SetState(k.state, false);
        EXPECT_EQ(c->AI()->CanMove(), k.mayMove < 0 ? before : k.mayMove == 1) << static_cast<int>(k.state);
    }
}

// The masks are sums of bits. 12 plus 1 for ground gives 13, and the spa tag adds 2 for 15. A new
// stage mask of 4 gives 4 + 2 + 1 = 7, and once the added tag is removed the next one gives 4 + 1
// = 5.
TEST(CustomerTags, AddedTagsJoinTheStageMaskUntilRemoved) {
    C t;
    CustomerController* c = t.MakeCustomer();
    c->Initialize(Info(false, false, false));
    c->SetGraphUpdateTag(12);
    EXPECT_EQ(c->Seeker()->TraversableTags(), 13u);
    c->AddGraphUpdateTag(static_cast<int>(PathType::Spa));
    EXPECT_EQ(c->Seeker()->TraversableTags(), 15u) << "added at once";
    c->SetGraphUpdateTag(4);
    EXPECT_EQ(c->Seeker()->TraversableTags(), 7u) << "the stage's mask, the added tag and ground";
    // Removal clears the customer's added tag but leaves the seeker's mask as it is, so the path
    // now in use keeps its tags until SetGraphUpdateTag() builds the mask anew.
    c->RemoveGraphUpdateTag(static_cast<int>(PathType::Spa));
    EXPECT_EQ(c->AddTag(), 0);
    EXPECT_EQ(c->Seeker()->TraversableTags(), 7u) << "left in the mask until the next stage mask";
    c->SetGraphUpdateTag(4);
    EXPECT_EQ(c->Seeker()->TraversableTags(), 5u);
}

namespace {

/// A customer of `t` that has arrived at `slot` and holds it.
CustomerController* Holder(C& t, WaitingLine* slot) {
    CustomerController* h = t.MakeCustomer(slot->GetTransform().Position());
    // Initialize() gives the customer a destination of its own, the counter or the way out, so it
    // has to come before the state that holds it in place and before the arrival at `slot`.
    h->Initialize(Info(false, false, false));
    h->SetState(HumanState::ClothChange, true); // stands where it is
    // Standing on the spot is not enough: the arrival is what makes it the slot's WaitingHuman(),
    // and so makes the slot taken for others.
    slot->ArriveHuman(*h);
    return h;
}

} // namespace

TEST(CustomerWalk, ACustomerFindingTheCounterLineFullLeavesButAPaidOneQueuesForTheLockersAgain) {
    for (bool paid : {false, true}) {
        House t;
        t.HouseTables();
        t.Open();
        TestFacility* line = paid ? t.locker : t.counter;
        // Fills all three slots of the line under test. In the paid round the counter stays empty,
        // so the customer starts toward it normally and is redirected to the full locker line.
        for (int i = 0; i < 3; ++i)
            Holder(t, C::Slot(line, i));
        CustomerController* c = t.MakeCustomer();
        c->Initialize(Info(true, false, false));
        if (paid) c->SetDestination(t.locker); // paid at the counter, on its way to change
        ASSERT_EQ(c->CurrentWaitLine(), C::Slot(line, 2)) << "a full line answers its last slot";
        ASSERT_TRUE(t.RunUntil([&] { return c->AI()->ReachedDestination(); }, 10));
        // Gives the customer one more frame after arriving to find the slot held and decide what
        // to do.
        t.Frame();
        if (paid) {
            EXPECT_EQ(c->CustomerState(), CustomerState::Enter)
                << "a customer that has paid is never sent home";
            EXPECT_EQ(c->CurrentWaitLine()->GetFacility(), t.locker);
        } else {
            EXPECT_EQ(c->CustomerState(), CustomerState::Exit) << "no room at the counter: it gives up";
            const engine::Vector3 d = t.Destination(c);
            EXPECT_TRUE(d == t.spawns[0]->Position() || d == t.spawns[1]->Position());
        }
    }
}

// A customer that meets a held slot in a facility line is granted one extra random visit, which it
// spends at once: its row allowed none, and ActCount() is 0 again at the end.
TEST(CustomerWalk, AFacilityLineFoundTakenSendsTheCustomerToAnotherVisit) {
    House t;
    TestFacility* full = t.AddServing(2001, 1, 1, {20, 0, 10}, true);
    TestFacility* other = t.AddServing(2011, 1, 2, {20, 0, 16}, true);
    t.HouseTables();
    t.Open();
    // The facility has a single slot, so one holder fills it.
    Holder(t, C::Slot(full, 0));
    CustomerController* c = t.MakeCustomer();
    c->Initialize(Info(false, false, false));
    c->SetState(CustomerState::UseFacility);
    c->AddUseFacility(2001); // used before: the random choice goes to the other one
    c->SetDestination(full);
    ASSERT_TRUE(t.RunUntil([&] { return c->CurrentWaitLine()->GetFacility() != full; }, 15))
        << "still heading for the taken slot";
    EXPECT_EQ(c->CurrentWaitLine()->GetFacility(), other) << "one random visit granted, to the unused one";
    EXPECT_EQ(c->ActCount(), 0);
    EXPECT_TRUE(C::Slot(full, 0)->CommingList().empty()) << "no longer walking to the taken slot";
}

TEST(CustomerWalk, AnIdleCustomerClosesTheGapAheadWithinTwoSeconds) {
    House t;
    t.HouseTables();
    t.Open();
    CustomerController* c = t.MakeCustomer({10, 0, 8});
    c->Initialize(Info(false, false, false));
    // Sent straight to the second slot while the first is free, which creates the gap it should
    // close.
    c->SetDestination(C::Slot(t.counter, 1), true);
    ASSERT_TRUE(t.RunUntil([&] { return c->HumanState() == HumanState::Idle; }, 10));
    EXPECT_EQ(C::Slot(t.counter, 1)->WaitingHuman(), c);
    const double idleSince = engine::Time::GameTime();
    // The wait is allowed 2.2 seconds so that a late move fails at the exact limit below with the
    // measured time. The extra 1e-3 there absorbs rounding in the clock.
    ASSERT_TRUE(t.RunUntil([&] { return c->CurrentWaitLine() == C::Slot(t.counter, 0); }, 2.2f));
    EXPECT_LE(engine::Time::GameTime() - idleSince, 2.0 + 1e-3);
    EXPECT_EQ(C::Slot(t.counter, 1)->WaitingHuman(), nullptr) << "the place behind is given up";
    ASSERT_TRUE(t.RunUntil([&] { return c->HumanState() == HumanState::Idle; }, 5));
    EXPECT_EQ(C::Slot(t.counter, 0)->WaitingHuman(), c);
}

TEST(CustomerWalk, AnIdleCustomerInTheLineOfADirtyFacilityAsksForAWaitingForCleaningEmoji) {
    for (bool dirty : {false, true}) {
        House t;
        t.HouseTables();
        t.Open();
        // A ratio of 1 and a list with one entry take the chance out of asking for an emoji, so a
        // single try within the time allowed is enough.
        t.vars->WaitingForCleaningEmojiRatio = 1;
        t.vars->WaitForCleaningEmojiList = {EffectType::Emoji_WaitingForCleaning1};
        t.counter->SetDirty(dirty);
        CustomerController* c = t.MakeCustomer({12, 0, 6});
        c->Initialize(Info(false, false, false));
        ASSERT_TRUE(t.RunUntil([&] { return c->HumanState() == HumanState::Idle; }, 10));
        // The result is ignored on purpose: with a clean facility this is meant to run out of time
        // without an emoji, and the next line judges both rounds.
        t.RunUntil([&] { return t.manager->HasEmoji(&c->GetGameObject()); }, 2.1f);
        EXPECT_EQ(t.manager->HasEmoji(&c->GetGameObject()), dirty);
        EXPECT_EQ(c->CurrentWaitLine(), C::Slot(t.counter, 0)) << "the line does not send it away";
    }
}

TEST(CustomerWalk, InsideAFacilityItTakesTheSeatOfItsStateOnArrivalFacingItsPlace) {
    const std::pair<CustomerState, HumanState> cases[] = {{CustomerState::Gama, HumanState::GamaSeat},
                                                          {CustomerState::GamaCold, HumanState::Cold},
                                                          {CustomerState::Sauna, HumanState::SaunaSeat},
                                                          {CustomerState::FootBath, HumanState::SpaSeat01}};
    for (auto [state, expected] : cases) {
        const HumanState seat = expected; // a lambda may not name a structured binding (before clang 16)
        House t;
        t.HouseTables();
        t.Open();
        engine::Transform* place = &t.scene.CreateObject("Seat")->GetTransform();
        place->SetPosition({12, 0, 12});
        // A turn of 90 degrees about the vertical axis takes forward from +z to +x, so the check
        // below expects a forward.x of 1.
        place->SetRotation(engine::Quaternion::Euler({0, 90, 0}));
        CustomerController* c = t.MakeCustomer({6, 0, 12});
        c->Initialize(Info(false, false, false));
        // The journey state is set before the customer walks, because it decides which seat
        // animation it takes on arrival.
        c->SetState(state);
        c->SetDestination(place, true);
        ASSERT_TRUE(t.RunUntil([&] { return c->HumanState() == seat; }, 10)) << static_cast<int>(state);
        const engine::Vector3 forward = c->GetTransform().Rotation() * engine::Vector3{0, 0, 1};
        EXPECT_NEAR(forward.x, 1, 1e-3) << "turned to its place";
        // Half a second at 60 frames a second, to show that the seat is not left again by a later
        // update.
        t.Frames(30);
        EXPECT_EQ(c->HumanState(), seat) << "and stays";
    }
}

TEST(CustomerWalk, LeavingAPoolOrKilnItArrivesAtItsExitSlotAndAPoolSlotFoundTakenSendsItOn) {
    House t;
    TestFacility* spa = t.AddServing(2001, 1, 2, {20, 0, 12});
    t.HouseTables();
    t.Open();
    for (CustomerState state : {CustomerState::SpaExit, CustomerState::GamaExit}) {
        CustomerController* c = t.MakeCustomer({14, 0, 12});
        c->Initialize(Info(false, false, false));
        c->SetDestination(C::Slot(spa, 0), false);
        c->SetState(state);
        ASSERT_TRUE(t.RunUntil([&] { return C::Slot(spa, 0)->WaitingHuman() == c; }, 10));
        // (The pool's own exit slot would send it on now; here it just stands aside.)
        c->SetState(CustomerState::UseFacility);
        c->SetState(HumanState::ClothChange, true);
        // Frees the slot by hand, since the next round and the free seat check further down both
        // need slot 0 empty.
        C::Slot(spa, 0)->SetWaitingHuman(nullptr);
    }
    // In the pool, walking to its seat: a free seat is taken at once, a held one sends it elsewhere.
    CustomerController* other = Holder(t, C::Slot(spa, 1));
    for (bool free : {true, false}) {
        CustomerController* c = t.MakeCustomer({14, 0, 12});
        c->Initialize(Info(false, false, false));
        c->SetDestination(C::Slot(spa, free ? 0 : 1), true);
        c->SetState(CustomerState::Spa);
        // One frame is enough although the customer starts at x 14 and the pool stands at x 20: in
        // state Spa a seat is claimed or given up on the way, not on arrival.
        t.Frame();
        if (free) {
            EXPECT_EQ(C::Slot(spa, 0)->WaitingHuman(), c);
        } else {
            EXPECT_EQ(C::Slot(spa, 1)->WaitingHuman(), other);
            EXPECT_EQ(c->CurrentWaitLine()->GetFacility(), t.locker)
                << "nothing else to do: it goes to change";
        }
    }
}

TEST(CustomerWalk, ASwimmerSitsDownInThePoolOnArrival) {
    House t;
    t.HouseTables();
    t.Open();
    engine::Transform* seat = &t.scene.CreateObject("PoolSeat")->GetTransform();
    seat->SetPosition({12, 0, 12});
    CustomerController* c = t.MakeCustomer({6, 0, 12});
    c->Initialize(Info(false, false, false));
    c->SetState(CustomerState::Spa);
    c->SetDestination(seat, false);
    // Set after the destination so that the swimming animation is the one in force during the
    // walk. Swimming allows movement, which the swimmer needs to reach its seat.
    c->SetState(HumanState::Swimming, false);
    ASSERT_TRUE(t.RunUntil([&] { return c->HumanState() != HumanState::Swimming; }, 10));
    // Either of the two seat animations is accepted. Both switch movement off, which the last
    // check confirms.
    EXPECT_TRUE(c->HumanState() == HumanState::SpaSeat01 || c->HumanState() == HumanState::SpaSeat02);
    EXPECT_FALSE(c->AI()->CanMove());
}
