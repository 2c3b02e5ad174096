/*
 * Finds where a ray first enters a sphere, box or capsule, and the surface normal there.
 * RaycastShape picks the routine by kind and applies the distance limit afterwards, so the
 * routines themselves treat the ray as endless. They rely on a unit direction, which makes the ray
 * parameter a distance. A capsule is solved as two end balls plus the cylinder side between them,
 * and the nearest entry wins.
 */
#include "engine/physics/ShapeRaycast.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/physics/Overlap.h"

namespace engine {

namespace {

/// Entry distance of the ray into a ball, when the origin is outside it.
bool RaySphere(Vector3 c, float r, Vector3 o, Vector3 d, float& t, Vector3& n) {
    // Solves t² + 2bt + cc = 0 for the nearer root. A ball of radius 1 centred 5 ahead gives b =
    // -5, cc = 24 and disc = 1, so t = 4.
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d);
    float cc = m.SqrMagnitude() - r * r;
    if (cc < 0 || b > 0) return false; // inside, or outside and pointing away
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = std::fmax(0.0f, -b - std::sqrt(disc));
    // A ball of radius zero has no outward direction, so the normal faces back along the ray.
    n = r > 0 ? (m + d * t) / r : -d;
    return true;
}

bool RayBox(const ColliderShape& box, Vector3 o, Vector3 d, float& t, Vector3& n) {
    Vector3 rel = o - box.center;
    float lo = -std::numeric_limits<float>::infinity(), hi = std::numeric_limits<float>::infinity();
    int entryAxis = -1;
    float entrySign = 0;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        float oi = Vector3::Dot(rel, box.axis[i]);
        float di = Vector3::Dot(d, box.axis[i]);
        float h = box.half[i];
        // An origin exactly on a face counts as outside, so a ray going in from there hits at
        // distance 0.
        if (std::fabs(oi) >= h) inside = false;
        if (std::fabs(di) < 1e-12f) {
            if (std::fabs(oi) > h) return false;
            continue;
        }
        float t1 = (-h - oi) / di, t2 = (h - oi) / di;
        float sign = -1; // entering through the -h face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // The ray is in the box once it has entered all slabs, so the last one entered gives the
        // face. With h = 1, oi = -3 and di = 1, it enters at 2 through the -h face and the normal
        // is the negated axis.
        if (t1 > lo) {
            lo = t1;
            entryAxis = i;
            entrySign = sign;
        }
        hi = std::fmin(hi, t2);
        if (lo > hi) return false;
    }
    if (inside || entryAxis < 0 || lo < 0) return false;
    t = lo;
    n = box.axis[entryAxis] * entrySign;
    return true;
}

bool RayCapsule(const ColliderShape& cap, Vector3 o, Vector3 d, float& t, Vector3& n) {
    float r = cap.radius;
    // Checked for the whole capsule first: an origin in the cylinder part is outside both balls
    // and could otherwise hit one from within.
    if ((o - ClosestPointOnSegment(o, cap.a, cap.b)).SqrMagnitude() < r * r) return false;
    bool found = false;
    float best = std::numeric_limits<float>::infinity();
    float ts;
    Vector3 ns;
    // The end balls.
    if (RaySphere(cap.a, r, o, d, ts, ns) && ts < best) {
        best = ts;
        n = ns;
        found = true;
    }
    if (RaySphere(cap.b, r, o, d, ts, ns) && ts < best) {
        best = ts;
        n = ns;
        found = true;
    }
    // The side of the cylinder between them.
    Vector3 axis = cap.b - cap.a;
    float len = axis.Magnitude();
    if (len > 1e-6f) {
        Vector3 u = axis / len;
        Vector3 m = o - cap.a;
        // Removing the parts along the axis turns the cylinder into a circle, leaving a quadratic
        // in t. When A is near zero the ray runs along the axis and only the end balls can be
        // entered.
        Vector3 dp = d - u * Vector3::Dot(d, u);
        Vector3 mp = m - u * Vector3::Dot(m, u);
        float A = dp.SqrMagnitude(), B = Vector3::Dot(mp, dp), C = mp.SqrMagnitude() - r * r;
        float disc = B * B - A * C;
        if (A > 1e-12f && disc >= 0) {
            float tc = (-B - std::sqrt(disc)) / A;
            // Position of the hit along the axis; beyond either end the surface belongs to a ball.
            float s = Vector3::Dot(m + d * tc, u);
            if (tc >= 0 && s >= 0 && s <= len && tc < best) {
                best = tc;
                n = (mp + dp * tc).Normalized();
                found = true;
            }
        }
    }
    if (found) t = best;
    return found;
}

} // namespace

bool RaycastShape(const ColliderShape& shape, Vector3 origin, Vector3 dir, float maxDistance, float& distance,
                  Vector3& normal) {
    float t = 0;
    Vector3 n;
    bool hit = false;
    switch (shape.kind) {
    case ShapeKind::Sphere:
        hit = RaySphere(shape.center, shape.radius, origin, dir, t, n);
        break;
    case ShapeKind::Box:
        hit = RayBox(shape, origin, dir, t, n);
        break;
    case ShapeKind::Capsule:
        hit = RayCapsule(shape, origin, dir, t, n);
        break;
    }
    // The limit is inclusive, and the outputs are written only on a hit.
    if (!hit || t > maxDistance) return false;
    distance = t;
    normal = n;
    return true;
}

} // namespace engine
