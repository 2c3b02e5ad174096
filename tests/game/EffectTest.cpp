#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "EffectTestScene.h"
#include "engine/visual/Renderer.h"

namespace {

bool InUse(EffectManager* m, Effect* e) {
    // The iterators come from separate calls, so UseList must return a reference to one list and
    // not a copy.
    return std::find(m->UseList().begin(), m->UseList().end(), e) != m->UseList().end();
}

} // namespace

// Generating and starting are separate steps: the manager hands out an active but silent effect,
// and its user calls Initialize. The times below are 0 for the first start, 0.5 for the second and
// 0.8 for the third.
TEST(EffectPool, FirstGenerateInstantiatesAndReuseRestartsTheSameInstance) {
    EffectTestScene t;
    Effect* e = t.manager->GenerateEffect(EffectType::Frost);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(&e->GetGameObject(), t.manager->effectObjects[2]); // a clone, not the template
    EXPECT_EQ(e->EffectType(), EffectType::Frost);
    EXPECT_EQ(e->GetTransform().Parent(), &t.manager->GetTransform());
    EXPECT_TRUE(InUse(t.manager, e));
    e->Initialize(EffectParameters{});
    EXPECT_TRUE(EffectTestScene::Particles(e)->IsPlaying());

    t.RunUntil(0.5);
    engine::GameObject* character = t.Character("Customer");
    // Moved under a character as a user would do, to show that the return brings it back under the
    // manager; left there, it would share the character's fate.
    e->GetTransform().SetParent(&character->GetTransform());
    t.manager->ReturnEffect(e, true);
    EXPECT_TRUE(EffectTestScene::IsIdle(e));
    EXPECT_EQ(e->GetTransform().Parent(), &t.manager->GetTransform());
    EXPECT_FALSE(InUse(t.manager, e));
    ASSERT_EQ(t.manager->Pool(EffectType::Frost).size(), 1u);

    Effect* again = t.manager->GenerateEffect(EffectType::Frost);
    EXPECT_EQ(again, e);
    EXPECT_TRUE(again->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(t.manager->Pool(EffectType::Frost).empty());
    EXPECT_FALSE(EffectTestScene::Particles(e)->IsPlaying()); // the manager does not start effects
    again->Initialize(EffectParameters{});
    EXPECT_TRUE(EffectTestScene::Particles(e)->IsPlaying());

    // A second start while still playing begins the particles again from the start.
    t.RunUntil(0.8);
    // Makes sure the particles have moved on, so that the zero after the restart really comes from
    // the restart.
    ASSERT_GT(EffectTestScene::Particles(e)->Time(), 0.2f);
    again->Initialize(EffectParameters{});
    EXPECT_EQ(EffectTestScene::Particles(e)->Time(), 0.0f);
    EXPECT_TRUE(EffectTestScene::Particles(e)->IsPlaying());
    // ... and its lifetime counts from this start only (0.8 + 1.5, not 0.5 + 1.5).
    t.RunUntil(2.0);
    EXPECT_FALSE(EffectTestScene::IsIdle(e));
    t.RunUntil(2.3);
    EXPECT_TRUE(EffectTestScene::IsIdle(e));
}

TEST(EffectPool, PoolsAreFirstInFirstOutAndADoubleReturnCountsOnce) {
    EffectTestScene t;
    Effect* a = t.manager->GenerateEffect(EffectType::MassageHit);
    Effect* b = t.manager->GenerateEffect(EffectType::MassageHit);
    ASSERT_TRUE(a && b && a != b);
    t.manager->ReturnEffect(a, true);
    t.manager->ReturnEffect(b, true);
    // If this second return of `a` were queued, the pool would hold it twice and later give one
    // instance to two users.
    t.manager->ReturnEffect(a, true);
    ASSERT_EQ(t.manager->Pool(EffectType::MassageHit).size(), 2u);
    EXPECT_TRUE(t.manager->UseList().empty());
    EXPECT_EQ(t.manager->GenerateEffect(EffectType::MassageHit), a);
    EXPECT_EQ(t.manager->GenerateEffect(EffectType::MassageHit), b);
    // Pools are per type: another type is made anew.
    Effect* c = t.manager->GenerateEffect(EffectType::BathHit);
    // BathHit has an empty pool, so the manager has to clone its template even though MassageHit
    // was just served from its own pool.
    EXPECT_TRUE(c != a && c != b);
    // Returned without removeUseList it is idle but still listed as in use.
    t.manager->ReturnEffect(c, false);
    EXPECT_TRUE(EffectTestScene::IsIdle(c));
    EXPECT_TRUE(InUse(t.manager, c));
}

// A timer left over from an earlier use must not end a later one. The first start at 0 would end
// at 1.5, but the effect goes back at 0.5 and starts again at 1.0, so it has to last until 2.5.
TEST(EffectPool, LifetimeFollowsOnlyTheLatestStart) {
    EffectTestScene t(1.5f);
    Effect* e = t.manager->GenerateEffect(EffectType::ChangeCloth);
    e->Initialize(EffectParameters{});
    t.RunUntil(0.5);
    e->ReturnEffect(); // its user gives it back early
    EXPECT_TRUE(EffectTestScene::IsIdle(e));
    t.RunUntil(1.0);
    ASSERT_EQ(t.manager->GenerateEffect(EffectType::ChangeCloth), e);
    e->Initialize(EffectParameters{});
    t.RunUntil(1.5); // the first start's timer would have ended here
    EXPECT_FALSE(EffectTestScene::IsIdle(e));
    // One frame before the end it must still run and at 2.5 it must be idle, which pins the end to
    // a single frame.
    t.RunUntil(2.5 - EffectTestScene::kFrame);
    EXPECT_FALSE(EffectTestScene::IsIdle(e));
    t.RunUntil(2.5);
    EXPECT_TRUE(EffectTestScene::IsIdle(e));
    EXPECT_EQ(t.manager->Pool(EffectType::ChangeCloth).size(), 1u);
    EXPECT_TRUE(t.manager->UseList().empty());
}

// A lifetime of zero means no timer at all, not an immediate end: after ten seconds the effect is
// still out and listed.
TEST(EffectPool, ZeroTimeEffectStaysUntilReturned) {
    EffectTestScene t(0.0f);
    Effect* e = t.manager->GenerateEffect(EffectType::Homecomming);
    e->Initialize(EffectParameters{});
    t.RunUntil(10.0);
    EXPECT_FALSE(EffectTestScene::IsIdle(e));
    EXPECT_TRUE(InUse(t.manager, e));
}

TEST(EffectPool, TypeWithoutTemplateYieldsNothingAndSaysSo) {
    EffectTestScene t;
    // Keeps the templates for types 0 to 2, so Dust (8) lies past the end of the list. None has no
    // template in any case.
    t.manager->effectObjects.resize(3);
    std::vector<std::string> errors;
    // The hook captures `errors` by reference, so it must be removed before the test ends. That is
    // why the removal comes before the ASSERT, which could return early. The text is copied
    // because a view need not outlive the call.
    int hook = engine::Log::AddHook([&](std::string_view m, std::string_view, engine::LogLevel l) {
        if (l == engine::LogLevel::Error) errors.emplace_back(m);
    });
    engine::Log::SetConsole(false);
    EXPECT_EQ(t.manager->GenerateEffect(EffectType::Dust), nullptr);
    EXPECT_EQ(t.manager->GenerateEffect(EffectType::None), nullptr);
    engine::Log::SetConsole(true);
    engine::Log::RemoveHook(hook);
    EXPECT_TRUE(t.manager->UseList().empty());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("effect type 8"), std::string::npos);
}

