/*
 * Checks the ray grid against a plain overlap test over the boxes it was built from. For each
 * layout the grid is built once and then asked with points, thin boxes and wide boxes. A query
 * either answers with box indices in rising order or refuses and gives an empty span. An answer
 * may hold more boxes than the query touches, but may not miss one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/RandomStream.h"
#include "engine/physics/RayGrid.h"

using namespace engine;

namespace {

// Height is left out and touching counts as overlap, so a point on the shared edge of two slabs
// has to give both.
bool OverlapsOnGround(const Bounds& a, const Bounds& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.z <= b.max.z && b.min.z <= a.max.z;
}

/// Boxes of every kind of layout: scattered, touching edge to edge, in a line, one over everything.
std::vector<Bounds> Layout(int kind, RandomStream& rng) {
    std::vector<Bounds> boxes;
    auto box = [&](Vector3 lo, Vector3 size) { boxes.push_back({lo, lo + size}); };
    switch (kind) {
    case 0: // scattered, of all sizes
        for (int i = 0; i < 300; ++i)
            box({rng.Range(-50.0f, 50.0f), rng.Range(-2.0f, 2.0f), rng.Range(-30.0f, 30.0f)},
                {rng.Range(0.0f, 8.0f), rng.Range(0.0f, 2.0f), rng.Range(0.0f, 8.0f)});
        break;
    case 1: // floor slabs meeting on their edges, and stacked ones
        for (int x = -5; x < 5; ++x)
            for (int z = -5; z < 5; ++z)
                box({x * 3.0f, 0, z * 3.0f}, {3, 0.2f, 3});
        // One slab under all 100 others, which cover x and z from -15 to 15, so it belongs in
        // every answer over them.
        box({-15, -1, -15}, {30, 0.2f, 30});
        break;
    case 2: // all on one line along x, no depth
        for (int i = 0; i < 40; ++i)
            box({i * 1.5f, 0, 2}, {1, 1, 0});
        break;
    case 3: // one far out, so the rest share few columns
        for (int i = 0; i < 20; ++i)
            box({rng.Range(-5.0f, 5.0f), 0, rng.Range(-5.0f, 5.0f)}, {1, 1, 1});
        box({1e5f, 0, 1e5f}, {1, 1, 1});
        break;
    default: // a single point
        box({3, 3, 3}, {0, 0, 0});
        break;
    }
    return boxes;
}

} // namespace

TEST(PhysicsRayGrid, QueriesGiveEveryBoxTheyReachInOrderOnce) {
    RandomStream rng;
    // A fixed seed gives the same boxes on each run. The stream goes on from layout to layout, so
    // changing one layout also changes the random numbers of those after it.
    rng.Seed(5);
    for (int kind = 0; kind < 5; ++kind) {
        const std::vector<Bounds> boxes = Layout(kind, rng);
        RayGrid grid;
        grid.Build(boxes);
        EXPECT_LE(grid.ColumnsX(), RayGrid::kMaxSide);
        EXPECT_LE(grid.ColumnsZ(), RayGrid::kMaxSide);
        // Point queries at every box corner and edge middle, thin and wide ones at random.
        std::vector<Bounds> queries;
        for (const Bounds& b : boxes) {
            // Queries without size, right on box corners, where a rounding slip in choosing the
            // column would lose a neighbour.
            queries.push_back({b.min, b.min});
            queries.push_back({b.max, b.max});
            queries.push_back({{b.max.x, 0, b.Center().z}, {b.max.x, 0, b.Center().z}});
        }
        for (int i = 0; i < 300; ++i) {
            const Vector3 at{rng.Range(-60.0f, 60.0f), 0, rng.Range(-40.0f, 40.0f)};
            // Goes round three kinds by `i % 3`: 0 gives a point, 1 a side of up to 2 m, 2 one of
            // up to 40 m.
            const float size = i % 3 == 0 ? 0.0f : rng.Range(0.0f, i % 3 == 1 ? 2.0f : 40.0f);
            queries.push_back({at, at + Vector3{size, 1, size * 0.5f}});
        }
        std::vector<std::uint32_t> scratch;
        std::span<const std::uint32_t> got;
        int answered = 0;
        for (std::size_t q = 0; q < queries.size(); ++q) {
            if (!grid.Query(queries[q], scratch, got)) {
                EXPECT_TRUE(got.empty());
                // Refusing is allowed for queries with some width; a point has to be answered.
                EXPECT_GT(queries[q].Size().x, 0) << "a point is always answered";
                continue;
            }
            ++answered;
            // Strictly rising means sorted and free of duplicates at once, even for a box that
            // lies in several columns.
            for (std::size_t k = 1; k < got.size(); ++k)
                ASSERT_LT(got[k - 1], got[k]) << "layout " << kind << ", query " << q;
            EXPECT_LE(got.size(), grid.MostInColumn() * RayGrid::kMaxColumns);
            // Walks both rising lists together. With `got` = {1, 4, 7} and box 4 overlapping, `k`
            // passes 1 and stops at 4; boxes in `got` that don't overlap are simply passed over.
            std::size_t k = 0;
            for (std::uint32_t i = 0; i < boxes.size(); ++i) {
                while (k < got.size() && got[k] < i)
                    ++k;
                if (!OverlapsOnGround(boxes[i], queries[q])) continue;
                ASSERT_TRUE(k < got.size() && got[k] == i)
                    << "layout " << kind << ", query " << q << ", box " << i;
            }
        }
        // Without this, a grid that refused nearly everything would pass.
        EXPECT_GT(answered, static_cast<int>(queries.size()) / 2) << "layout " << kind;
    }
}

TEST(PhysicsRayGrid, RefusesWhatItCannotAnswer) {
    const float inf = std::numeric_limits<float>::infinity();
    RayGrid empty;
    empty.Build({});
    std::vector<std::uint32_t> scratch;
    std::span<const std::uint32_t> got = scratch;
    // An empty grid does answer: that nothing is there is a result, not a refusal.
    EXPECT_TRUE(empty.Query({{0, 0, 0}, {1, 1, 1}}, scratch, got));
    EXPECT_TRUE(got.empty());

    RayGrid grid;
    std::vector<Bounds> boxes;
    // Boxes along the diagonal, box i from i to i + 1 on both axes, so a small query meets few of
    // them.
    for (int i = 0; i < 100; ++i)
        boxes.push_back({{i * 1.0f, 0, i * 1.0f}, {i + 1.0f, 1, i + 1.0f}});
    grid.Build(boxes);
    EXPECT_TRUE(grid.Query({{0, 0, 0}, {3, 1, 3}}, scratch, got));
    EXPECT_FALSE(got.empty());
    EXPECT_FALSE(grid.Query({{0, 0, 0}, {100, 1, 100}}, scratch, got)); // the whole grid
    EXPECT_TRUE(got.empty());
    // Infinite and NaN bounds can't be turned into a column number, so they have to be refused
    // before any conversion.
    EXPECT_FALSE(grid.Query({{0, 0, 0}, {inf, 1, 1}}, scratch, got));
    EXPECT_FALSE(grid.Query({{std::nanf(""), 0, 0}, {1, 1, 1}}, scratch, got));
    EXPECT_TRUE(grid.Query({{-1e9f, 0, -1e9f}, {-1e9f, 0, -1e9f}}, scratch, got)); // far off: the edge column
    EXPECT_TRUE(grid.Query({{50.5f, 0, 50.5f}, {50.5f, 0, 50.5f}}, scratch, got));
    // The point (50.5, 50.5) lies in the middle of box 50.
    EXPECT_NE(std::find(got.begin(), got.end(), 50u), got.end());
    EXPECT_LT(got.size(), 10u); // its neighbours at most
}
