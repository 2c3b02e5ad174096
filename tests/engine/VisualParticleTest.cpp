/*
 * Checks when particle systems emit, stop, restart and run out of particles. The fixture holds one
 * system that stays quiet until a test calls Play, and Steps moves it on by hand without the
 * scene's loop. Counts are exact because emission depends only on rate, bursts and elapsed time.
 * The test for play on awake builds its own system and goes through Scene::Begin, SetActive and
 * Loop::RunFrame instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/visual/ParticleSystem.h"

using namespace engine;

namespace {

// Steps of 1/8 s keep every time and particle count below exact.
constexpr float kStep = 0.125f;

class VisualParticle : public ::testing::Test {
  protected:
    // Declared before water, whose initializer uses it: members are built in the order they are
    // declared.
    Scene scene;
    ParticleSystem* water = scene.CreateObject("Water")->AddComponent<ParticleSystem>();

    void SetUp() override {
        // Switched off so that time and counts start from the test's own Play call.
        water->SetPlayOnAwake(false);
        water->Emission().SetRateOverTime(10);
        water->EditLook().startLifetime = 0.5f;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            water->Simulate(kStep);
    }
};

} // namespace

TEST_F(VisualParticle, OneShotEmitsForItsDurationThenStopsAndItsParticlesLiveOut) {
    water->SetLooping(false);
    water->SetDuration(1.0f);
    EXPECT_FALSE(water->IsAlive());
    water->Play();
    EXPECT_TRUE(water->IsPlaying());
    // 10 per second is 1.25 particles a step. The fraction carries over, so four steps make 5 and
    // not 4.
    Steps(4);
    EXPECT_EQ(water->EmittedCount(), 5u); // 10 per second for 0.5 s
    EXPECT_FLOAT_EQ(water->Time(), 0.5f);
    Steps(4);
    EXPECT_EQ(water->EmittedCount(), 10u);
    EXPECT_FALSE(water->IsPlaying());
    EXPECT_FLOAT_EQ(water->Time(), 1.0f);
    EXPECT_EQ(water->ParticleCount(), 5); // those younger than the 0.5 s lifetime
    EXPECT_TRUE(water->IsAlive());
    Steps(4);
    EXPECT_EQ(water->EmittedCount(), 10u);
    EXPECT_EQ(water->ParticleCount(), 0);
    EXPECT_FALSE(water->IsAlive());
}

TEST_F(VisualParticle, EmissionSwitchStopAndClear) {
    // The module acts as a handle onto its system: switching this local object changes what water
    // emits.
    EmissionModule emission = water->Emission();
    emission.SetEnabled(false);
    water->Play();
    Steps(8);
    EXPECT_TRUE(water->IsPlaying());
    EXPECT_FALSE(water->IsEmitting());
    EXPECT_EQ(water->ParticleCount(), 0);
    emission.SetEnabled(true);
    EXPECT_TRUE(water->IsEmitting());
    Steps(4);
    // The clock ran on for 1 s with emission off, but that time is not made up for: 0.5 s at 10
    // per second gives 5, not 15.
    EXPECT_EQ(water->ParticleCount(), 5);

    water->Play(); // already playing: no restart
    EXPECT_FLOAT_EQ(water->Time(), 1.5f);
    water->Stop();
    EXPECT_FALSE(water->IsPlaying());
    Steps(1);
    EXPECT_EQ(water->EmittedCount(), 5u);
    // Stop ends emission but leaves living particles to Clear or to their lifetime.
    EXPECT_GT(water->ParticleCount(), 0);
    water->Clear();
    EXPECT_EQ(water->ParticleCount(), 0);
    water->Play(); // a stopped system starts over
    EXPECT_FLOAT_EQ(water->Time(), 0.0f);
    EXPECT_EQ(water->EmittedCount(), 0u);
}

TEST_F(VisualParticle, LoopingSystemBurstsEachPassAndStopsAtItsCapacity) {
    water->SetLooping(true);
    water->SetDuration(0.5f);
    water->Emission().SetRateOverTime(0);
    water->Emission().SetBurstCount(3);
    water->EditLook().startLifetime = 10;
    water->Play();
    EXPECT_EQ(water->ParticleCount(), 3);
    Steps(3);
    EXPECT_EQ(water->ParticleCount(), 3);
    Steps(1); // 0.5 s: a new pass
    EXPECT_EQ(water->ParticleCount(), 6);
    Steps(8);
    // Bursts of 3 at 0, 0.5, 1.0 and 1.5 s make 12, as none reaches its 10 s lifetime.
    EXPECT_EQ(water->ParticleCount(), 12);
    EXPECT_TRUE(water->IsPlaying());
    EXPECT_FLOAT_EQ(water->Time(), 1.5f);

    water->SetMaxParticles(4);
    // Changing the capacity drops the living particles but playing goes on. The passes at 2.0 and
    // 2.5 s then give 3, and 3 + 3 cut to 4.
    EXPECT_EQ(water->ParticleCount(), 0);
    Steps(4);
    EXPECT_EQ(water->ParticleCount(), 3);
    Steps(4);
    EXPECT_EQ(water->ParticleCount(), 4); // full: the rest are not made
}

TEST_F(VisualParticle, ChildrenFollowUnlessAskedNot) {
    auto* sparks = scene.CreateObject("Sparks", &water->GetTransform())->AddComponent<ParticleSystem>();
    auto* hidden = scene.CreateObject("Hidden", &water->GetTransform())->AddComponent<ParticleSystem>();
    sparks->SetPlayOnAwake(false);
    hidden->SetPlayOnAwake(false);
    hidden->GetGameObject().SetActive(false);
    water->Play(false);
    EXPECT_FALSE(sparks->IsPlaying());
    // Play does not restart a system that is already playing, so it is stopped before the call
    // that should reach the children.
    water->Stop();
    water->Play();
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_FALSE(hidden->IsPlaying()); // inactive objects do not start
    water->Stop();
    EXPECT_FALSE(water->IsPlaying());
    EXPECT_FALSE(sparks->IsPlaying());
}

TEST_F(VisualParticle, PlayOnAwakePlaysOnActivationAndDeactivationClears) {
    Loop loop(scene, 1.0f);
    GameObject* fx = scene.CreateObject("Sparkle");
    fx->SetActive(false);
    auto* sparkle = fx->AddComponent<ParticleSystem>();
    sparkle->Emission().SetBurstCount(4);
    sparkle->SetLooping(false);
    sparkle->SetDuration(0.25f);
    scene.Begin();
    EXPECT_FALSE(sparkle->IsPlaying());
    fx->SetActive(true);
    EXPECT_TRUE(sparkle->IsPlaying());
    // The burst comes within SetActive itself, before a frame has run.
    EXPECT_EQ(sparkle->ParticleCount(), 4);
    loop.RunFrame(kStep, 0);
    loop.RunFrame(kStep, 0);
    EXPECT_FALSE(sparkle->IsPlaying()); // its 0.25 s are over
    EXPECT_TRUE(sparkle->IsAlive());
    fx->SetActive(false);
    EXPECT_FALSE(sparkle->IsAlive());
    fx->SetActive(true); // plays again from the start
    EXPECT_TRUE(sparkle->IsPlaying());
    EXPECT_FLOAT_EQ(sparkle->Time(), 0.0f);

    Log::SetConsole(false);
    // A zero duration is refused and the former 0.25 s stays. The console is off for this one
    // call.
    sparkle->SetDuration(0);
    Log::SetConsole(true);
    EXPECT_FLOAT_EQ(sparkle->Duration(), 0.25f);
}