TEST(EmojiPool, OneEmojiPerCharacterUntilItsLifetimeEnds) {
    EffectTestScene t(1.5f, 2.0f);
    engine::GameObject* a = t.Character("A");
    engine::GameObject* b = t.Character("B");
    Effect* first = t.manager->GenerateEmojiEffect(a, EffectType::Emoji_Sauna);
    ASSERT_NE(first, nullptr);
    // GenerateEmojiEffect only reserves the emoji for the character; attaching and starting it is
    // left to the caller, which passes the character as the parameter.
    first->GetTransform().SetParent(&a->GetTransform());
    const EffectParameter p[] = {a};
    first->Initialize(p);
    // The cast is valid only because emoji types are made from objects that carry an Effect_Emoji.
    EXPECT_EQ(static_cast<Effect_Emoji*>(first)->Parent(), a);

    // A second request for A yields nothing and changes nothing; B is independent.
    std::size_t used = t.manager->UseList().size();
    // A different type is asked for on purpose: the limit is per character, not per type. The list
    // and pool checks show that no instance was made and then put aside.
    EXPECT_EQ(t.manager->GenerateEmojiEffect(a, EffectType::Emoji_Common), nullptr);
    EXPECT_EQ(t.manager->UseList().size(), used);
    EXPECT_TRUE(t.manager->Pool(EffectType::Emoji_Common).empty());
    EXPECT_NE(t.manager->GenerateEmojiEffect(b, EffectType::Emoji_Common), nullptr);

    t.RunUntil(2.0 - EffectTestScene::kFrame);
    EXPECT_TRUE(t.manager->HasEmoji(a));
    t.RunUntil(2.0);
    EXPECT_FALSE(t.manager->HasEmoji(a));
    EXPECT_TRUE(EffectTestScene::IsIdle(first));
    EXPECT_EQ(first->GetTransform().Parent(), &t.manager->GetTransform());
    // The end of the lifetime frees the character as well as the emoji, so the same request works
    // again and gets the pooled instance.
    EXPECT_EQ(t.manager->GenerateEmojiEffect(a, EffectType::Emoji_Sauna), first);
}

