#include "engine/nav/NavAvoidance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

/// Neighbours prepared beforehand; those past them in a longer list are worked out as they come.
constexpr std::size_t kBatch = 32;

/// The neighbours as every candidate velocity sees them, one array a field so that four are met at
/// once: the centre from the walker (dx, dy), the velocity (vx, vy), and the squared gap between the
/// two circles' centres less the squared sum of radii (c).
struct Others {
    alignas(16) float dx[kBatch], dy[kBatch], vx[kBatch], vy[kBatch], c[kBatch];
};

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

/// TimeTo of the prepared neighbours [i, i + 4) for the walker's velocity `v`, into `t`: the same
/// operations in the same order, four at a time where the processor has them, so the same bits.
void TimesTo(const Others& o, std::size_t i, Vector2 v, float t[4]) {
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    const __m128 inf = _mm_set1_ps(std::numeric_limits<float>::infinity());
    const __m128 rx = _mm_sub_ps(_mm_set1_ps(v.x), _mm_load_ps(o.vx + i));
    const __m128 ry = _mm_sub_ps(_mm_set1_ps(v.y), _mm_load_ps(o.vy + i));
    const __m128 c = _mm_load_ps(o.c + i);
    const __m128 b = _mm_add_ps(_mm_mul_ps(_mm_load_ps(o.dx + i), rx), _mm_mul_ps(_mm_load_ps(o.dy + i), ry));
    const __m128 a = _mm_add_ps(_mm_mul_ps(rx, rx), _mm_mul_ps(ry, ry));
    const __m128 disc = _mm_sub_ps(_mm_mul_ps(b, b), _mm_mul_ps(a, c));
    const __m128 root = _mm_div_ps(_mm_sub_ps(b, _mm_sqrt_ps(disc)), a);
    // Overlapping: 0 while moving further in, else never. Otherwise never when not closing in.
    const __m128 overlapping = _mm_andnot_ps(_mm_cmpgt_ps(b, zero), inf);
    const __m128 never = _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(a, _mm_set1_ps(1e-8f)), _mm_cmple_ps(b, zero)),
                                   _mm_cmplt_ps(disc, zero));
    const __m128 apart = _mm_or_ps(_mm_and_ps(never, inf), _mm_andnot_ps(never, root));
    const __m128 over = _mm_cmplt_ps(c, zero);
    _mm_storeu_ps(t, _mm_or_ps(_mm_and_ps(over, overlapping), _mm_andnot_ps(over, apart)));
#else
    for (std::size_t l = 0; l < 4; ++l)
        t[l] = TimeTo({o.dx[i + l], o.dy[i + l]}, v - Vector2{o.vx[i + l], o.vy[i + l]}, o.c[i + l]);
#endif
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
    // What does not depend on the candidate is worked out once per neighbour; the last block of
    // four is filled with neighbours that are never met (not closing in: b is 0).
    Others others;
    const std::size_t prepared = std::min(neighbours.size(), kBatch);
    for (std::size_t j = 0; j < (prepared + 3) / 4 * 4; ++j) {
        if (j >= prepared) {
            others.dx[j] = others.dy[j] = others.vx[j] = others.vy[j] = 0;
            others.c[j] = 1;
            continue;
        }
        const Neighbour& n = neighbours[j];
        const Vector2 d = n.position - position;
        const float r = radius + n.radius;
        others.dx[j] = d.x;
        others.dy[j] = d.y;
        others.vx[j] = n.velocity.x;
        others.vy[j] = n.velocity.y;
        others.c[j] = Vector2::Dot(d, d) - r * r;
    }
    Vector2 best = desired;
    float bestCost = std::numeric_limits<float>::infinity();
    for (const Candidate& k : kCandidates) {
        if (k.cost >= bestCost) continue;
        // Positive turn is to the right seen from above with +z ahead and +x to the right.
        Vector2 d{dir.x * k.cos + dir.y * k.sin, -dir.x * k.sin + dir.y * k.cos};
        Vector2 v = d * (speed * k.speed);
        // The cost only grows as `soonest` shrinks: once it reaches the best so far, this candidate
        // has lost and the other neighbours need not be looked at. Looking four at a time changes
        // nothing: a candidate that lost has lost whoever showed it, and one that did not has looked
        // at everyone (the soonest meeting is a minimum).
        float soonest = kHorizon;
        bool lost = false;
        auto meet = [&](float t) {
            if (t < soonest) {
                soonest = t;
                lost = Cost(k, soonest) >= bestCost;
            }
        };
        for (std::size_t i = 0; i < prepared && !lost; i += 4) {
            float t[4];
            TimesTo(others, i, v, t);
            for (std::size_t l = 0; l < 4 && i + l < prepared && !lost; ++l)
                meet(t[l]);
        }
        for (std::size_t j = prepared; j < neighbours.size() && !lost; ++j) {
            const Neighbour& n = neighbours[j];
            meet(TimeToCollision(n.position - position, v - n.velocity, radius + n.radius));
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
