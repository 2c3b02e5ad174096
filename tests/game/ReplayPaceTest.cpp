// A replay's pace lines: a headless replay passes over them; a window playing the file stops its
// drawn frame's steps before a change of pace, holds at a pause by key for as long as it lasted, and
// reads on after it.
#include <gtest/gtest.h>

#include <string>

#include "SessionTestRun.h"
#include "engine/input/ReplayHeader.h"
#include "engine/input/ReplayReader.h"
#include "game/core/ReplayPlayer.h"

namespace {

/// The replay: frames 1-2 at x1, then x8 for frames 3-4, a pause by key from rt 2.0 to rt 3.5, frame
/// 5, and a last pause by key with no frame after it.
std::string Text() {
    std::string text = engine::ReplayHeader{}.ToJson().dump() + "\n";
    auto frame = [&text](int f, double rt) {
        text += "{\"f\":" + std::to_string(f) + ",\"dt\":0.016666668,\"rt\":" + std::to_string(rt) + "}\n";
    };
    frame(1, 1.0);
    frame(2, 1.1);
    text += "{\"speed\":8,\"paused\":false}\n";
    frame(3, 1.9);
    frame(4, 2.0);
    text += "{\"speed\":8,\"paused\":true}\n{\"pause\":true}\n{\"pause\":false}\n{\"speed\":8,\"paused\":"
            "false}\n";
    frame(5, 3.5);
    text += "{\"speed\":8,\"paused\":true}\n{\"end\":5}\n";
    return text;
}

} // namespace

TEST(ReplayPace, AWindowReadsThePaceAndHoldsAtAPauseByKey) {
    session_test::SessionRun run(3);
    engine::ReplayReader reader;
    std::string error;
    ASSERT_TRUE(reader.Parse(Text(), error)) << error;
    ReplayPlayer player(*run.session, reader);

    EXPECT_FALSE(player.TakeLeading());
    EXPECT_EQ(player.Speed(), 1);
    ASSERT_TRUE(player.Step());
    ASSERT_TRUE(player.Step());
    EXPECT_TRUE(player.PaceAhead()) << "the drawn frame's steps end here";
    EXPECT_FALSE(player.TakeLeading());
    EXPECT_EQ(player.Speed(), 8);
    EXPECT_FALSE(player.Paused());
    ASSERT_TRUE(player.Step());
    ASSERT_TRUE(player.Step());
    EXPECT_TRUE(player.TakeLeading()) << "stops at the pause by key";
    EXPECT_TRUE(player.Paused());
    EXPECT_NEAR(player.PausedSeconds(), 1.5, 1e-9);
    EXPECT_FALSE(player.TakeLeading()) << "the application's pause and the resume by key";
    EXPECT_FALSE(player.Paused());
    ASSERT_TRUE(player.Step());
    EXPECT_TRUE(player.TakeLeading());
    EXPECT_EQ(player.PausedSeconds(), 0) << "no frame after it";
    EXPECT_FALSE(player.Step()) << "the file ends";
    EXPECT_EQ(player.Frames(), 5u);
}

TEST(ReplayPace, AHeadlessReplayPassesOverThePace) {
    std::uint64_t hashes[2] = {};
    for (int withPace = 0; withPace < 2; ++withPace) {
        session_test::SessionRun run(3);
        engine::ReplayReader reader;
        std::string error, text = Text();
        if (!withPace)
            for (std::size_t at; (at = text.find("{\"speed\"")) != std::string::npos;)
                text.erase(at, text.find('\n', at) + 1 - at);
        ASSERT_TRUE(reader.Parse(text, error)) << error;
        ReplayPlayer player(*run.session, reader);
        while (player.Step()) {
        }
        EXPECT_EQ(player.Frames(), 5u);
        hashes[withPace] = run.session->StateHash();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}