TEST(EmojiPool, ClearingACharacterReturnsItsEmoji) {
    EffectTestScene t;
    engine::GameObject* a = t.Character("A");
    // With a single type in the list the pick is certain, so the test knows which pool to look in.
    Effect* e = t.manager->GenerateRandomEmoji(*a, 1.0f, std::vector<EffectType>{EffectType::Emoji_Exit1});
    ASSERT_NE(e, nullptr);
    t.RunUntil(0.5);
    // The emoji is cleared before the character is switched off, and it must end up under the
    // manager rather than under an inactive object.
    t.manager->ClearEmoji(a);
    a->SetActive(false); // the customer goes back to its pool
    EXPECT_FALSE(t.manager->HasEmoji(a));
    EXPECT_TRUE(EffectTestScene::IsIdle(e));
    EXPECT_EQ(e->GetTransform().Parent(), &t.manager->GetTransform());
    EXPECT_EQ(t.manager->Pool(EffectType::Emoji_Exit1).size(), 1u);
    EXPECT_TRUE(t.manager->UseList().empty());
    t.manager->ClearEmoji(a); // nothing left to clear
    EXPECT_EQ(t.manager->Pool(EffectType::Emoji_Exit1).size(), 1u);
}

// Instances are reused, so a plain pointer cannot tell a holder that its effect now belongs to
// someone else. A handle stands for one use: it yields null once that use ends, even when the same
// instance is handed out again.
TEST(EffectPool, AHoldersHandleGoesStaleWhenTheEffectReturnsByItselfAndWhenItIsReused) {
    EffectTestScene t(1.5f);
    Effect* dust = t.manager->GenerateEffect(EffectType::Dust);
    dust->Initialize(EffectParameters{});
    EffectHandle held = t.manager->Handle(dust); // a customer keeps its cloud
    EXPECT_EQ(held.Get(), dust);
    t.RunUntil(1.5); // its lifetime gives it back
    ASSERT_TRUE(EffectTestScene::IsIdle(dust));
    EXPECT_EQ(held.Get(), nullptr);

    // Another customer gets the same instance: the first customer's handle stays stale.
    ASSERT_EQ(t.manager->GenerateEffect(EffectType::Dust), dust);
    EffectHandle other = t.manager->Handle(dust);
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_EQ(other.Get(), dust);
    t.manager->ReturnEffect(dust, true);
    t.manager->ReturnEffect(dust, true); // a second return changes nothing
    EXPECT_EQ(other.Get(), nullptr);
    EXPECT_EQ(t.manager->Pool(EffectType::Dust).size(), 1u);
    // An idle effect has no current use to refer to, so its handle is empty, just like the handle
    // for null.
    EXPECT_TRUE(t.manager->Handle(dust).Empty());
    EXPECT_TRUE(t.manager->Handle(nullptr).Empty());
}

