#include "engine/nav/NavAvoidance.h"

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

} // namespace

float NavAvoidance::TimeToCollision(Vector2 d, Vector2 v, float r) {
    const float inf = std::numeric_limits<float>::infinity();
    float c = Vector2::Dot(d, d) - r * r;
    float b = Vector2::Dot(d, v);
    if (c < 0) return b > 0 ? 0.0f : inf; // overlapping: only moving further in counts
    float a = Vector2::Dot(v, v);
    if (a < 1e-8f || b <= 0) return inf;
    float disc = b * b - a * c;
    if (disc < 0) return inf;
    return (b - std::sqrt(disc)) / a;
}

Vector2 NavAvoidance::Choose(Vector2 position, float radius, Vector2 desired,
                             std::span<const Neighbour> neighbours) {
    if (neighbours.empty()) return desired;
    float speed = desired.Magnitude();
    if (speed < 1e-5f) return desired;
    Vector2 dir = desired / speed;
    Vector2 best = desired;
    float bestCost = std::numeric_limits<float>::infinity();
    for (const Candidate& k : kCandidates) {
        if (k.cost >= bestCost) continue;
        // Positive turn is to the right seen from above with +z ahead and +x to the right.
        Vector2 d{dir.x * k.cos + dir.y * k.sin, -dir.x * k.sin + dir.y * k.cos};
        Vector2 v = d * (speed * k.speed);
        float soonest = kHorizon;
        for (const Neighbour& n : neighbours) {
            float t = TimeToCollision(n.position - position, v - n.velocity, radius + n.radius);
            if (t < soonest) soonest = t;
        }
        float cost = k.cost + 2.0f * (1.0f - soonest / kHorizon);
        if (cost < bestCost) {
            bestCost = cost;
            best = v;
        }
    }
    return best;
}

} // namespace engine
