#include <gtest/gtest.h>

#include <vector>

#include "engine/nav/NavMesh.h"
#include "game/bot/BotWalker.h"

using engine::Vector2;
using engine::Vector3;

namespace {

std::vector<Vector2> Rect(float x0, float z0, float x1, float z1) {
    return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

// A room 10 by 10 split by a wall at x = 5 from z 0 to 7 (the way round is at the far end), and a room
// apart with no door.
engine::NavFloor Floor() {
    engine::NavFloor f;
    f.tagNames = {"Ground"};
    f.areas = {{"Room", Rect(0, 0, 10, 10), 0, 0}, {"Apart", Rect(14, 0, 20, 6), 0, 0}};
    f.AddWall("wall", {5, 0}, {5, 7}, 0.3f);
    return f;
}

class BotWalkerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(mesh.Build(Floor())); }

    /// One frame: the walker's stick moves the player as the game does, at 4 m/s along the floor.
    engine::StickInput Step(BotWalker& walker, Vector3& at, Vector3 to, std::uint64_t target = 1) {
        engine::StickInput stick;
        EXPECT_TRUE(walker.Steer(mesh, 1, target, at, to, kDt, stick));
        if (stick.feed == engine::StickFeed::Direct) {
            const Vector3 step{stick.direction.x * 4 * kDt, 0, stick.direction.y * 4 * kDt};
            at = mesh.MoveAlongSurface(at, at + step, 1);
        }
        return stick;
    }

    static constexpr float kDt = 1.0f / 60.0f;
    engine::NavMesh mesh;
};

} // namespace

TEST_F(BotWalkerTest, WalksRoundTheWallAndStandsStillThere) {
    BotWalker walker;
    Vector3 at{2, 0, 2};
    const Vector3 to{8, 0, 2};
    int frames = 0;
    while (!walker.Arrived() && frames < 60 * 30) {
        Step(walker, at, to);
        ++frames;
    }
    ASSERT_TRUE(walker.Arrived()) << "stopped at " << at.x << " " << at.z;
    EXPECT_LT((at - to).Magnitude(), 0.25f);
    EXPECT_GT(frames, 60 * 2);   // round the wall (6 m straight would take 1.5 s, and the wall stops it)
    for (int i = 0; i < 30; ++i) // arrived: the stick stays let go
        EXPECT_EQ(Step(walker, at, to).feed, engine::StickFeed::None);
    EXPECT_FALSE(walker.Stuck());
}

TEST_F(BotWalkerTest, LetsGoOnArrivalUntilPushedAway) {
    BotWalker walker;
    Vector3 at{1, 0, 8};
    const Vector3 to{1.1f, 0, 8};
    EXPECT_EQ(Step(walker, at, to).feed, engine::StickFeed::None);
    at = {1.5f, 0, 8}; // nudged by a passing customer: it stays
    EXPECT_EQ(Step(walker, at, to).feed, engine::StickFeed::None);
    at = {2.0f, 0, 8}; // pushed off: back to the place
    const engine::StickInput stick = Step(walker, at, to);
    ASSERT_EQ(stick.feed, engine::StickFeed::Direct);
    EXPECT_LT(stick.direction.x, 0); // west, along -x
    EXPECT_NEAR(stick.direction.y, 0, 0.05f);
}

TEST_F(BotWalkerTest, TheStickPointsTheWorldWayOnTheFloor) {
    const struct {
        Vector3 step;
        Vector2 tilt;
    } cases[] = {
        {{1, 0, 0}, {1, 0}}, {{0, 0, 2}, {0, 1}}, {{-3, 5, 0}, {-1, 0}}, {{0, 0, -1}, {0, -1}}, {{}, {}}};
    for (const auto& c : cases) {
        const Vector2 t = BotWalker::TiltFor(c.step);
        EXPECT_NEAR(t.x, c.tilt.x, 1e-5f);
        EXPECT_NEAR(t.y, c.tilt.y, 1e-5f);
    }
}

TEST_F(BotWalkerTest, NoWayThereLetsGoAndSaysSo) {
    BotWalker walker;
    engine::StickInput stick;
    stick.feed = engine::StickFeed::Direct;
    EXPECT_FALSE(walker.Steer(mesh, 1, 1, {2, 0, 2}, {17, 0, 3}, kDt, stick));
    EXPECT_EQ(stick.feed, engine::StickFeed::None);
}

TEST_F(BotWalkerTest, AWalkThatGetsNoNearerIsStuck) {
    BotWalker walker;
    engine::StickInput stick;
    // The player never moves (held by a crowd) while it walks to the far corner.
    for (int i = 0; i < 60 * 4; ++i)
        walker.Steer(mesh, 1, 1, {2, 0, 2}, {9, 0, 9}, kDt, stick);
    EXPECT_TRUE(walker.Stuck());
    walker.Steer(mesh, 1, 2, {2, 0, 2}, {9, 0, 8}, kDt, stick); // a new place: a new walk
    EXPECT_FALSE(walker.Stuck());
}