// The list promises no order, so sorted copies are compared; what counts is that each return
// removes that one effect and no other. `e` keeps the original order for indexing, while `want`
// shrinks along with the list.
TEST(EffectPool, TheUseListKeepsExactlyTheEffectsInUseWhateverOrderTheyReturn) {
    EffectTestScene t(0.0f);
    std::vector<Effect*> e;
    for (int i = 0; i < 5; ++i)
        e.push_back(t.manager->GenerateEffect(EffectType::Shower));
    auto listed = [&] {
        std::vector<Effect*> l = t.manager->UseList();
        std::sort(l.begin(), l.end());
        return l;
    };
    std::vector<Effect*> want = e;
    for (int k : {1, 4, 0, 3, 2}) { // from the middle, the end, the front
        t.manager->ReturnEffect(e[k], true);
        std::erase(want, e[k]);
        std::sort(want.begin(), want.end());
        EXPECT_EQ(listed(), want) << "after returning " << k;
    }
    // Out again in the order they went back, each listed once.
    for (int k : {1, 4, 0, 3, 2})
        EXPECT_EQ(t.manager->GenerateEffect(EffectType::Shower), e[k]);
    EXPECT_EQ(t.manager->UseList().size(), 5u);
}

TEST(EffectPool, ReserveMakesIdleEffectsUpToTheCountWhichLaterGeneratesHandOutWithoutMakingMore) {
    EffectTestScene t;
    Effect* out = t.manager->GenerateEffect(EffectType::Dust); // one in use counts toward the room
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(t.manager->Reserve(EffectType::Dust, 4));
    // The count covers effects in use as well as idle ones: one is out, so reserving 4 makes 3.
    EXPECT_EQ(t.manager->Pool(EffectType::Dust).size(), 3u);
    EXPECT_EQ(t.manager->UseList().size(), 1u) << "the reserved ones are idle, not in use";
    std::vector<Effect*> idle;
    for (std::size_t i = 0; i < 3; ++i) {
        Effect* e = t.manager->Pool(EffectType::Dust)[i];
        EXPECT_TRUE(EffectTestScene::IsIdle(e));
        EXPECT_EQ(&e->GetTransform().Parent()->GetGameObject(), &t.manager->GetGameObject());
        // The pointers are copied because the pool empties as the effects are handed out below.
        idle.push_back(e);
    }
    ASSERT_TRUE(t.manager->Reserve(EffectType::Dust, 2)); // already room for more: nothing made
    EXPECT_EQ(t.manager->Pool(EffectType::Dust).size(), 3u);
    // An unchanged object count shows that the next three generates cloned nothing.
    const std::size_t objects = t.scene.Objects().size();
    for (Effect* expected : idle)
        EXPECT_EQ(t.manager->GenerateEffect(EffectType::Dust), expected);
    EXPECT_EQ(t.scene.Objects().size(), objects) << "the reserved effects were handed out";

    // Reserve needs a template just as GenerateEffect does, and reports a missing one by returning
    // false. The console is off meanwhile to keep the expected error out of the test output.
    t.manager->effectObjects.resize(3); // no template for the homecoming effect any more
    engine::Log::SetConsole(false);
    EXPECT_FALSE(t.manager->Reserve(EffectType::Homecomming, 1));
    engine::Log::SetConsole(true);
}

