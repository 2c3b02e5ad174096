/*
 * Drives a line of customer slots through joining, arriving, being served and being reused, and
 * checks after each step who holds a slot and who still walks to it. A customer is sent to a slot
 * with Join or SetDestination, which lists it as a walker. Arrive then calls ArriveHuman on
 * whatever slot the customer currently has as its line, so a destination must be set first.
 * Customers are parked in all but one test, so arrivals happen only when the test reports them.
 * Timers advance only through Frames, at 0.25 s a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartUpTestSupport.h"
#include "WaitingLineTestScene.h"
#include "engine/animation/Animator.h"
#include "engine/core/FifoPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"
#include "engine/nav/NavSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/VariableManager.h"
#include "game/people/CustomerController.h"
#include "game/queues/WaitingLine.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/stage/Facility.h"
#include "game/ui/UIInteraction.h"

using namespace engine;

namespace {

using Customers = std::vector<CustomerController*>;

} // namespace

TEST(WaitingLine, NewcomersWalkToTheFirstFreeSlotAndTheFirstToArriveHoldsIt) {
    LineScene s;
    Customers ab = s.Fill({"A", "B"});
    EXPECT_EQ(s.slots[0]->WaitingHuman(), ab[0]);
    EXPECT_EQ(s.slots[1]->WaitingHuman(), ab[1]);

    // Slots 0 and 1 are held, so index 2 is the first free slot. Joining does not hold it, which
    // is why all three get the same answer.
    CustomerController* x = s.Customer("X");
    CustomerController* y = s.Customer("Y");
    CustomerController* z = s.Customer("Z");
    for (CustomerController* c : {x, y, z})
        EXPECT_EQ(s.Join(c), s.slots[2]) << "walkers do not take the slot";
    EXPECT_EQ(s.Walkers(s.slots[2]), (Customers{x, y, z}));
    EXPECT_TRUE(s.slots[2]->EnableTarget());

    // Y is second in the walkers' list, yet it takes the slot because arrival decides, not the
    // order of joining. X and Z then move to slot 3 in their old relative order.
    EXPECT_TRUE(s.Arrive(y));
    EXPECT_EQ(s.slots[2]->WaitingHuman(), y);
    EXPECT_TRUE(s.Walkers(s.slots[2]).empty());
    EXPECT_EQ(s.Walkers(s.slots[3]), (Customers{x, z})) << "sent on in the order they came";
    for (CustomerController* c : {x, z}) {
        EXPECT_EQ(c->CurrentWaitLine(), s.slots[3]);
        EXPECT_EQ(c->AI()->Destination(), s.slots[3]->CustomerTransform()->Position());
    }
}

TEST(WaitingLine, TheLastSlotDropsItsWalkersAndAFullLineStillAnswers) {
    LineScene s(2);
    Customers a = s.Fill({"A"});
    CustomerController* b = s.Customer("B");
    CustomerController* c = s.Customer("C");
    s.Join(b);
    // The head is held, so B and C both walk to slot 1, the last of the two.
    s.Join(c);
    EXPECT_TRUE(s.Arrive(b));
    EXPECT_EQ(s.slots[1]->WaitingHuman(), b);
    EXPECT_TRUE(s.Walkers(s.slots[1]).empty()) << "no next slot: dropped";
    // The slot's walker list and the customer's own current line are separate records: C is off
    // the first, while the second still names slot 1.
    EXPECT_EQ(c->CurrentWaitLine(), s.slots[1]) << "not sent anywhere";
    EXPECT_EQ(s.controller->GetWaitingLine(), s.slots[1]) << "every slot held: the last one";
}

TEST(WaitingLine, TheHeadLeavingAFullLinePullsEveryoneForward) {
    LineScene s(5, 3);
    for (WaitingLine* slot : s.slots)
        EXPECT_TRUE(slot->CommingList().empty()) << "nobody walks to a new slot";
    Customers c = s.Fill({"A", "B", "C", "D", "E"});
    CustomerController *b = c[1], *cc = c[2], *d = c[3], *e = c[4];

    // One call empties the head and shifts the whole line. Only B becomes a holder straight away;
    // C, D and E give up slots 2, 3 and 4 and become walkers to slot 1, now the first free slot,
    // in their old order.
    s.head->MoveHuman(); // A is served and goes
    EXPECT_EQ(s.head->WaitingHuman(), b) << "B holds the head at once";
    EXPECT_EQ(s.Walkers(s.head), (Customers{b}));
    EXPECT_TRUE(s.slots[1]->EnableTarget());
    EXPECT_EQ(s.Walkers(s.slots[1]), (Customers{cc, d, e}));
    for (int k = 2; k < 5; ++k) {
        EXPECT_TRUE(s.slots[k]->EnableTarget()) << k;
        EXPECT_TRUE(s.Walkers(s.slots[k]).empty()) << k;
    }

    // C takes slot 1 and passes D and E on to slot 2. D's arrival there later sends E to slot 3. B
    // already holds the head, so its arrival just takes it off the head's walkers.
    EXPECT_TRUE(s.Arrive(cc));
    EXPECT_EQ(s.Walkers(s.slots[2]), (Customers{d, e}));
    EXPECT_TRUE(s.Arrive(b));
    EXPECT_TRUE(s.Arrive(d));
    EXPECT_EQ(e->CurrentWaitLine(), s.slots[3]);
    EXPECT_TRUE(s.Arrive(e));
    // Four customers remain for five slots, so the last slot ends without a holder.
    const Customers holders = {b, cc, d, e, nullptr};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(s.slots[k]->WaitingHuman(), holders[k]) << k;
        EXPECT_TRUE(s.Walkers(s.slots[k]).empty()) << k;
    }
}

TEST(WaitingLine, ACustomerPulledForwardTwiceBeforeArrivingKeepsTheHead) {
    LineScene s(3, 0);
    s.head->SetTime(5); // the head keeps its customer until the test sends it on
    CustomerController* b = s.Customer("B");
    CustomerController* c = s.Customer("C");
    // Join would choose the free head here, so the slots are given explicitly to leave a gap in
    // front of B and C.
    b->SetDestination(s.slots[1], true);
    ASSERT_TRUE(s.Arrive(b));
    c->SetDestination(s.slots[2], true);
    ASSERT_TRUE(s.Arrive(c));
    // B's idle re-check finds the head free: it gives slot 1 up (C is pulled into it) and walks on.
    s.slots[1]->MoveHuman();
    b->SetDestination(s.head, true);
    ASSERT_EQ(s.slots[1]->WaitingHuman(), c);
    ASSERT_TRUE(s.Arrive(b));
    // C holds slot 1 but is also still listed as walking to it. The pull into the head has to
    // remove that entry, or D's arrival at slot 1 would treat C as a leftover walker and send it
    // back down the line.
    s.head->MoveHuman(); // B is served before C got to slot 1: C is pulled into the head
    ASSERT_EQ(s.head->WaitingHuman(), c);
    EXPECT_TRUE(s.Walkers(s.slots[1]).empty()) << "C no longer walks to slot 1";
    CustomerController* d = s.Customer("D");
    EXPECT_EQ(s.Join(d), s.slots[1]);
    EXPECT_TRUE(s.Arrive(d));
    EXPECT_EQ(s.head->WaitingHuman(), c) << "D arriving at slot 1 does not send C back";
    EXPECT_EQ(c->CurrentWaitLine(), s.head);
    EXPECT_EQ(s.slots[1]->WaitingHuman(), d);
}

TEST(WaitingLine, TheHeadLeavingALineOfTwoKeepsTheWalkersOfTheSecondSlot) {
    LineScene s(2);
    Customers ab = s.Fill({"A", "B"});
    CustomerController* w = s.Customer("W");
    EXPECT_EQ(s.Join(w), s.slots[1]);
    // B moves up from the last slot, which has no slot behind it to refill from. W must stay
    // listed there: the head is already B's, so slot 1 is still the right place to walk to.
    s.head->MoveHuman();
    EXPECT_EQ(s.head->WaitingHuman(), ab[1]);
    EXPECT_EQ(ab[1]->CurrentWaitLine(), s.head);
    EXPECT_TRUE(s.slots[1]->EnableTarget());
    EXPECT_EQ(s.Walkers(s.slots[1]), (Customers{w}));
}

TEST(WaitingLine, TheHeadsTimerPausesForAWorkerAndForWait) {
    LineScene s(3, 3);
    // The time stands still while this is 1 and runs once it is 0. The timer itself still counts
    // as on, as the check after the arrival shows.
    s.head->WorkerState = 1;
    Customers a = s.Fill({"A"});
    EXPECT_TRUE(s.head->TimerOn());
    // 20 frames are 5 s, more than the head's 3 s, so a timer that was not paused would have run
    // out by now.
    s.Frames(20);
    EXPECT_EQ(s.head->m_curTime, 3) << "no worker: the time holds";

    s.head->WorkerState = 0;
    // Four frames of 0.25 s take the time from 3 to 2, the value that must survive the wait below.
    s.Frames(4); // 1 s
    s.head->Wait = true;
    s.Frames(20); // 5 s
    EXPECT_EQ(s.head->m_curTime, 2) << "waiting: the time left is kept";
    s.head->Wait = false;
    // Eight frames use up the remaining 2 s exactly, but the owner is called on the frame after
    // that, so nobody has been served yet.
    s.Frames(8); // the other 2 s
    EXPECT_TRUE(s.served.empty());
    s.Frames(1); // ran out: the owner is called
    EXPECT_EQ(s.served, (Customers{a[0]}));
    EXPECT_FALSE(s.head->TimerOn());
    s.Frames(8);
    EXPECT_EQ(s.served.size(), 1u) << "once per arrival";
}

TEST(WaitingLine, ATimedHeadsGaugeRisesOverTheCustomerAndHidesWhenServed) {
    LineScene s(3, 2);
    Canvas* canvas = s.scene.CreateObject("UI")->AddComponent<Canvas>();
    // This pointer is static and so outlives the scene that holds the canvas; it is reset at the
    // end of the test.
    UIFollow::canvas = canvas;
    GameObject* ui = s.scene.CreateObject("Gauge", &canvas->GetTransform());
    auto* gauge = ui->AddComponent<UIInteraction>();
    gauge->m_gauge = s.scene.CreateObject("Fill", &ui->GetTransform())->AddComponent<Image>();
    // Hidden beforehand, so that the check after the arrival proves the head itself shows the
    // gauge.
    ui->SetActive(false);
    s.head->SetInteraction(gauge);

    CustomerController* a = s.Customer("A");
    s.Join(a);
    EXPECT_TRUE(s.Arrive(a));
    EXPECT_TRUE(ui->ActiveSelf());
    EXPECT_EQ(gauge->m_gauge->FillAmount(), 0);
    EXPECT_EQ(gauge->target, a->Animator()->GetBoneTransform(HumanBone::Head));
    float last = 0;
    // The head's 2 s last eight frames, so the fill must grow on each one and be full on the
    // eighth. The ninth calls the owner and hides the gauge.
    for (int i = 1; i <= 8; ++i) {
        s.Frames(1);
        EXPECT_GT(gauge->m_gauge->FillAmount(), last) << "frame " << i;
        last = gauge->m_gauge->FillAmount();
    }
    EXPECT_EQ(last, 1);
    EXPECT_TRUE(s.served.empty());
    s.Frames(1);
    EXPECT_FALSE(ui->ActiveSelf());
    EXPECT_EQ(s.served, (Customers{a}));
    UIFollow::canvas = nullptr;
}

TEST(WaitingLine, AnUntimedHeadCallsItsOwnerDuringTheArrival) {
    enum class Owner { Keeps, SendsOn, FreesOnly, SeatsAnother, PullsTheNextAndSendsOn };
    struct Case {
        Owner owner;
        // What ArriveHuman must return: whether the arriving customer still holds the head once
        // the owner's callback has run.
        bool settles;
        bool held; // the head still has a customer afterwards
    };
    const Case cases[] = {{Owner::Keeps, true, true},
                          {Owner::SendsOn, false, false},
                          {Owner::FreesOnly, false, false},
                          {Owner::SeatsAnother, false, true},
                          // The next one is pulled into the head: the arrival is not the next one's.
                          {Owner::PullsTheNextAndSendsOn, false, true}};
    for (const Case& k : cases) {
        LineScene s(3, 0);
        WaitingLine* elsewhere = s.slots[2];
        CustomerController* other = s.Customer("Other");
        other->SetDestination(s.slots[2], true);
        CustomerController* next = s.Customer("Next");
        if (k.owner == Owner::PullsTheNextAndSendsOn) {
            next->SetDestination(s.slots[1], true);
            EXPECT_TRUE(s.Arrive(next));
        }
        // With a time of 0 the callback runs inside ArriveHuman, so it can change the line while
        // the arrival is still in progress. It records the customer in served itself.
        s.head->SetCallback([&](CustomerController& c) {
            s.served.push_back(&c);
            if (k.owner == Owner::PullsTheNextAndSendsOn) {
                // MoveHuman has to come first: A no longer holds the head when it is redirected,
                // so SetDestination does not give the head up a second time and take it from the
                // next customer.
                s.head->MoveHuman(); // the next one now holds the head and walks to it
                c.SetDestination(elsewhere, true);
            }
            if (k.owner == Owner::SendsOn || k.owner == Owner::SeatsAnother)
                c.SetDestination(elsewhere, true); // gives the head up itself
            if (k.owner == Owner::FreesOnly) s.head->MoveHuman();
            if (k.owner == Owner::SeatsAnother) s.head->SetWaitingHuman(other); // not walking to the head
        });
        CustomerController* a = s.Customer("A");
        s.Join(a);
        const int name = static_cast<int>(k.owner);
        EXPECT_EQ(s.Arrive(a), k.settles) << name;
        EXPECT_EQ(s.served, (Customers{a})) << name;
        EXPECT_FALSE(s.head->TimerOn()) << name;
        // In the last two cases the head is held although the arrival did not settle, so a holder
        // being present is not enough; it must be the customer that arrived.
        EXPECT_EQ(s.head->WaitingHuman() != nullptr, k.held) << name;
    }
}

TEST(WaitingLine, ACustomerReachingAnUntimedHeadSettlesOnlyIfTheOwnerKeepsIt) {
    for (bool keep : {true, false}) {
        LineScene s(3, 0);
        s.head->SetCallback([&](CustomerController& c) {
            if (!keep) c.SetDestination(s.slots[2], true);
        });
        CustomerController* a = s.Customer("A", false); // walks in the counter's line as a newcomer does
        s.Join(a);
        // Runs at most 40 frames, 10 s, and stops early once the customer is idle at the head or
        // has been sent to another slot.
        for (int i = 0; i < 40 && a->CurrentWaitLine() == s.head && a->HumanState() != HumanState::Idle; ++i)
            s.Frames(1);
        if (keep) {
            EXPECT_EQ(a->HumanState(), HumanState::Idle);
            // Settling includes turning to the slot's own rotation, to within one degree.
            EXPECT_LT(Quaternion::Angle(a->AI()->Rotation(), s.head->CustomerTransform()->Rotation()), 1.0f);
            EXPECT_EQ(s.head->WaitingHuman(), a);
        } else {
            EXPECT_EQ(a->HumanState(), HumanState::Move) << "sent on: it walks";
            EXPECT_EQ(a->CurrentWaitLine(), s.slots[2]);
            EXPECT_TRUE(s.head->EnableTarget());
        }
    }
}

TEST(WaitingLine, ACustomerBackFromItsPoolIsNoLongerTheSlotsCustomer) {
    LineScene s(4, 3);
    Customers ab = s.Fill({"A", "B"});
    CustomerController* y = s.Customer("Y");
    CustomerController* z = s.Customer("Z");
    s.Join(y);
    s.Join(z);

    // B and Y end their journeys and come out again as someone else.
    s.Reuse(ab[1]);
    s.Reuse(y);
    EXPECT_EQ(s.slots[1]->WaitingHuman(), nullptr);
    EXPECT_TRUE(s.slots[1]->EnableTarget());
    EXPECT_EQ(s.Walkers(s.slots[2]), (Customers{z}));

    EXPECT_TRUE(s.Arrive(z));
    EXPECT_TRUE(s.Walkers(s.slots[3]).empty()) << "the stale walker was not sent on";
    // Reuse does not clear the customer's current line, so Y still names slot 2. Had the stale
    // entry been sent on, this would be slot 3.
    EXPECT_EQ(y->CurrentWaitLine(), s.slots[2]);

    // Two newcomers walk to the free slot 1 and one of them is reused on the way. The head is served:
    // slot 1 is free, so the reused B is not pulled forward, and only the live walker moves up.
    CustomerController* v = s.Customer("V");
    CustomerController* w = s.Customer("W");
    EXPECT_EQ(s.Join(w), s.slots[1]);
    EXPECT_EQ(s.Join(v), s.slots[1]);
    // W joined first, so its stale entry sits in front of V's and has to be skipped for V to move
    // up.
    s.Reuse(w);
    s.head->MoveHuman();
    EXPECT_EQ(s.head->WaitingHuman(), nullptr);
    EXPECT_EQ(ab[1]->CurrentWaitLine(), s.slots[1]);
    EXPECT_EQ(s.Walkers(s.head), (Customers{v}));
    EXPECT_EQ(v->CurrentWaitLine(), s.head);
    EXPECT_EQ(w->CurrentWaitLine(), s.slots[1]);
    EXPECT_TRUE(s.Walkers(s.slots[1]).empty());

    // A timed head whose customer has gone calls nobody.
    CustomerController* c = s.Customer("C");
    c->SetDestination(s.head, true);
    EXPECT_TRUE(s.Arrive(c));
    s.Reuse(c);
    // 14 frames are 3.5 s, past the 3 s and the extra frame on which the owner would be called.
    s.Frames(14);
    EXPECT_TRUE(s.served.empty());
    EXPECT_FALSE(s.head->TimerOn());
}

TEST(WaitingLine, TheStateHashFollowsHolderWalkersAndTimer) {
    LineScene s(3, 3);
    // A fresh hasher for each call makes the values comparable: equal slot states must give equal
    // hashes.
    auto hash = [](const WaitingLine* slot) {
        StateHasher h;
        slot->HashState(h);
        return h.Value();
    };
    const std::uint64_t free = hash(s.head);
    CustomerController* a = s.Customer("A");
    s.Join(a);
    const std::uint64_t walkedTo = hash(s.head);
    EXPECT_NE(walkedTo, free);
    s.Arrive(a);
    const std::uint64_t held = hash(s.head);
    EXPECT_NE(held, walkedTo);
    s.Frames(1);
    EXPECT_NE(hash(s.head), held) << "the time left";
    // Putting back the 3 s that A's arrival started with must bring back the earlier hash, so the
    // frame in between leaves no other trace in it.
    s.head->m_curTime = 3;
    EXPECT_EQ(hash(s.head), held);
    s.Reuse(a);
    s.head->m_curTime = 10; // as before the arrival
    EXPECT_EQ(hash(s.head), free) << "a customer on another journey is nobody's here";
}
