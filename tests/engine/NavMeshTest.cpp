/*
 * Builds a small floor plan into a navmesh and checks what can be asked of it: path status and
 * corners, filters, regions, debug triangles and sliding moves. The fixture builds the mesh anew
 * for each of its tests, so a region applied in one stays closed in the others. The last two tests
 * build floors that must fail, and read the reason from the log through a hook.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

using namespace engine;

namespace {

std::vector<Vector2> Rect(float x0, float z0, float x1, float z1) {
    return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

// Room A (0..10) with a wall at x = 5 from z 0 to 7; a door east to room B; room B holds a pool (Spa) and
// a Spa channel on to room E; a gate region (tag 3) north of A leads to room C; room D stands alone.
NavFloor SmallFloor() {
    NavFloor f;
    // The tag number is the index into these names, so the areas marked 1 below are Spa, and tag t
    // is bit t of a mask.
    f.tagNames = {"Ground", "Spa", "Two", "Three"};
    // The pool lies inside room B, and its own tag has to win there. Room D is 2 m away from both
    // B and C with no area between, which makes it unreachable.
    f.areas = {{"A", Rect(0, 0, 10, 10), 0, 0},  {"AB", Rect(10, 4, 12, 6), 0, 0},
               {"B", Rect(12, 0, 22, 10), 0, 0}, {"Pool", Rect(15, 6, 19, 9), 0, 1},
               {"BE", Rect(22, 4, 24, 6), 0, 1}, {"E", Rect(24, 0, 30, 10), 0, 0},
               {"AC", Rect(4, 10, 6, 12), 0, 0}, {"C", Rect(0, 12, 10, 20), 0, 0},
               {"D", Rect(12, 12, 22, 20), 0, 0}};
    f.AddWall("wall", {5, 0}, {5, 7}, 0.3f);
    f.regions = {{"Gate", {Rect(3.5f, 9.5f, 6.5f, 12.5f)}, 3}};
    return f;
}

class NavMeshTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(mesh.Build(SmallFloor())); }
    NavMesh mesh;
};

struct PathCase {
    const char* name;
    Vector3 from, to;
    // Mask 1 admits tag 0 alone, 2 admits tag 1 alone and 3 admits both.
    NavMask mask;
    NavPathStatus want;
};

} // namespace

TEST_F(NavMeshTest, PathsFollowWallsTagsAndRegions) {
    // The statuses tell apart where a search fails. An end on floor the mask leaves out is
    // `NoEnd`, as the pool is for mask 1; a start on such floor is `NoStart`, as room A is for
    // mask 2. `Unreachable` means both ends were found but no admitted way joins them.
    const PathCase cases[] = {
        {"same room", {2, 0, 2}, {3, 0, 8}, 1, NavPathStatus::Complete},
        {"round the wall", {2, 0, 2}, {8, 0, 2}, 1, NavPathStatus::Complete},
        {"through the door", {2, 0, 2}, {18, 0, 2}, 1, NavPathStatus::Complete},
        {"into the water without Spa", {2, 0, 2}, {17, 0, 7.5f}, 1, NavPathStatus::NoEnd},
        {"into the water with Spa", {2, 0, 2}, {17, 0, 7.5f}, 3, NavPathStatus::Complete},
        {"over the Spa channel without Spa", {2, 0, 2}, {27, 0, 5}, 1, NavPathStatus::Unreachable},
        {"over the Spa channel with Spa", {2, 0, 2}, {27, 0, 5}, 3, NavPathStatus::Complete},
        {"closed gate, every tag", {2, 0, 2}, {5, 0, 16}, kNavAllTags, NavPathStatus::Unreachable},
        {"room behind no door", {2, 0, 2}, {17, 0, 16}, kNavAllTags, NavPathStatus::Unreachable},
        {"off the floor", {2, 0, 2}, {50, 0, 50}, 1, NavPathStatus::NoEnd},
        {"start off the floor", {-5, 0, -5}, {2, 0, 2}, 1, NavPathStatus::NoStart},
        {"mask without ground", {2, 0, 2}, {3, 0, 8}, 2, NavPathStatus::NoStart},
    };
    for (const PathCase& c : cases) {
        std::vector<Vector3> corners;
        EXPECT_EQ(mesh.FindPath(c.from, c.to, c.mask, &corners), c.want) << c.name;
        if (c.want != NavPathStatus::Complete) continue;
        // Even a straight path has two corners, its start and its end.
        ASSERT_GE(corners.size(), 2u) << c.name;
        EXPECT_NEAR(Vector3::Distance(corners.back(), c.to), 0, 0.05f) << c.name;
        for (Vector3 p : corners)
            EXPECT_NEAR(p.y, 0, 0.01f) << c.name << " corners lie on the floor";
    }
    // Round the wall: up past its end at z 7 and back, so twice the 6 m straight line.
    EXPECT_GT(mesh.PathLength({2, 0, 2}, {8, 0, 2}, 1), 12.0f);
}

TEST_F(NavMeshTest, EachMaskKeepsOneFilterThatSearchesAsAFreshOne) {
    // Held as a reference through the whole test: later masks and the second build must neither
    // move nor replace the filter.
    const dtQueryFilter& ground = mesh.Filter(1);
    EXPECT_EQ(&mesh.Filter(1), &ground) << "made once";
    EXPECT_EQ(&mesh.Filter(1 | (1u << 20)), &ground) << "tags above 15 never reach the graph";
    EXPECT_NE(&mesh.Filter(3), &ground);
    ASSERT_TRUE(mesh.Build(SmallFloor()));
    EXPECT_EQ(&mesh.Filter(1), &ground) << "kept across a new build";

    // Masks asked in turn each search with their own tags, and a mask asked again finds the very same
    // path as the first time.
    const Vector3 from{2, 0, 2}, overChannel{27, 0, 5};
    std::vector<Vector3> first, again;
    ASSERT_EQ(mesh.FindPath(from, overChannel, 3, &first), NavPathStatus::Complete);
    // Bits 20 and 17 drop out, so the last two masks act as 1 and 2. With 2 the start in room A is
    // not admitted, hence `NoStart`.
    const struct {
        NavMask mask;
        NavPathStatus want;
    } turns[] = {{1, NavPathStatus::Unreachable},
                 {3, NavPathStatus::Complete},
                 {kNavAllTags, NavPathStatus::Complete},
                 {1 | (1u << 20), NavPathStatus::Unreachable},
                 {2 | (1u << 17), NavPathStatus::NoStart}};
    for (const auto& t : turns)
        EXPECT_EQ(mesh.FindPath(from, overChannel, t.mask, nullptr), t.want) << "mask " << t.mask;
    ASSERT_EQ(mesh.FindPath(from, overChannel, 3, &again), NavPathStatus::Complete);
    // Compares the corners exactly, without a tolerance, so searches made in between may not alter
    // the result at all.
    EXPECT_EQ(again, first);
}

TEST_F(NavMeshTest, RegionIsClosedUntilAppliedThenCarriesItsTag) {
    const int gate = mesh.FindRegion("Gate");
    ASSERT_EQ(gate, 0);
    EXPECT_EQ(mesh.FindRegion("Nowhere"), -1);
    EXPECT_EQ(mesh.RegionTag(gate), 3);
    EXPECT_FALSE(mesh.IsRegionApplied(gate));
    // The passage AC under the gate has tag 0 of its own, yet the closed region hides it: -1 means
    // no tag can be walked there.
    EXPECT_EQ(mesh.TagAt({5, 0, 11}), -1);
    EXPECT_EQ(mesh.RegionAt({5, 0, 11}), gate);
    EXPECT_EQ(mesh.TagAt({17, 0, 7.5f}), 1);
    EXPECT_EQ(mesh.TagAt({2, 0, 2}), 0);
    EXPECT_EQ(mesh.RegionAt({2, 0, 2}), -1);

    unsigned version = mesh.Version();
    ASSERT_TRUE(mesh.ApplyRegion("Gate"));
    // Applying a region has to raise the version, since that is how holders of kept results learn
    // that the mesh changed.
    EXPECT_GT(mesh.Version(), version);
    EXPECT_TRUE(mesh.IsRegionApplied(gate));
    EXPECT_EQ(mesh.TagAt({5, 0, 11}), 3);
    EXPECT_EQ(mesh.FindPath({2, 0, 2}, {5, 0, 16}, 1, nullptr), NavPathStatus::Unreachable)
        << "tag 3 not in mask";
    // 8 is bit 3, the gate's tag; together with the ground bit it opens the way.
    EXPECT_EQ(mesh.FindPath({2, 0, 2}, {5, 0, 16}, 1 | 8, nullptr), NavPathStatus::Complete);
    EXPECT_TRUE(mesh.ApplyRegion(gate)) << "applying twice is harmless";

    int errors = 0;
    // Adds 1 for each message at error level, as the comparison converts to 0 or 1.
    int hook =
        Log::AddHook([&](std::string_view, std::string_view, LogLevel l) { errors += l == LogLevel::Error; });
    Log::SetConsole(false);
    EXPECT_FALSE(mesh.ApplyRegion("Nowhere"));
    EXPECT_FALSE(mesh.ApplyRegion(7));
    Log::SetConsole(true);
    // The hook holds a reference to the local `errors`, so it has to go before the test returns.
    Log::RemoveHook(hook);
    EXPECT_EQ(errors, 2);
}

TEST_F(NavMeshTest, PolygonsSplitOnRegionAndTagEdges) {
    std::vector<NavDebugTriangle> tris;
    mesh.GetDebugTriangles(tris);
    ASSERT_FALSE(tris.empty());
    int inGate = 0, water = 0;
    for (const NavDebugTriangle& t : tris) {
        // The centroid lies strictly inside its triangle, so it tells which side of an edge the
        // triangle is on even when its corners lie on that edge.
        Vector3 c = (t.a + t.b + t.c) / 3.0f;
        bool insideGate = c.x > 3.5f && c.x < 6.5f && c.z > 9.5f && c.z < 12.5f;
        EXPECT_EQ(t.region == 0, insideGate) << "triangle at " << c.x << "," << c.z;
        // Holds the closed gate's triangles to tag -1; for the others the expected value is their
        // own tag.
        EXPECT_EQ(t.tag, t.region == 0 ? -1 : t.tag);
        inGate += t.region == 0;
        if (t.tag == 1) {
            ++water;
            // The channel needs no check on z, because it is the one area between x 22 and 24.
            bool inWater = (c.x > 15 && c.x < 19 && c.z > 6 && c.z < 9) || (c.x > 22 && c.x < 24);
            EXPECT_TRUE(inWater) << "Spa triangle at " << c.x << "," << c.z;
        }
        // No slivers for the view to draw.
        EXPECT_GT(Vector3::Cross(t.b - t.a, t.c - t.a).Magnitude(), 1e-6f);
    }
    EXPECT_GT(inGate, 0);
    EXPECT_GT(water, 0);
}

TEST_F(NavMeshTest, MoveAlongSurfaceSlidesAlongWallsAndStopsAtClosedFloor) {
    // Pushing east into the wall at x = 5 slides north along it and never crosses.
    Vector3 p = mesh.MoveAlongSurface({4, 0, 3}, {6, 0, 4}, 1);
    // The wall is 0.3 m thick about x = 5, so its west face is at 4.85.
    EXPECT_LT(p.x, 5.0f - 0.15f);
    EXPECT_GT(p.z, 3.5f);
    // Into the closed gate: stopped at its edge.
    p = mesh.MoveAlongSurface({5, 0, 9}, {5, 0, 11.5f}, 1);
    // The gate region starts at z 9.5, before the room ends at z 10.
    EXPECT_LT(p.z, 9.6f);
    // Out of the floor: held inside, at floor height.
    p = mesh.MoveAlongSurface({2, 0, 2}, {-3, 3, 2}, 1);
    EXPECT_GT(p.x, 0.0f);
    EXPECT_NEAR(p.y, 0, 0.01f);
}

TEST(NavMeshBuild, RefusesFloorWithoutArea) {
    Log::SetConsole(false);
    NavMesh mesh;
    NavFloor empty;
    EXPECT_FALSE(mesh.Build(empty));
    EXPECT_FALSE(mesh.IsBuilt());
    // Asking a mesh that was never built is allowed and answers as if the start were off the
    // floor.
    EXPECT_EQ(mesh.FindPath({0, 0, 0}, {1, 0, 1}, 1, nullptr), NavPathStatus::NoStart);
    Log::SetConsole(true);
}

// When no polygons come out, the error says why: the agent is too wide only when the radius ate the floor.
TEST(NavMeshBuild, ReportsWhyNoFloorIsLeft) {
    struct Case {
        const char* name;
        NavFloor floor;
        const char* message;
    };
    // Agents keep 0.35 m from each edge, 0.7 m over a full width. That uses up the 0.5 m strip,
    // but leaves 0.8 m each way of the 1.5 m tile, which is still too little to keep. The slab
    // reaches 1 m past the hall on all sides, so no rim is left uncovered.
    NavFloor strip, covered, crumbs;
    strip.areas = {{"Strip", Rect(0, 0, 10, 0.5f), 0, 0}};
    covered.areas = {{"Hall", Rect(0, 0, 10, 10), 0, 0}};
    covered.obstacles = {{"Slab", Rect(-1, -1, 11, 11)}};
    crumbs.areas = {{"Tile", Rect(0, 0, 1.5f, 1.5f), 0, 0}}; // a few cells left inside the radius
    const Case cases[] = {
        {"too narrow for the agent", strip,
         "navmesh build: no walkable floor is left once agents keep floor.agent.radius (0.35 m) from the "
         "edges: the agent is too wide for the floor"},
        {"under an obstacle", covered, "navmesh build: the obstacles cover the whole floor"},
        {"in crumbs", crumbs,
         "navmesh build: the walkable floor is in pieces too small to keep (under 16 cells each); no "
         "polygons were made"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        int hook = Log::AddHook([&](std::string_view m, std::string_view, LogLevel l) {
            if (l == LogLevel::Error) errors.emplace_back(m);
        });
        Log::SetConsole(false);
        NavMesh mesh;
        EXPECT_FALSE(mesh.Build(c.floor)) << c.name;
        Log::SetConsole(true);
        Log::RemoveHook(hook);
        // Compares the whole list, so a second error beside the expected one fails too.
        EXPECT_EQ(errors, std::vector<std::string>{c.message}) << c.name;
    }
}
