/*
 * Checks state hashing at two levels. First, single values are fed to a hasher to see that tiny
 * differences round away and real ones do not. Then identically built stages are each given one
 * change and hashed: a change to the simulation must move the hash off the common base value,
 * while one to presentation, or one too small to survive rounding, must leave it there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Loop.h"
#include "engine/core/PresentationRng.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneStateHash.h"
#include "engine/core/StateHasher.h"
#include "engine/input/Joystick.h"

using engine::StateHasher;
using engine::Vector3;

namespace {

std::uint64_t HashOf(const std::function<void(StateHasher&)>& mix) {
    StateHasher h;
    mix(h);
    return h.Value();
}

class Walk : public engine::Cloneable<Walk, engine::Behaviour> {};

/// A look: it and what hangs below it are presentation.
class Sparkle : public engine::Cloneable<Sparkle, engine::Behaviour> {
  public:
    bool IsPresentation() const override { return true; }
};

/// A small started scene: a walker with a stick and a waiting routine, a sparkle (presentation) with
/// a child and a routine of its own. Frames run at 1/50 s.
struct Stage {
    // Declared before the loop, which is built from it: members are initialised in this order and
    // destroyed in reverse. The pointers below refer to objects created in this scene.
    engine::Scene scene;
    engine::Loop loop{scene, 0.02f};
    engine::GameObject* walker = nullptr;
    engine::Behaviour* walk = nullptr;
    engine::Joystick* stick = nullptr;
    engine::GameObject* sparkle = nullptr;
    Sparkle* look = nullptr;

    Stage() {
        // The generator is shared by the whole process and its state counts in the hash. Seeding
        // it here makes every Stage start equal, whatever an earlier one drew.
        engine::Random::Seed(3);
        walker = scene.CreateObject("Walker");
        walker->GetTransform().SetPosition({1, 0, 2});
        walk = walker->AddComponent<Walk>();
        stick = walker->AddComponent<engine::Joystick>();
        scene.CreateObject("Hat", &walker->GetTransform());
        sparkle = scene.CreateObject("Sparkle");
        look = sparkle->AddComponent<Sparkle>();
        scene.CreateObject("Glint", &sparkle->GetTransform());
        scene.Begin();
        // The three frames below take 0.06 s in all, so this routine and the next are both still
        // waiting when the hash is taken.
        walk->Delay(1.0f, [] {});
        look->Delay(0.5f, [] {});
        for (int i = 0; i < 3; ++i)
            loop.RunFrame(0.02f, 0);
    }
    std::uint64_t Hash() const { return engine::SceneStateHash::Compute(scene); }
};

} // namespace

TEST(StateHasher, RoundsToItsQuantumAndKeepsValuesApart) {
    auto f = [](double v, double q) { return HashOf([=](StateHasher& h) { h.Float(v, q); }); };
    // With a quantum of 0.001, 1.0 is 1000 steps and 1.0004 is 1000.4, which rounds to the same
    // 1000; 1.002 gives 1002 and must differ.
    EXPECT_EQ(f(1.0, 1e-3), f(1.0004, 1e-3));
    EXPECT_NE(f(1.0, 1e-3), f(1.002, 1e-3));
    // The two zeros compare equal but have different bits, so hashing the raw bits would tell them
    // apart.
    EXPECT_EQ(f(-0.0, 1e-3), f(0.0, 1e-3));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal even to itself, yet it must hash the same each time and not pass for zero.
    EXPECT_EQ(f(nan, 1e-3), f(nan, 1e-3));
    EXPECT_NE(f(nan, 1e-3), f(0.0, 1e-3));
    EXPECT_EQ(f(std::numeric_limits<double>::infinity(), 1e-3), f(1e300, 1e-3)); // both clamped

    auto text = [](std::string a, std::string b) {
        return HashOf([&](StateHasher& h) {
            h.Text(a);
            h.Text(b);
        });
    };
    // Both pairs join to "abc", so the hash has to take in where one text ends.
    EXPECT_NE(text("ab", "c"), text("a", "bc"));
    EXPECT_NE(HashOf([](StateHasher& h) { h.Bool(true); }), HashOf([](StateHasher& h) { h.Bool(false); }));

    const engine::Quaternion q = engine::Quaternion::Euler(10, 200, 30);
    // A quaternion and its negation describe the same rotation, so they must hash alike, while one
    // degree more of yaw must not.
    const engine::Quaternion minus{-q.x, -q.y, -q.z, -q.w};
    EXPECT_EQ(HashOf([&](StateHasher& h) { h.Turn(q); }), HashOf([&](StateHasher& h) { h.Turn(minus); }));
    EXPECT_NE(HashOf([&](StateHasher& h) { h.Turn(q); }),
              HashOf([&](StateHasher& h) { h.Turn(engine::Quaternion::Euler(10, 201, 30)); }));
}

TEST(SceneStateHash, SeesEverySimulationChangeAndNoPresentationOne) {
    const std::uint64_t base = Stage().Hash();
    EXPECT_EQ(Stage().Hash(), base) << "the same scene must give the same hash";

    struct Case {
        const char* what;
        std::function<void(Stage&)> change;
        bool changesHash;
    };
    // Sparkle hung below the walker changes nothing, because it is left out of the hash wherever
    // it stands. Hat hung below Sparkle does change it, because Hat becomes presentation and drops
    // out.
    const Case cases[] = {
        {"a position moved by 2 mm",
         [](Stage& s) {
             s.walker->GetTransform().SetPosition({1.002f, 0, 2});
         },
         true},
        {"a position moved by a tenth of a millimetre",
         [](Stage& s) {
             s.walker->GetTransform().SetPosition({1.0001f, 0, 2});
         },
         false},
        {"a child moved",
         [](Stage& s) {
             s.walker->GetTransform().Children()[0]->SetLocalPosition({0, 1, 0});
         },
         true},
        {"a turn",
         [](Stage& s) {
             s.walker->GetTransform().SetEulerAngles({0, 90, 0});
         },
         true},
        {"a scale",
         [](Stage& s) {
             s.walker->GetTransform().SetLocalScale({2, 2, 2});
         },
         true},
        {"an object switched off",
         [](Stage& s) { s.walker->GetTransform().Children()[0]->GetGameObject().SetActive(false); }, true},
        {"a behaviour disabled", [](Stage& s) { s.walk->SetEnabled(false); }, true},
        {"a new object", [](Stage& s) { s.scene.CreateObject("Stranger"); }, true},
        {"a component's own state (the stick tilted)",
         [](Stage& s) {
             s.stick->SetDirect(true, {1, 0});
         },
         true},
        {"a routine's time left",
         [](Stage& s) {
             // Stopping the old routine first keeps the count at one, so only the time left
             // differs: about 0.94 s before, 2 s now.
             s.walk->StopAllRoutines();
             s.walk->Delay(2.0f, [] {});
         },
         true},
        {"a routine more", [](Stage& s) { s.walk->Delay(1.0f, [] {}); }, true},
        {"one extra simulation draw", [](Stage&) { engine::Random::Next(); }, true},
        {"one extra presentation draw", [](Stage&) { engine::PresentationRng::Next(); }, false},
        {"a presentation object moved and switched off",
         [](Stage& s) {
             s.sparkle->GetTransform().SetPosition({5, 5, 5});
             s.sparkle->GetTransform().Children()[0]->GetGameObject().SetActive(false);
         },
         false},
        {"a presentation object's routine and a new object below it",
         [](Stage& s) {
             s.look->StopAllRoutines();
             s.look->Delay(3.0f, [] {});
             s.scene.CreateObject("Another glint", &s.sparkle->GetTransform());
         },
         false},
        {"a presentation object hung below a simulation object",
         [](Stage& s) { s.sparkle->GetTransform().SetParent(&s.walker->GetTransform()); }, false},
        {"an object hung below a presentation object",
         [](Stage& s) { s.walker->GetTransform().Children()[0]->SetParent(&s.sparkle->GetTransform()); },
         true},
    };
    for (const Case& c : cases) {
        Stage s;
        // No frame runs between the change and the hash, so the hash has to read the changed state
        // directly.
        c.change(s);
        if (c.changesHash)
            EXPECT_NE(s.Hash(), base) << c.what;
        else
            EXPECT_EQ(s.Hash(), base) << c.what;
    }
}
