/*
 * Checks that the corners kept by `NavCorners` are, bit for bit, those the path corridor finds
 * itself, and that keeping them saves searches. The fixture builds a small floor, `SetCorridor`
 * lays a path over it, and `Walk` steps along that path while `ExpectSameAsCorridor` asks both
 * sides at each step. The corridor must be initialised and then set before anything is compared.
 * The tests read the search counters as differences, since they keep counting through a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include "engine/nav/NavCorners.h"
#include "engine/nav/NavMesh.h"

using namespace engine;

namespace {

// The points run round the edge, so they form a simple outline; swapping the last two would make
// it cross itself. The second component of `Vector2` holds z.
std::vector<Vector2> Rect(float x0, float z0, float x1, float z1) {
    return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

// Room A with a wall from its south side, a door to room B, and a gate region (tag 3) north of A that
// leads to room C: a way with corners on both sides.
NavFloor CornerFloor() {
    NavFloor f;
    f.areas = {{"A", Rect(0, 0, 10, 10), 0, 0},
               {"AB", Rect(10, 4, 12, 6), 0, 0},
               {"B", Rect(12, 0, 22, 10), 0, 0},
               {"AC", Rect(4, 10, 6, 12), 0, 0},
               {"C", Rect(0, 12, 10, 20), 0, 0}};
    // The wall ends at z 7 in a room that reaches z 10, so the way east has to turn round its
    // northern end.
    f.AddWall("wall", {5, 0}, {5, 7}, 0.3f);
    f.AddWall("post", {16, 3}, {16, 7}, 0.3f);
    f.regions = {{"Gate", {Rect(3.5f, 9.5f, 6.5f, 12.5f)}, 3}};
    return f;
}

class NavCornersTest : public ::testing::Test {
  public:
    void SetUp() override {
        // A fatal failure in `SetUp` makes GoogleTest skip the test body, so no test runs on a
        // mesh that was not built.
        ASSERT_TRUE(mesh.Build(CornerFloor()));
        ASSERT_TRUE(corridor.init(NavCorners::kMaxPath));
    }

    /// Sets the corridor from `from` to `to` as an agent's search does.
    void SetCorridor(Vector3 from, Vector3 to) {
        const dtQueryFilter& filter = mesh.Filter(kNavAllTags);
        const float ext[3] = {1, 2, 1};
        float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z}, start[3], end[3];
        // A point with no polygon in reach leaves its reference 0; `findPath` then yields no path,
        // which the check on `n` reports.
        dtPolyRef startRef = 0, endRef = 0;
        mesh.Query()->findNearestPoly(a, ext, &filter, &startRef, start);
        mesh.Query()->findNearestPoly(b, ext, &filter, &endRef, end);
        std::vector<dtPolyRef> path(NavCorners::kMaxPath);
        int n = 0;
        mesh.Query()->findPath(startRef, endRef, start, end, &filter, path.data(), &n, NavCorners::kMaxPath);
        ASSERT_GT(n, 0);
        // `setCorridor` sets the target and the polygons but not the position, so `reset` has to
        // put the corridor at the start first.
        corridor.reset(startRef, start);
        corridor.setCorridor(end, path.data(), n);
    }

    /// The kept corners are those the corridor finds, bit for bit.
    void ExpectSameAsCorridor(int step) {
        const int n = corners.Find(corridor, *mesh.Query(), mesh.Version());
        float points[NavCorners::kMaxCorners * 3];
        unsigned char flags[NavCorners::kMaxCorners];
        dtPolyRef polys[NavCorners::kMaxCorners];
        const int want = corridor.findCorners(points, flags, polys, NavCorners::kMaxCorners, mesh.Query(),
                                              &mesh.Filter(kNavAllTags));
        // Must be fatal: `n` is the length of the comparisons below, which mean nothing when the
        // counts differ.
        ASSERT_EQ(n, want) << "step " << step;
        EXPECT_EQ(std::memcmp(corners.Points(), points, sizeof(float) * 3 * static_cast<std::size_t>(n)), 0)
            << "step " << step;
        EXPECT_EQ(std::memcmp(corners.Flags(), flags, static_cast<std::size_t>(n)), 0) << "step " << step;
    }

    /// Walks the corridor towards its first corner at 3 m/s with a sideways sway (as steering round
    /// others gives) and a lean (pressing it against the walls as it goes), checking the corners at
    /// every step; returns the steps walked.
    int Walk(int steps, float sway, int& step, float lean = 0) {
        const dtQueryFilter& filter = mesh.Filter(kNavAllTags);
        for (int i = 0; i < steps; ++i, ++step) {
            ExpectSameAsCorridor(step);
            // The assertion in `ExpectSameAsCorridor` leaves that function alone, so the walk has
            // to look for the failure itself.
            if (HasFailure()) return i;
            if (corners.Count() == 0) return i;
            const float* pos = corridor.getPos();
            float dx = corners.Points()[0] - pos[0], dz = corners.Points()[2] - pos[2];
            float len = std::hypot(dx, dz);
            if (len < 1e-4f) return i;
            // The lean fades over the last metre before a corner, so the walk can still reach it.
            // The sway swings through a full period in about 9 steps (2π / 0.7).
            float side = lean * std::fmin(len, 1.0f) + sway * std::sin(static_cast<float>(step) * 0.7f);
            float move = std::fmin(len, 0.05f);
            // Adds `side` times the perpendicular (-dz, dx) to the heading. Heading along +x with
            // `side` 0.5 gives the direction (1, 0.5), so 0.05 m forward comes with 0.025 m
            // towards +z.
            float next[3] = {pos[0] + (dx - side * dz) / len * move, pos[1],
                             pos[2] + (dz + side * dx) / len * move};
            // The corridor holds the move to the navmesh surface, so a step aimed into a wall
            // slides along it.
            corridor.movePosition(next, mesh.Query(), &filter);
        }
        return steps;
    }

    // Public because the second test's change functions get the fixture as `NavCornersTest&`; a
    // derived test class may not reach protected members through a base reference.
    NavMesh mesh;
    dtPathCorridor corridor;
    NavCorners corners;
};

} // namespace

TEST_F(NavCornersTest, KeptCornersAreTheCorridorsOwnAtEveryStep) {
    const struct {
        const char* name;
        float sway, lean;
    } walks[] = {{"straight", 0, 0},
                 {"swaying", 0.6f, 0},
                 {"swaying hard", 1.5f, 0},
                 {"leaning on the walls", 0, 1.0f},
                 {"leaning the other way", 0.5f, -1.0f}};
    for (const auto& w : walks) {
        SCOPED_TRACE(w.name);
        SetCorridor({2, 0, 2}, {20, 0, 5}); // round the wall, through the door, round the post
        // Drops what the walk before has left, so each walk pays for its own first search.
        corners.Forget();
        const unsigned before = corners.FullSearches();
        int step = 0;
        int walked = Walk(3000, w.sway, step, w.lean);
        ASSERT_FALSE(HasFailure());
        EXPECT_EQ(corners.Count(), 0) << "walked to the end";
        EXPECT_GT(walked, 300);
        const unsigned searches = corners.FullSearches() - before;
        EXPECT_GE(searches, 3u) << "one for each corner passed";
        // Fewer than one search in ten steps: a walk of 400 steps may make 39 at most.
        EXPECT_LT(searches * 10, static_cast<unsigned>(walked)) << "kept between corners";
    }
}

TEST_F(NavCornersTest, SearchesAfreshForANewTargetANewCorridorAndANewNavmesh) {
    SetCorridor({2, 0, 2}, {20, 0, 5});
    int step = 0;
    Walk(20, 0, step);
    struct Change {
        const char* name;
        // A plain function pointer, so the lambdas can't capture and get the fixture as an
        // argument.
        void (*apply)(NavCornersTest&);
        bool search;
    };
    const Change changes[] = {
        {"nothing", [](NavCornersTest&) {}, false},
        {"the target moved",
         [](NavCornersTest& t) {
             const float to[3] = {19.5f, 0, 5.5f};
             t.corridor.moveTargetPosition(to, t.mesh.Query(), &t.mesh.Filter(kNavAllTags));
         },
         true},
        {"the navmesh changed", [](NavCornersTest& t) { t.mesh.ApplyRegion("Gate"); }, true},
        {"searched anew", [](NavCornersTest& t) { t.corners.Forget(); }, true},
        {"a new corridor to the gate",
         [](NavCornersTest& t) {
             // The way to the new target leads through the gate, which an earlier change has
             // applied, so the order of the changes matters.
             t.SetCorridor(Vector3{t.corridor.getPos()[0], 0, t.corridor.getPos()[2]}, {5, 0, 15});
         },
         true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // Brings the kept corners up to date first, so the counters read next can differ
        // afterwards through this change alone.
        ExpectSameAsCorridor(step);
        const unsigned searches = corners.FullSearches(), still = corners.StillFinds();
        c.apply(*this);
        ExpectSameAsCorridor(step);
        EXPECT_EQ(corners.FullSearches(), searches + (c.search ? 1 : 0));
        EXPECT_EQ(corners.StillFinds(), still + (c.search ? 0 : 1)) << "nothing searched while it stands";
    }
    // And walking on along the new corridor keeps matching.
    Walk(200, 0.8f, step);
}