namespace {

/// An emoji template as the shipped ones are made: an Effect_Emoji over a bubble (a renderer) with
/// its label, at `height` over the character.
engine::GameObject* Bubble(EffectTestScene& t, const std::string& label, float time, float height) {
    engine::GameObject* root = t.scene.CreateTemplate("Bubble " + label);
    root->AddComponent<Effect_Emoji>()->time = time;
    engine::GameObject* bubble = t.scene.CreateObject("Bubble", &root->GetTransform());
    bubble->GetTransform().SetLocalPosition({0, height, 0});
    bubble->AddComponent<engine::Renderer>()->EditLook().label = label;
    return root;
}

const std::string& Label(const Effect* e) {
    return e->GetGameObject().GetComponentInChildren<engine::Renderer>(true)->GetLook().label;
}

} // namespace

TEST(EmojiPool, KindsThatLookAlikeShareOnePoolAndAnEmojiTakesOnTheLookOfTheKindItShows) {
    EffectTestScene t;
    auto set = [&](EffectType kind, engine::GameObject* look) {
        t.manager->effectObjects[static_cast<std::size_t>(kind)] = look;
    };
    set(EffectType::Emoji_Common, Bubble(t, ":)", 2.0f, 2.3f));
    set(EffectType::Emoji_Exit1, Bubble(t, "Bye", 1.0f, 2.5f));
    set(EffectType::Emoji_Enter1, Bubble(t, "Hi!", 2.0f, 2.3f));
    engine::GameObject* a = t.Character("A");
    engine::GameObject* b = t.Character("B");

    Effect* bye = t.manager->GenerateRandomEmoji(*a, 1, std::vector<EffectType>{EffectType::Emoji_Exit1});
    ASSERT_NE(bye, nullptr);
    EXPECT_EQ(Label(bye), "Bye");
    t.RunUntil(1.0); // the Exit1 lifetime
    ASSERT_TRUE(EffectTestScene::IsIdle(bye));
    EXPECT_EQ(t.manager->Pool(EffectType::Emoji_Common).size(), 1u) << "one pool for the three kinds";
    EXPECT_EQ(t.manager->Pool(EffectType::Emoji_Enter1).size(), 1u);

    // The same emoji comes back as another kind, with that kind's label, place and lifetime.
    Effect* hi = t.manager->GenerateRandomEmoji(*a, 1, std::vector<EffectType>{EffectType::Emoji_Enter1});
    ASSERT_EQ(hi, bye);
    EXPECT_EQ(hi->EffectType(), EffectType::Emoji_Enter1);
    EXPECT_EQ(Label(hi), "Hi!");
    const engine::Transform* bubble = hi->GetTransform().Children()[0];
    EXPECT_FLOAT_EQ(bubble->LocalPosition().y, 2.3f);
    t.RunUntil(2.5);
    EXPECT_FALSE(EffectTestScene::IsIdle(hi)) << "the Enter1 lifetime, 2 s";
    EXPECT_FALSE(t.manager->Handle(hi).Empty());

    // A kind unlike the rest (this scene's particle emoji) keeps a pool of its own.
    Effect* sauna = t.manager->GenerateEmojiEffect(b, EffectType::Emoji_Sauna);
    ASSERT_NE(sauna, nullptr);
    EXPECT_NE(sauna, hi);
    t.manager->ReturnEmojiEffect(b, sauna);
    EXPECT_EQ(t.manager->Pool(EffectType::Emoji_Sauna).size(), 1u);
    EXPECT_TRUE(t.manager->Pool(EffectType::Emoji_Common).empty());
}

