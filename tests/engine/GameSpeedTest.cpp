// The game's speed: the keys and P pick how many steps of the frame time a drawn frame runs; the cap
// stops a slow frame's steps; a headless speed spreads whole and fractional steps over counted frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameSpeed.h"

using engine::GameSpeed;

namespace {

/// Steps a drawn frame runs when each step takes `stepSeconds` of real time.
int StepsOfAFrame(const GameSpeed& speed, double stepSeconds, bool capped) {
    int done = 0;
    double spent = 0;
    while (speed.MoreSteps(done, spent, capped)) {
        ++done;
        spent += stepSeconds;
        if (done > 100) break; // a rule that never stops fails below
    }
    return done;
}

} // namespace

TEST(GameSpeed, KeysAndPauseGiveTheStepsOfADrawnFrame) {
    struct Case {
        std::string presses; // '1'..'4' speed keys, 'p' pause, '9' a key that is not a speed key
        int speed;
        bool paused;
        int steps;
        std::string label;
    };
    const std::vector<Case> cases = {
        {"", 1, false, 1, ""},           {"2", 2, false, 2, "\u00d72"},   {"3", 4, false, 4, "\u00d74"},
        {"4", 8, false, 8, "\u00d78"},   {"41", 1, false, 1, ""},         {"p", 1, true, 0, "Paused"},
        {"3p", 4, true, 0, "Paused"},    {"3pp", 4, false, 4, "\u00d74"}, // a second P resumes at the chosen
                                                                          // speed
        {"3p2", 2, false, 2, "\u00d72"},                                  // a speed key resumes at its speed
        {"3p3", 4, false, 4, "\u00d74"},                                  // also the speed already chosen
        {"39", 4, false, 4, "\u00d74"},  {"0", 1, false, 1, ""},
    };
    for (const Case& c : cases) {
        GameSpeed speed;
        for (char k : c.presses)
            if (k == 'p')
                speed.TogglePause();
            else
                speed.PressSpeedKey(k - '0');
        EXPECT_EQ(speed.Speed(), c.speed) << c.presses;
        EXPECT_EQ(speed.Paused(), c.paused) << c.presses;
        EXPECT_EQ(StepsOfAFrame(speed, 0.001, true), c.steps) << c.presses;
        EXPECT_EQ(speed.Label(), c.label) << c.presses;
    }
}

TEST(GameSpeed, AKeyOrSetTellsWhetherThePaceChanged) {
    GameSpeed speed;
    EXPECT_FALSE(speed.PressSpeedKey(1)) << "already x1";
    EXPECT_TRUE(speed.PressSpeedKey(3));
    EXPECT_FALSE(speed.PressSpeedKey(3));
    EXPECT_FALSE(speed.PressSpeedKey(5));
    speed.TogglePause();
    EXPECT_TRUE(speed.PressSpeedKey(3)) << "resumes";
    EXPECT_TRUE(speed.Set(8, true));
    EXPECT_FALSE(speed.Set(8, true));
    EXPECT_FALSE(speed.Set(3, false)) << "no x3";
    EXPECT_EQ(speed.Speed(), 8);
    EXPECT_TRUE(speed.Paused());
    EXPECT_FALSE(GameSpeed::IsSpeed(0));
    EXPECT_TRUE(GameSpeed::IsSpeed(4));
}

TEST(GameSpeed, SlowStepsAreCutAtTheBudgetUnlessCounted) {
    struct Case {
        int key;
        double stepSeconds;
        bool capped;
        int steps;
    };
    const double budget = GameSpeed::kStepBudgetSeconds;
    const std::vector<Case> cases = {
        {4, 0.002, true, 8},        // fast steps: all eight
        {4, budget / 4.5, true, 5}, // the fifth step starts before the budget is spent
        {4, budget / 3.9, true, 4}, // the fourth step spends it
        {4, budget * 2, true, 1},   // the first step always runs
        {3, budget / 3.5, true, 4}, // x4 fits
        {4, budget * 2, false, 8},  // a counted run is never cut
        {1, budget * 10, true, 1},  // x1 is x1 however slow
    };
    for (const Case& c : cases) {
        GameSpeed speed;
        speed.PressSpeedKey(c.key);
        EXPECT_EQ(StepsOfAFrame(speed, c.stepSeconds, c.capped), c.steps)
            << "key " << c.key << ", " << c.stepSeconds << " s a step";
    }
}

TEST(GameSpeed, HeadlessStepsSpreadOverCountedFrames) {
    struct Case {
        double speed;
        std::vector<std::uint64_t> stepsOfFrames; // frames 1, 2, 3, ...
    };
    const std::vector<Case> cases = {
        {1, {1, 1, 1, 1}},
        {4, {4, 4, 4}},
        {0.5, {0, 1, 0, 1}},
        {2.5, {2, 3, 2, 3}},
        {0.1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}}, // 0.1 is not exact in binary
        {0.29, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        std::uint64_t before = 0;
        for (std::size_t n = 1; n <= c.stepsOfFrames.size(); ++n) {
            const std::uint64_t after = GameSpeed::StepsAfter(n, c.speed);
            EXPECT_EQ(after - before, c.stepsOfFrames[n - 1]) << "speed " << c.speed << ", frame " << n;
            before = after;
        }
    }
    EXPECT_EQ(GameSpeed::StepsAfter(100, 0.29), 29u);
    EXPECT_EQ(GameSpeed::StepsAfter(3600, 1), 3600u);
    EXPECT_EQ(GameSpeed::StepsAfter(std::uint64_t{1} << 31, 1000), (std::uint64_t{1} << 31) * 1000);
}
