/*
 * Pins down which parts of a running game the session's state hash covers. HashAfter plays a new
 * game from the same seed for five seconds, starts a routine, makes one change and takes the hash;
 * the test compares the result with that of an untouched game. No frame runs between the change
 * and the hash, so a difference comes from the change itself and not from what the game makes of
 * it later.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SessionTestRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/PresentationRng.h"
#include "engine/core/Random.h"
#include "game/core/GameManager.h"
#include "game/data/UserDataManager.h"
#include "game/presentation/EffectManager.h"

using session_test::SessionRun;

namespace {

// Has no behaviour of its own; it only gives the test an object to start a routine on.
class Waiter : public engine::Cloneable<Waiter, engine::Behaviour> {};

/// The hash of a game five seconds in, after a routine of `wait` seconds was started and `change`
/// was made.
std::uint64_t HashAfter(const std::function<void(SessionRun&)>& change, float wait = 1.0f) {
    // Set by the function passed to the constructor below, which runs while the session is being
    // built, so it is valid once run exists.
    Waiter* waiter = nullptr;
    SessionRun run(4,
                   [&waiter](engine::Scene& s) { waiter = s.CreateObject("Clock")->AddComponent<Waiter>(); });
    // 300 frames of 1/60 s are five seconds.
    run.Frames(300);
    EXPECT_EQ(GameManager::instance()->GameStep(), GameStep::InGame);
    waiter->Delay(wait, [] {});
    change(run);
    return run.session->StateHash();
}

// Looked up anew on each call, because every run has its own manager and a kept reference would
// outlive it.
UserDataManager& Saved() {
    return *UserDataManager::instance();
}

} // namespace

TEST(SessionStateHash, CoversTheSavedRecordsPosesRoutinesAndTheSimulationStreamButNoLooks) {
    const std::uint64_t base = HashAfter([](SessionRun&) {});
    EXPECT_EQ(HashAfter([](SessionRun&) {}), base) << "the same game must give the same hash";

    struct Case {
        const char* what;
        std::function<void(SessionRun&)> change;
        bool changesHash;
    };
    const Case cases[] = {
        {"money", [](SessionRun&) { Saved().AddMoney(1); }, true},
        {"the player level", [](SessionRun&) { Saved().SetPlayerLv(Saved().PlayerLv() + 1); }, true},
        {"experience", [](SessionRun&) { Saved().SetPlayerExperience(Saved().PlayerExperience() + 1); },
         true},
        {"a facility level",
         [](SessionRun&) { Saved().SetFacilityLv(1000, Saved().GetFacilityLv(1000) + 1); }, true},
        {"sound switched", [](SessionRun&) { Saved().SetSound(!Saved().Sound()); }, false},
        {"vibration switched", [](SessionRun&) { Saved().SetHaptic(!Saved().Haptic()); }, false},
        {"a position",
         [](SessionRun& r) {
             engine::Transform& t = r.session->GetScene().FindObject("MainCamera")->GetTransform();
             t.SetPosition(t.Position() + engine::Vector3{0, 0, 0.01f});
         },
         true},
        {"one extra simulation draw", [](SessionRun&) { engine::Random::Next(); }, true},
        {"one extra presentation draw", [](SessionRun&) { engine::PresentationRng::Next(); }, false},
        {"an effect shown, with its lifetime routine",
         [](SessionRun&) {
             ASSERT_NE(EffectManager::instance()->GenerateEffect(EffectType::Frost), nullptr);
         },
         false},
    };
    // Each case plays its own game from the start, so the changes don't add up.
    for (const Case& c : cases) {
        const std::uint64_t h = HashAfter(c.change);
        if (c.changesHash)
            EXPECT_NE(h, base) << c.what;
        else
            EXPECT_EQ(h, base) << c.what;
    }
    // The same game with 1.5 s instead of 1 s left on the routine must give another hash.
    EXPECT_NE(HashAfter([](SessionRun&) {}, 1.5f), base) << "a routine's time left";
}
