#include "engine/nav/NavAvoidance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {

struct Candidate {
    float cos, sin; // turn from the desired direction (positive turns right, seen from above)
    float speed;    // share of the desired speed
    float cost;     // what the turn and the slowing cost by themselves
};

constexpr float kPi = 3.14159265358979f;

std::array<Candidate, 18> MakeCandidates() {
    // Straight on first, then ever wider turns, right before left so that two walkers meeting head-on
    // both keep right; then the same at half speed; standing still last.
    const float turns[] = {0, 12, -12, 25, -25, 40, -40, 60, -60, 90, -90};
    std::array<Candidate, 18> c{};
    std::size_t n = 0;
    for (float t : turns) {
        float r = t * kPi / 180.0f;
        c[n++] = {std::cos(r), std::sin(r), 1.0f, std::fabs(t) / 90.0f};
    }
    for (float t : {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 90.0f}) {
        float r = t * kPi / 180.0f;
        c[n++] = {std::cos(r), std::sin(r), 0.5f, std::fabs(t) / 90.0f + 0.4f};
    }
    c[n++] = {1, 0, 0, 1.3f};
    return c;
}

const std::array<Candidate, 18> kCandidates = MakeCandidates();

/// A neighbour as every candidate velocity sees it: its centre from the walker, its velocity, and
/// the squared gap between the two circles' centres less the squared sum of radii.
struct Other {
    Vector2 d;
    Vector2 velocity;
    float c;
};

/// Neighbours prepared beforehand; those past them in a longer list are worked out as they come.
constexpr std::size_t kBatch = 32;

/// TimeToCollision with `c` (Dot(d, d) - r * r) worked out beforehand.
float TimeTo(Vector2 d, Vector2 v, float c) {
    const float inf = std::numeric_limits<float>::infinity();
    float b = Vector2::Dot(d, v);
    if (c < 0) return b > 0 ? 0.0f : inf; // overlapping: only moving further in counts
    float a = Vector2::Dot(v, v);
    if (a < 1e-8f || b <= 0) return inf;
    float disc = b * b - a * c;
    if (disc < 0) return inf;
    return (b - std::sqrt(disc)) / a;
}

/// What a candidate costs: its own cost and how soon it meets someone.
float Cost(const Candidate& k, float soonest) {
    return k.cost + 2.0f * (1.0f - soonest / NavAvoidance::kHorizon);
}

} // namespace

float NavAvoidance::TimeToCollision(Vector2 d, Vector2 v, float r) {
    return TimeTo(d, v, Vector2::Dot(d, d) - r * r);
}

Vector2 NavAvoidance::Choose(Vector2 position, float radius, Vector2 desired,
                             std::span<const Neighbour> neighbours) {
    if (neighbours.empty()) return desired;
    float speed = desired.Magnitude();
    if (speed < 1e-5f) return desired;
    Vector2 dir = desired / speed;
    // What does not depend on the candidate is worked out once per neighbour.
    std::array<Other, kBatch> others;
    const std::size_t prepared = std::min(neighbours.size(), kBatch);
    for (std::size_t j = 0; j < prepared; ++j) {
        const Neighbour& n = neighbours[j];
        const Vector2 d = n.position - position;
        const float r = radius + n.radius;
        others[j] = {d, n.velocity, Vector2::Dot(d, d) - r * r};
    }
    Vector2 best = desired;
    float bestCost = std::numeric_limits<float>::infinity();
    for (const Candidate& k : kCandidates) {
        if (k.cost >= bestCost) continue;
        // Positive turn is to the right seen from above with +z ahead and +x to the right.
        Vector2 d{dir.x * k.cos + dir.y * k.sin, -dir.x * k.sin + dir.y * k.cos};
        Vector2 v = d * (speed * k.speed);
        // The cost only grows as `soonest` shrinks: once it reaches the best so far, this candidate
        // has lost and the other neighbours need not be looked at.
        float soonest = kHorizon;
        bool lost = false;
        for (std::size_t j = 0; j < neighbours.size() && !lost; ++j) {
            float t;
            if (j < prepared) {
                t = TimeTo(others[j].d, v - others[j].velocity, others[j].c);
            } else {
                const Neighbour& n = neighbours[j];
                t = TimeToCollision(n.position - position, v - n.velocity, radius + n.radius);
            }
            if (t < soonest) {
                soonest = t;
                lost = Cost(k, soonest) >= bestCost;
            }
        }
        if (lost) continue;
        float cost = Cost(k, soonest);
        if (cost < bestCost) {
            bestCost = cost;
            best = v;
        }
    }
    return best;
}

} // namespace engine
