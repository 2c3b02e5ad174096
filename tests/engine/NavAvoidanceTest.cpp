#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/nav/NavAvoidance.h"

using namespace engine;

namespace {

// The choice made the plain way: every candidate velocity against every neighbour, no shortcut.
// The steering must pick exactly this, bit for bit, or walkers would go elsewhere.
Vector2 ChooseThePlainWay(Vector2 position, float radius, Vector2 desired,
                          const std::vector<NavAvoidance::Neighbour>& neighbours) {
    if (neighbours.empty()) return desired;
    float speed = desired.Magnitude();
    if (speed < 1e-5f) return desired;
    Vector2 dir = desired / speed;
    struct Turn {
        float degrees, speed, cost;
    };
    std::vector<Turn> turns;
    for (float t : {0, 12, -12, 25, -25, 40, -40, 60, -60, 90, -90})
        turns.push_back({t, 1.0f, std::fabs(t) / 90.0f});
    for (float t : {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 90.0f})
        turns.push_back({t, 0.5f, std::fabs(t) / 90.0f + 0.4f});
    turns.push_back({0, 0, 1.3f});
    Vector2 best = desired;
    float bestCost = std::numeric_limits<float>::infinity();
    for (const Turn& k : turns) {
        float r = k.degrees * 3.14159265358979f / 180.0f;
        float c = std::cos(r), s = std::sin(r);
        Vector2 d{dir.x * c + dir.y * s, -dir.x * s + dir.y * c};
        Vector2 v = d * (speed * k.speed);
        float soonest = NavAvoidance::kHorizon;
        for (const NavAvoidance::Neighbour& n : neighbours)
            soonest = std::min(soonest, NavAvoidance::TimeToCollision(n.position - position, v - n.velocity,
                                                                      radius + n.radius));
        float cost = k.cost + 2.0f * (1.0f - soonest / NavAvoidance::kHorizon);
        if (cost < bestCost) {
            bestCost = cost;
            best = v;
        }
    }
    return best;
}

// A small fixed generator, so that the crowds are the same on every run.
struct Crowds {
    std::uint32_t state = 12345;
    float Next(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

} // namespace

TEST(NavAvoidance, PicksWhatTryingEveryVelocityAgainstEveryNeighbourPicks) {
    Crowds rng;
    // From nobody about to a crowd longer than the neighbours worked out beforehand; tight crowds
    // (walkers overlapping, standing still) and loose ones.
    for (std::size_t count : {0u, 1u, 2u, 5u, 16u, 31u, 32u, 33u, 50u}) {
        for (float spread : {0.6f, 1.5f, 3.0f}) {
            for (int trial = 0; trial < 40; ++trial) {
                std::vector<NavAvoidance::Neighbour> others;
                for (std::size_t i = 0; i < count; ++i) {
                    bool standing = rng.Next(0, 1) < 0.3f;
                    others.push_back({{rng.Next(-spread, spread), rng.Next(-spread, spread)},
                                      standing ? Vector2{} : Vector2{rng.Next(-2, 2), rng.Next(-2, 2)},
                                      rng.Next(0.2f, 0.5f)});
                }
                const Vector2 position{rng.Next(-0.2f, 0.2f), rng.Next(-0.2f, 0.2f)};
                const Vector2 desired{rng.Next(-2, 2), rng.Next(-2, 2)};
                const float radius = rng.Next(0.25f, 0.45f);
                const Vector2 plain = ChooseThePlainWay(position, radius, desired, others);
                const Vector2 chosen = NavAvoidance::Choose(position, radius, desired, others);
                EXPECT_EQ(chosen, plain) << count << " neighbours, spread " << spread << ", trial " << trial;
                // Met four at a time or not, in any order, the same choice.
                const std::vector<NavAvoidance::Neighbour> reversed(others.rbegin(), others.rend());
                EXPECT_EQ(NavAvoidance::Choose(position, radius, desired, reversed), plain)
                    << count << " neighbours reversed, spread " << spread << ", trial " << trial;
            }
        }
    }
}

TEST(NavAvoidance, KeepsRightOfAWalkerComingHeadOnAndGoesStraightWhenClear) {
    const Vector2 desired{0, 1.5f};
    // Clear road: the wanted velocity as it is.
    std::vector<NavAvoidance::Neighbour> behind = {{{0, -2}, {0, 1}, 0.35f}};
    EXPECT_EQ(NavAvoidance::Choose({0, 0}, 0.35f, desired, behind), desired);
    // Someone coming straight at the walker: it turns right (+x with +z ahead) at full speed.
    std::vector<NavAvoidance::Neighbour> ahead = {{{0, 2}, {0, -1.5f}, 0.35f}};
    const Vector2 v = NavAvoidance::Choose({0, 0}, 0.35f, desired, ahead);
    EXPECT_GT(v.x, 0.1f);
    EXPECT_NEAR(v.Magnitude(), 1.5f, 1e-4f);
}

TEST(NavAvoidance, NeighboursMetAboutTheHorizonCountAsTheyDoTryingEveryVelocity) {
    // Neighbours coming from every side, just before, at and just after the time they could first be
    // met at the top speed of both, and one met the moment it is seen.
    Crowds rng;
    const float radius = 0.35f;
    const Vector2 desired{0.6f, 1.4f};
    const float top = desired.Magnitude();
    for (float share : {0.9f, 0.99f, 0.999f, 1.0f, 1.001f, 1.01f, 1.05f}) {
        for (int trial = 0; trial < 60; ++trial) {
            std::vector<NavAvoidance::Neighbour> others;
            for (int i = 0; i < 6; ++i) {
                const float angle = rng.Next(0, 6.2831853f);
                const Vector2 towards{std::cos(angle), std::sin(angle)};
                const float speed = rng.Next(0, 2);
                const float r = rng.Next(0.2f, 0.5f);
                const float away = (radius + r + (top + speed) * NavAvoidance::kHorizon) * share;
                // Coming straight at the walker, or at an angle.
                const float skew = i % 2 ? 0.0f : rng.Next(-0.3f, 0.3f);
                others.push_back({towards * away, Vector2{-towards.x + skew, -towards.y - skew} * speed, r});
            }
            EXPECT_EQ(NavAvoidance::Choose({0, 0}, radius, desired, others),
                      ChooseThePlainWay({0, 0}, radius, desired, others))
                << "share " << share << ", trial " << trial;
        }
    }
}
