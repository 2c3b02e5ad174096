// The NPC manager: the spawn timer and the stage's limit, the first-in-first-out pools with their
// handles, giving customers back, workers by role, graph tags and the skin sets.

#include <gtest/gtest.h>

#include <algorithm>

#include "CustomerTestScene.h"
#include "game/core/GameEnumNames.h"
#include "game/core/StartupList.h"
#include "game/money/MoneyLedger.h"
#include "game/people/WorkerController.h"

using C = CustomerTestScene;

namespace {

/// A counter admitting 3 customers (3 slots), the customer template, a cashier template, and a
/// customer row without visits for every player level.
struct Spawning : C {
    // Tests switch its serves flag off to make customers who find nothing to do.
    TestFacility* counter;
    engine::GameObject* cashier;
    // The templates and tables are filled in before Open, so the house opens with everything a
    // spawn needs. Passing false leaves the house closed for a test that starts the stage itself.
    explicit Spawning(bool start = true) {
        counter = AddServing(1000, 1, 3, {10, 0, 4});
        npc->m_customer = scene.CreateTemplate("Customer");
        Dress(scene, npc->m_customer);
        cashier = npc->m_cashier = scene.CreateTemplate("Cashier");
        cashier->AddComponent<engine::NavAgent>();
        cashier->AddComponent<engine::NavSeeker>();
        scene.CreateObject("Model", &cashier->GetTransform())->AddComponent<engine::Animator>();
        cashier->AddComponent<WorkerController>();
        CustomerInfo row;
        row.Rate = 100;
        HouseTables({row}, 3);
        // Both ends of the range are equal, so the random wait is exactly one second and the frame
        // counts below can be predicted.
        vars->CustomerGenerateTime = {1, 1};
        if (start) Open();
    }
    int Customers() const { return static_cast<int>(npc->InUse(NPCType::Customer).size()); }
    // The cast is unchecked: it relies on the Customer list holding only customer controllers. The
    // index must be below Customers().
    CustomerController* InUseCustomer(int i) const {
        return static_cast<CustomerController*>(npc->InUse(NPCType::Customer)[i]);
    }
};

} // namespace

TEST(NPCManagerSpawn, TheFirstCustomerComesOnTheFirstFrameAndTheTimerStandsWhileTheHouseIsFull) {
    Spawning t;
    ASSERT_EQ(t.stage->CurrentCustomerMaxCount(), 3);
    // With generation off, even a first interval of 0 must not let anybody in.
    t.Frames(5);
    EXPECT_EQ(t.Customers(), 0) << "generation is off until the stage has started";
    t.npc->Generate = true;
    t.Frame();
    ASSERT_EQ(t.Customers(), 1) << "the first interval is 0";
    CustomerController* first = t.InUseCustomer(0);
    EXPECT_EQ(&first->GetTransform().Parent()->GetGameObject(), &t.npc->GetGameObject());
    const engine::Vector3 p = first->GetTransform().Position();
    // Either spawn point may be chosen, so the distance to the nearer of the two is what counts.
    const float near =
        std::min((p - t.spawns[0]->Position()).Magnitude(), (p - t.spawns[1]->Position()).Magnitude());
    EXPECT_LT(near, 0.1f) << "placed at a spawn point (and one frame's walk from it)";
    EXPECT_EQ(first->CustomerState(), CustomerState::Enter);
    EXPECT_EQ(first->Handle().Get(), first);

    // Two more customers at one second each need 2 s; the extra 0.1 s leaves room for frame
    // rounding.
    ASSERT_TRUE(t.RunUntil([&] { return t.Customers() == 3; }, 2.1f));
    t.Frames(5 * 60);
    EXPECT_EQ(t.Customers(), 3) << "never more than the stage admits";
    // This counts customers ever generated, so it would also reveal one who came and left again
    // while the house was full.
    EXPECT_EQ(t.npc->SpawnedCount(), 3);

    // A place frees: the next one comes a whole interval later (the timer was reset at the last
    // generation and has stood still since).
    t.npc->ReturnCustomer(*first);
    // The cap of 200 frames ends the loop if nobody comes, and the upper bound below then fails
    // instead of the test hanging.
    int frames = 0;
    while (t.Customers() < 3 && frames < 200) {
        t.Frame();
        ++frames;
    }
    // One second is about 60 frames. Had the timer run on during the five full seconds, the wait
    // would already be over and the newcomer would appear after a frame or so.
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 62);
}

