/*
 * Decides whether two world shapes touch, and supplies the closest-point helpers this rests on.
 * Overlap orders each pair by kind, so six cases cover every combination of sphere, capsule and
 * box. Round shapes reduce to a squared distance from a point or segment, compared with a squared
 * radius, which avoids square roots. Boxes are handled by moving the other shape into the box's
 * frame, or for two boxes by looking for a separating axis. Nothing here keeps state between
 * calls.
 */
#include "engine/physics/Overlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

float Comp(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Projects the offset from the centre on the box's axes. Distances survive this only while the
// axes are unit length and at right angles, and the callers compare them with world radii.
Vector3 ToBoxFrame(const ColliderShape& box, Vector3 p) {
    Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

/// Squared distance from a point in box frame to the box [-half, half].
float SqrDistanceLocal(Vector3 p, const float (&half)[3]) {
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        // Only the part beyond the face counts: with half 1, a coordinate of 3 adds 4, while 0.5
        // gives a negative value and adds nothing. A point inside therefore gets 0.
        float v = std::fabs(Comp(p, i)) - half[i];
        if (v > 0) sum += v * v;
    }
    return sum;
}

/// Whether the segment p0–p1 (box frame) crosses the box [-half, half].
bool SegmentCrossesLocalBox(Vector3 p0, Vector3 p1, const float (&half)[3]) {
    // The part of the segment still within every slab tested so far. Starting from 0 to 1 limits
    // the test to the segment rather than its whole line.
    float lo = 0, hi = 1;
    Vector3 d = p1 - p0;
    for (int i = 0; i < 3; ++i) {
        float o = Comp(p0, i), di = Comp(d, i);
        // Parallel to this pair of faces: dividing by di would blow up, and the start point alone
        // tells whether the segment lies between them.
        if (std::fabs(di) < 1e-12f) {
            if (std::fabs(o) > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - o) / di, t2 = (half[i] - o) / di;
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi) return false;
    }
    return true;
}

// Works in A's frame: R holds B's axes as seen from A, and t the offset between the centres. The
// boxes are apart as soon as the offset along one axis exceeds the sum of both half extents
// projected on it.
bool BoxBox(const ColliderShape& A, const ColliderShape& B) {
    constexpr float eps = 1e-6f;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(A.axis[i], B.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + eps; // keeps near-parallel edge axes from false separation
        }
    Vector3 tw = B.center - A.center;
    float t[3] = {Vector3::Dot(tw, A.axis[0]), Vector3::Dot(tw, A.axis[1]), Vector3::Dot(tw, A.axis[2])};
    const float* a = A.half;
    const float* b = B.half;
    for (int i = 0; i < 3; ++i) {
        float rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::fabs(t[i]) > a[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
        float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(tj) > ra + b[j]) return false;
    }
    // The cross products of an edge of A with an edge of B. They are not normalised, as their
    // length scales both sides of the comparison alike.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            float tl = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(tl) > ra + rb) return false;
        }
    }
    return true;
}

bool CapsuleBox(const ColliderShape& cap, const ColliderShape& box) {
    Vector3 p0 = ToBoxFrame(box, cap.a), p1 = ToBoxFrame(box, cap.b);
    if (SegmentCrossesLocalBox(p0, p1, box.half)) return true;
    const float r2 = cap.radius * cap.radius;
    auto f = [&](float t) { return SqrDistanceLocal(Vector3::Lerp(p0, p1, t), box.half); };
    if (f(0) <= r2 || f(1) <= r2) return true;
    // Golden-section search for the minimum of a convex function on [0, 1].
    constexpr float g = 0.6180339887f;
    float lo = 0, hi = 1;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int it = 0; it < 40; ++it) {
        if (f1 <= r2 || f2 <= r2) return true;
        // The minimum lies in [lo, x2] when f1 is smaller, otherwise in [x1, hi]. The golden ratio
        // makes the surviving inner point land where the next round needs one, so each round costs
        // one new evaluation.
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        }
    }
    return std::min(f1, f2) <= r2;
}

/// Rank of each kind in the table below; the pair is ordered so that the first has the lower rank.
int Rank(ShapeKind k) {
    return k == ShapeKind::Sphere ? 0 : (k == ShapeKind::Capsule ? 1 : 2);
}

} // namespace

Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float l2 = ab.SqrMagnitude();
    // A segment shrunk to a point would divide by zero below; either end will do.
    if (l2 <= 1e-12f) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / l2, 0.0f, 1.0f);
    return a + ab * t;
}

float SqrDistanceSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    constexpr float eps = 1e-12f;
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= eps && e <= eps) return r.SqrMagnitude();
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // A denominator near zero means parallel segments, where s may start anywhere, so 0 is
            // taken and t follows from it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // The best t lies beyond an end of the second segment, so it is pinned there and s is
            // solved again for that end point.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).SqrMagnitude();
}

float SqrDistancePointBox(Vector3 p, const ColliderShape& box) {
    return SqrDistanceLocal(ToBoxFrame(box, p), box.half);
}

bool Overlap(const ColliderShape& first, const ColliderShape& second) {
    const ColliderShape* x = &first;
    const ColliderShape* y = &second;
    // After the swap x never ranks above y, so the inner cases need only handle partners of equal
    // or higher rank.
    if (Rank(x->kind) > Rank(y->kind)) std::swap(x, y);
    const float rr = x->radius + y->radius;
    switch (x->kind) {
    case ShapeKind::Sphere:
        switch (y->kind) {
        case ShapeKind::Sphere:
            return (x->center - y->center).SqrMagnitude() <= rr * rr;
        case ShapeKind::Capsule:
            return (x->center - ClosestPointOnSegment(x->center, y->a, y->b)).SqrMagnitude() <= rr * rr;
        case ShapeKind::Box:
            return SqrDistancePointBox(x->center, *y) <= x->radius * x->radius;
        }
        break;
    case ShapeKind::Capsule:
        if (y->kind == ShapeKind::Capsule)
            return SqrDistanceSegmentSegment(x->a, x->b, y->a, y->b) <= rr * rr;
        return CapsuleBox(*x, *y);
    case ShapeKind::Box:
        return BoxBox(*x, *y);
    }
    return false;
}

} // namespace engine
