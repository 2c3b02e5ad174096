#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "game/bot/DemoInput.h"

using engine::InputRecord;
using engine::StickFeed;

TEST(DemoInput, TheBotWalksUnlessThePersonHoldsTheStickAndThePersonsKeysAlwaysCount) {
    InputRecord person;
    int botCalls = 0;
    engine::ScriptedInput personSource([&](const engine::FrameClock&, InputRecord& r) { r = person; });
    engine::ScriptedInput botSource([&](const engine::FrameClock&, InputRecord& r) {
        ++botCalls;
        r.stick.feed = StickFeed::Direct;
        r.stick.direction = {0, 1};
    });
    DemoInput demo(personSource, botSource);
    engine::FrameClock clock;

    const InputRecord& idle = demo.Next(clock); // nobody at the window: the bot's stick
    EXPECT_EQ(idle.stick.feed, StickFeed::Direct);
    EXPECT_EQ(idle.stick.direction, (engine::Vector2{0, 1}));
    EXPECT_FALSE(idle.back);

    person.back = true; // Escape and a tap go through; the bot still walks
    person.taps.push_back({7, "UI/Popups/Option/Close", {1, 2}});
    const InputRecord& keys = demo.Next(clock);
    EXPECT_TRUE(keys.back);
    ASSERT_EQ(keys.taps.size(), 1u);
    EXPECT_EQ(keys.taps[0].object, 7u);
    EXPECT_EQ(keys.stick.feed, StickFeed::Direct);

    person = {}; // the person drags the stick: theirs wins
    person.stick.feed = StickFeed::Pointer;
    person.stick.pressed = true;
    person.stick.point = {40, 50};
    const InputRecord& held = demo.Next(clock);
    EXPECT_EQ(held.stick, person.stick);
    EXPECT_FALSE(held.back);
    EXPECT_TRUE(held.taps.empty());

    person = {}; // let go: the bot walks again
    EXPECT_EQ(demo.Next(clock).stick.feed, StickFeed::Direct);
    EXPECT_EQ(botCalls, 4); // asked every frame, also while the person walked
}
