#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/NavNeighbourGrid.h"

using namespace engine;

namespace {

// The floor of every layout: 5 by 4 cells of 2 m from (-4, 10).
const Vector2 kLo{-4, 10}, kHi{6, 18};
constexpr int kWidth = 5, kHeight = 4;

struct Walker {
    Vector2 position, velocity;
    float radius;
};

int PlainCell(Vector2 p) {
    int x = std::clamp(static_cast<int>((p.x - kLo.x) / 2.0f), 0, kWidth - 1);
    int z = std::clamp(static_cast<int>((p.y - kLo.y) / 2.0f), 0, kHeight - 1);
    return z * kWidth + x;
}

// The plain way: every other walker within 3 m of where it is `now`, among those counted (where they
// were at `counted`) in the 5 by 5 cells round the walker's own, ordered by the cell it was counted in
// and then by index, the first 16.
std::vector<NavAvoidance::Neighbour> PlainNeighbours(const std::vector<Walker>& counted,
                                                     const std::vector<Walker>& now, std::size_t self) {
    std::vector<std::size_t> near;
    for (std::size_t j = 0; j < now.size(); ++j)
        if (j != self && (now[j].position - now[self].position).SqrMagnitude() <= 9.0f &&
            std::abs(PlainCell(counted[j].position) % kWidth - PlainCell(counted[self].position) % kWidth) <=
                2 &&
            std::abs(PlainCell(counted[j].position) / kWidth - PlainCell(counted[self].position) / kWidth) <=
                2)
            near.push_back(j);
    std::stable_sort(near.begin(), near.end(), [&](std::size_t a, std::size_t b) {
        return PlainCell(counted[a].position) < PlainCell(counted[b].position);
    });
    std::vector<NavAvoidance::Neighbour> out;
    for (std::size_t j : near)
        if (out.size() < 16) out.push_back({now[j].position, now[j].velocity, now[j].radius});
    return out;
}

// Small deterministic numbers in [0, 1).
float Unit(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
}

std::vector<Walker> Cloud(int n, Vector2 lo, Vector2 hi, std::uint32_t seed) {
    std::vector<Walker> w;
    for (int i = 0; i < n; ++i) {
        Vector2 p{lo.x + (hi.x - lo.x) * Unit(seed), lo.y + (hi.y - lo.y) * Unit(seed)};
        w.push_back({p, {Unit(seed) - 0.5f, Unit(seed) - 0.5f}, 0.3f + 0.1f * Unit(seed)});
    }
    return w;
}

std::vector<Walker> OnBorders() {
    // On the cell lines, at exactly 3 m and just beyond, and on the floor's own edges.
    std::vector<Walker> w;
    for (float x : {-4.0f, -2.0f, 0.0f, 1.0f, 2.0f, 3.0f, 3.0001f, 6.0f})
        for (float z : {10.0f, 12.0f, 13.0f, 14.0f, 16.0f, 17.0f, 18.0f})
            w.push_back({{x, z}, {x * 0.1f, -z * 0.1f}, 0.35f});
    return w;
}

std::vector<Walker> OffTheFloor() {
    // Round every side and corner of the floor, near it and far from it, with some on it.
    std::vector<Walker> w = Cloud(30, {-4, 10}, {6, 18}, 7);
    for (Vector2 p :
         {Vector2{-5, 9}, Vector2{-4.5f, 12}, Vector2{-7, 12.5f}, Vector2{-30, 40}, Vector2{-6, 11},
          Vector2{7, 17.5f}, Vector2{8.5f, 19}, Vector2{6.5f, 18.5f}, Vector2{40, -3}, Vector2{1, 8.5f},
          Vector2{1.5f, 7}, Vector2{0.5f, 5}, Vector2{-1.5f, 5.5f}, Vector2{3.5f, 23}, Vector2{5.5f, 22.6f},
          Vector2{0, 19}, Vector2{0.5f, 20.5f}, Vector2{-5.5f, 19.5f}, Vector2{7, 9}})
        w.push_back({p, {0.2f, 0.1f}, 0.4f});
    return w;
}

struct Layout {
    std::string name;
    std::vector<Walker> walkers;
};

std::vector<Layout> Layouts() {
    return {
        {"nobody", {}},
        {"alone", {{{0.5f, 13.5f}, {1, 0}, 0.35f}}},
        {"crowded cell", Cloud(40, {0.1f, 12.1f}, {1.9f, 13.9f}, 1)},
        {"on cell borders", OnBorders()},
        {"off the floor", OffTheFloor()},
        {"whole floor", Cloud(120, {-4, 10}, {6, 18}, 3)},
    };
}

void ExpectSame(const std::vector<NavAvoidance::Neighbour>& got,
                const std::vector<NavAvoidance::Neighbour>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].position, want[k].position) << what << " #" << k;
        EXPECT_EQ(got[k].velocity, want[k].velocity) << what << " #" << k;
        EXPECT_EQ(got[k].radius, want[k].radius) << what << " #" << k;
    }
}

void Count(NavNeighbourGrid& grid, const std::vector<Walker>& walkers) {
    grid.Begin(walkers.size());
    for (std::size_t i = 0; i < walkers.size(); ++i)
        grid.Place(i, walkers[i].position, walkers[i].velocity, walkers[i].radius);
    grid.Sort();
}

TEST(NavNeighbourGridTest, GathersTheSameNeighboursInTheSameOrderAsThePlainWay) {
    NavNeighbourGrid grid;
    grid.Cover(kLo, kHi);
    std::vector<NavAvoidance::Neighbour> got;
    for (const Layout& l : Layouts()) {
        Count(grid, l.walkers);
        for (std::size_t i = 0; i < l.walkers.size(); ++i) {
            grid.Gather(i, got);
            ExpectSame(got, PlainNeighbours(l.walkers, l.walkers, i),
                       l.name + ", walker " + std::to_string(i));
        }
    }
}

TEST(NavNeighbourGridTest, MovedWalkersAreSeenWhereTheyWentFromTheCellTheyWereCountedIn) {
    // Each walker in turn moves up to 1.5 m (across cells and off the floor), as a step walks them;
    // those after it look it up where it went.
    for (const Layout& l : Layouts()) {
        NavNeighbourGrid grid;
        grid.Cover(kLo, kHi);
        Count(grid, l.walkers);
        std::vector<Walker> now = l.walkers;
        std::uint32_t seed = 11;
        std::vector<NavAvoidance::Neighbour> got;
        for (std::size_t i = 0; i < now.size(); ++i) {
            grid.Gather(i, got);
            ExpectSame(got, PlainNeighbours(l.walkers, now, i), l.name + ", walker " + std::to_string(i));
            now[i].position = now[i].position + Vector2{3 * Unit(seed) - 1.5f, 3 * Unit(seed) - 1.5f};
            now[i].velocity = {Unit(seed), -Unit(seed)};
            grid.Move(i, now[i].position, now[i].velocity);
        }
    }
}

} // namespace