TEST(NPCManagerSpawn, PoolsAreFirstInFirstOutAndAReturnedTurnsHandleGoesStale) {
    Spawning t;
    CustomerController* a = t.npc->GenerateCustomer();
    CustomerController* b = t.npc->GenerateCustomer();
    ASSERT_TRUE(a && b && a != b);
    // Taken before the return, since this handle names the turn that is about to end.
    const CustomerHandle oldA = a->Handle();
    // The emoji and the dust are put on so that the return has something to clear; without them
    // the checks on both further down would prove nothing.
    t.manager->GenerateRandomEmoji(a->GetGameObject(), 1, std::vector<EffectType>{EffectType::Emoji_Common});
    a->ActiveEffectDust(true);
    ASSERT_TRUE(t.manager->HasEmoji(&a->GetGameObject()));

    t.npc->ReturnCustomer(*a);
    t.npc->ReturnCustomer(*b);
    t.npc->ReturnCustomer(*b); // a second return changes nothing
    // Three calls but two returns: the repeated one is neither counted nor queued. If b were
    // queued twice, the pool would hold 3 and two later callers would share one customer.
    EXPECT_EQ(t.npc->ReturnedCount(), 2);
    EXPECT_EQ(t.Customers(), 0);
    ASSERT_EQ(t.npc->CustomerPool().size(), 2u);
    EXPECT_EQ(t.npc->CustomerPool()[0], a);
    EXPECT_EQ(oldA.Get(), nullptr);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_FALSE(a->AI()->IsOn());
    EXPECT_FALSE(a->HasEffectDust());
    EXPECT_FALSE(t.manager->HasEmoji(&a->GetGameObject())) << "its emoji went back with it";

    EXPECT_EQ(t.npc->GenerateCustomer(), a) << "returned first, reused first";
    EXPECT_EQ(t.npc->GenerateCustomer(), b);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(a->Handle().Get(), a);
    // The object is the same but the turn is new, so code still holding the old handle cannot
    // mistake the new customer for the one it knew.
    EXPECT_NE(a->Handle(), oldA);
    EXPECT_EQ(oldA.Get(), nullptr) << "the old turn stays over";
    EXPECT_EQ(a->CustomerState(), CustomerState::Enter) << "a new journey";
}

TEST(NPCManagerSpawn, WithoutATemplateOrASpawnPointThereIsAnErrorLineAndNoCustomer) {
    // Each case pairs one way of spoiling a working scene with a piece of the error line it must
    // produce.
    struct Case {
        const char* what;
        void (*breakIt)(Spawning&);
    };
    const Case cases[] = {
        {"m_customer", [](Spawning& t) { t.npc->m_customer = nullptr; }},
        {"has no CustomerController",
         [](Spawning& t) { t.npc->m_customer = t.scene.CreateTemplate("Empty"); }},
        {"spawn point", [](Spawning& t) { t.stage->m_npcGenerateTransforms.clear(); }},
        {"no customer row", [](Spawning& t) { t.HouseTables({}); }},
    };
    for (const Case& k : cases) {
        Spawning t;
        k.breakIt(t);
        EXPECT_EQ(t.npc->GenerateCustomer(), nullptr) << k.what;
        // Counted before the timer runs, so exactly one line belongs to the single direct call.
        EXPECT_EQ(t.log.CountContaining(k.what, engine::LogLevel::Error), 1) << k.what;
        t.npc->Generate = true;
        // Three seconds at a one-second interval give the timer several chances to try again with
        // the broken setup.
        t.Frames(3 * 60);
        EXPECT_EQ(t.Customers(), 0);
        // One is allowed because a customer may have been made before the missing part was
        // noticed. It must then wait in the pool for the next attempt rather than be joined by
        // another.
        EXPECT_LE(t.npc->CustomerPool().size(), 1u) << "nothing made again and again";
    }
}