TEST(EmojiPool, RoomForASharedKindSkipsTheSerialsItsOwnPoolWouldHaveTaken) {
    // The state hash names characters by their serials: what comes after the room keeps its numbers.
    EffectTestScene t;
    for (EffectType kind : {EffectType::Emoji_Common, EffectType::Emoji_Exit1, EffectType::Emoji_Enter1})
        t.manager->effectObjects[static_cast<std::size_t>(kind)] = Bubble(t, "o", 2.0f, 2.3f);
    const std::uint64_t first = t.scene.CreateObject("Before")->Serial();
    ASSERT_TRUE(t.manager->Reserve(EffectType::Emoji_Common, 2));
    ASSERT_TRUE(t.manager->Reserve(EffectType::Emoji_Exit1, 2));
    ASSERT_TRUE(t.manager->Reserve(EffectType::Emoji_Enter1, 3));
    EXPECT_EQ(t.manager->Pool(EffectType::Emoji_Common).size(), 3u) << "one pool, room for three";
    // Two objects to a bubble; seven bubbles counted, three made.
    EXPECT_EQ(t.scene.CreateObject("After")->Serial(), first + 1 + 7 * 2);
}

namespace {

/// Serials of the objects a sequence of takes and returns of showers makes, with `ahead` showers made
/// ahead at the start: the root and particle child of each effect taken, and a marker made after.
std::vector<std::uint64_t> SerialsOfShowers(std::size_t ahead, std::size_t& aheadLeft, bool& sorted) {
    EffectTestScene t;
    const int holder = 0;
    const std::size_t objects = t.scene.Objects().size();
    EXPECT_TRUE(t.manager->MakeAhead(EffectType::Shower, ahead, &holder));
    EXPECT_TRUE(t.manager->MakeAhead(EffectType::Shower, ahead, &holder)) << "asking again makes none";
    EXPECT_EQ(t.scene.Objects().size(), objects) << "held back, out of the scene's objects";
    std::vector<std::uint64_t> serials{t.scene.CreateObject("Before")->Serial()};
    Effect* a = t.manager->GenerateEffect(EffectType::Shower);
    Effect* b = t.manager->GenerateEffect(EffectType::Shower);
    t.manager->ReturnEffect(a, true);
    Effect* again = t.manager->GenerateEffect(EffectType::Shower); // the returned one, not a held-back one
    EXPECT_EQ(again, a);
    Effect* c = t.manager->GenerateEffect(EffectType::Shower);
    for (Effect* e : {a, b, c}) {
        EXPECT_TRUE(e->GetGameObject().ActiveSelf());
        e->Initialize(EffectParameters{});
        EXPECT_TRUE(EffectTestScene::Particles(e)->IsPlaying());
        serials.push_back(e->GetGameObject().Serial());
        serials.push_back(EffectTestScene::Particles(e)->GetGameObject().Serial());
    }
    serials.push_back(t.scene.CreateObject("After")->Serial());
    t.RunUntil(2.0);
    EXPECT_TRUE(t.manager->UseList().empty()) << "their lifetimes ran out";
    aheadLeft = t.manager->AheadCount(EffectType::Shower);
    const auto& all = t.scene.Objects();
    sorted = std::is_sorted(all.begin(), all.end(),
                            [](const auto& x, const auto& y) { return x->Serial() < y->Serial(); });
    return serials;
}

} // namespace

TEST(EffectPool, EffectsMadeAheadTakeTheSerialsANewOneWouldHaveHadWhenFirstTaken) {
    // The state hash names characters by their serials: making ahead must not move them.
    std::size_t left = 0;
    bool sorted = false;
    const std::vector<std::uint64_t> made = SerialsOfShowers(0, left, sorted);
    for (std::size_t ahead : {1u, 2u, 5u}) {
        SCOPED_TRACE("made ahead: " + std::to_string(ahead));
        EXPECT_EQ(SerialsOfShowers(ahead, left, sorted), made);
        EXPECT_EQ(left, ahead - std::min<std::size_t>(ahead, 3)) << "three made in all";
        EXPECT_TRUE(sorted) << "the scene's objects stay in serial order";
    }
}