TEST(NPCManagerWorkers, AWorkerOfARoleWithATemplateIsMadeAtItsPostAndOthersAreErrors) {
    Spawning t;
    engine::Transform* post = &t.scene.CreateObject("Post")->GetTransform();
    post->SetPosition({5, 0, 5});
    WorkerController* w = t.npc->GenerateWorker(NPCType::Cashier, post);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetTransform().Position(), post->Position());
    EXPECT_EQ(t.npc->InUse(NPCType::Cashier), std::vector<AIController*>{w});
    EXPECT_EQ(&w->GetTransform().Parent()->GetGameObject(), &t.npc->GetGameObject());
    EXPECT_FALSE(w->AI()->HasDestination()) << "initialised: the agent waits for its first walk";
    EXPECT_EQ(w->NPCType(), NPCType::Cashier);
    // Customer has a template in this scene, but it is no worker template, so the role is refused
    // like the two with none.
    for (NPCType role : {NPCType::Customer, NPCType::None, NPCType::Scrub}) {
        EXPECT_EQ(t.npc->GenerateWorker(role, post), nullptr);
        // The role's name is part of the text searched for, so each role finds just its own line
        // even though the log keeps the earlier ones.
        EXPECT_EQ(t.log.CountContaining("no worker template for the role " + engine::EnumText(role),
                                        engine::LogLevel::Error),
                  1);
    }
}

TEST(NPCManagerTags, TheStageMaskReachesEveryCharacterInUseWithItsOwnTags) {
    Spawning t;
    WorkerController* w =
        t.npc->GenerateWorker(NPCType::Cashier, &t.scene.CreateObject("Post")->GetTransform());
    CustomerController* c = t.npc->GenerateCustomer();
    CustomerController* gone = t.npc->GenerateCustomer();
    t.npc->ReturnCustomer(*gone);
    // Set after the return to a value the update would not produce, so finding it unchanged proves
    // that the pooled customer was passed over.
    gone->Seeker()->SetTraversableTags(0xF0);
    c->AddGraphUpdateTag(1);
    t.npc->UpdateGraphTag(6);
    // The mask 6 is binary 110 and the lowest bit is added on top, which gives 111, or 7.
    EXPECT_EQ(w->Seeker()->TraversableTags(), 7u);
    EXPECT_EQ(c->Seeker()->TraversableTags(), 7u);
    EXPECT_EQ(gone->Seeker()->TraversableTags(), 0xF0u) << "only characters in use";
    // The stage hands every new mask over.
    w->Seeker()->SetTraversableTags(0xFF);
    // The worker's mask was just filled with 0xFF, so the match below can only come from the stage
    // handing its own mask over.
    t.stage->SetGraphUpdateTag();
    EXPECT_EQ(w->Seeker()->TraversableTags(), static_cast<engine::NavMask>(t.stage->Tag() | 1));
}

TEST(NPCManagerSkin, TheSignOfTheTemperatureChoosesTheSkinSet) {
    Spawning t;
    engine::Renderer* skin = t.scene.CreateObject("Skin")->AddComponent<engine::Renderer>();
    // The values just beside zero show that there is no neutral band around it. The last case goes
    // from hot back to cold: the set is replaced each time, so the material count stays at 2
    // instead of growing.
    const std::pair<float, const char*> cases[] = {
        {-0.01f, "SkinCold1"}, {0.0f, "SkinNone1"}, {0.01f, "SkinHot1"}, {-1.0f, "SkinCold1"}};
    for (auto [temperature, second] : cases) {
        t.npc->SetBodyTemperature(*skin, temperature);
        ASSERT_EQ(skin->Materials().size(), 2u);
        EXPECT_EQ(skin->GetMaterial(1)->Name(), second) << temperature;
    }
}

TEST(NPCManagerSpawn, ACustomerReachingItsExitPointGoesBackToThePool) {
    Spawning t;
    // Switched off before the customer is generated, because it picks its first goal during
    // generation and is already leaving when the call returns.
    t.counter->serves = false; // nothing to do: every customer walks out again
    CustomerController* c = t.npc->GenerateCustomer();
    ASSERT_EQ(c->CustomerState(), CustomerState::Exit);
    // Generation is still off here, so the count can only fall and nobody takes the returned
    // customer out of the pool again.
    ASSERT_TRUE(t.RunUntil([&] { return t.Customers() == 0; }, 10));
    EXPECT_EQ(t.npc->ReturnedCount(), 1);
    EXPECT_FALSE(c->GetGameObject().ActiveSelf());
    EXPECT_EQ(t.npc->CustomerPool()[0], c);
}

TEST(NPCManagerStart, TheStageStartSwitchesGenerationOnAndNotesTheStartMoney) {
    // The house is left closed, so that StartStage below is what opens it.
    Spawning t(false);
    auto* ledger = t.scene.CreateObject("MoneyLedger")->AddComponent<MoneyLedger>();
    // The levels and the money go in after Load and before StartStage, which reads them: the
    // ledger must note 77 and not the amount of an empty save.
    t.data->Load({});
    for (auto [no, lv] : t.levels)
        t.data->SetFacilityLv(no, lv);
    t.data->SetMoney(77);
    EXPECT_FALSE(t.npc->Generate);
    StartupList::StartStage(*t.game);
    EXPECT_TRUE(t.stage->Initialized());
    EXPECT_TRUE(t.npc->Generate);
    EXPECT_EQ(ledger->StartMoney(), 77);
    // The first interval is 0, so one frame is enough.
    t.Frame();
    EXPECT_EQ(t.Customers(), 1);
}

TEST(NPCManagerSpawn, EachCustomerMadeBringsOneEmojiOfEveryKindSoACrowdShowsThemWithoutMakingMore) {
    Spawning t;
    std::vector<CustomerController*> customers;
    for (int i = 0; i < 3; ++i)
        customers.push_back(t.npc->GenerateCustomer());
    // This walk relies on the emoji kinds standing together at the end of the enum, from
    // Emoji_Common up to the count.
    for (int e = static_cast<int>(EffectType::Emoji_Common); e < EffectTypeCount; ++e) {
        const auto kind = static_cast<EffectType>(e);
        SCOPED_TRACE(engine::EnumText(kind));
        const auto idle = t.manager->Pool(kind);
        ASSERT_EQ(idle.size(), 3u) << "one for each customer there is";
        // The idle effects are noted before any is handed out, so each one shown can be looked up
        // among those that existed beforehand.
        std::vector<Effect*> ready;
        for (std::size_t i = 0; i < idle.size(); ++i)
            ready.push_back(idle[i]);
        // Every customer shows this kind at once: the pool hands out what it made, nothing new.
        const EffectType only[] = {kind};
        for (CustomerController* c : customers) {
            Effect* shown = t.manager->GenerateRandomEmoji(c->GetGameObject(), 1, only);
            ASSERT_NE(shown, nullptr);
            EXPECT_NE(std::find(ready.begin(), ready.end(), shown), ready.end());
        }
        // Clearing takes this kind off again, so the next kind starts with customers who show
        // nothing.
        for (CustomerController* c : customers)
            t.manager->ClearEmoji(&c->GetGameObject());
    }
}
