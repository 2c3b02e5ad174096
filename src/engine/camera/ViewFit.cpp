#include "engine/camera/ViewFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kDeg2Rad = 0.017453292519943295f;
// A line of sight must go down at least this much (sine of 10 degrees) for the fit to work.
constexpr float kLeastDown = 0.17364818f;
// The floor around the focus stays this share inside the screen's edges.
constexpr float kAroundMargin = 0.04f;

/// The shift along one axis, nearest to none, that keeps the seen range [lo, hi] inside [min, max], or
/// makes it cover [min, max] when it is the larger of the two.
float KeepIn(float lo, float hi, float min, float max) {
    const float a = min - lo, b = max - hi;
    return std::clamp(0.0f, std::min(a, b), std::max(a, b));
}

} // namespace

bool ViewFit::Footprint(Vector3 eye, const Quaternion& rotation, float fieldOfView, float aspect,
                        float floorHeight, Vector3 corners[4]) {
    const Vector3 f = rotation * Vector3::Forward(), r = rotation * Vector3::Right(),
                  u = rotation * Vector3::Up();
    const float ty = std::tan(fieldOfView * 0.5f * kDeg2Rad), tx = ty * aspect;
    const float sx[4] = {-1, -1, 1, 1}, sy[4] = {-1, 1, 1, -1};
    for (int i = 0; i < 4; ++i) {
        const Vector3 dir = f + r * (sx[i] * tx) + u * (sy[i] * ty);
        if (dir.y > -1e-4f || eye.y <= floorHeight) return false;
        corners[i] = eye + dir * ((eye.y - floorHeight) / -dir.y);
    }
    return true;
}

ViewFit::View ViewFit::Fit(const ViewFitSettings& s, Vector3 position, const Quaternion& rotation,
                           float fieldOfView, float aspect) {
    const View own{position, fieldOfView};
    const Vector3 f = rotation * Vector3::Forward(), r = rotation * Vector3::Right(),
                  u = rotation * Vector3::Up();
    if (!(aspect > 0) || f.y > -kLeastDown || position.y <= s.floorHeight) return own;

    // The focus: the floor under the subject, else where the line of sight meets the floor. And the
    // floor's axes across and into the screen.
    Vector3 focus = position + f * ((position.y - s.floorHeight) / -f.y);
    if (s.subject.x != 0 || s.subject.y != 0 || s.subject.z != 0)
        focus = {position.x + s.subject.x, s.floorHeight, position.z + s.subject.z};
    const Vector3 across = Vector3{r.x, 0, r.z}.Normalized(), into = Vector3{f.x, 0, f.z}.Normalized();
    const Vector3 subject = focus;

    // Narrower where the long side of the screen would see too wide.
    const float tanOwn = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    const float tanMost = std::tan(std::clamp(s.maxHalfAngle, 1.0f, 80.0f) * kDeg2Rad);
    const float ty = std::min(tanOwn, tanMost / std::max(1.0f, aspect)), tx = ty * aspect;
    View v;
    v.fieldOfView = 2 * std::atan(ty) / kDeg2Rad;

    // Distances from the focus, each one the view must keep to: the area, the hall, the surroundings.
    const float ownHeight = 2 * Vector3::Distance(position, focus) * tanOwn; // seen across the focus
    const float wantedHeight = ownHeight * std::sqrt(std::max(0.01f, s.referenceAspect) / aspect);
    float distance = wantedHeight / (2 * ty);

    Vector3 unit[4]; // the floor seen from one metre behind the focus
    const bool hasHall = s.hall.width > 0 && s.hall.height > 0;
    const bool seesFloor = Footprint(focus - f, rotation, v.fieldOfView, aspect, s.floorHeight, unit);
    if (hasHall && seesFloor) {
        float lo[2] = {unit[0].x, unit[0].z}, hi[2] = {unit[0].x, unit[0].z};
        for (const Vector3& c : unit) {
            lo[0] = std::min(lo[0], c.x), hi[0] = std::max(hi[0], c.x);
            lo[1] = std::min(lo[1], c.z), hi[1] = std::max(hi[1], c.z);
        }
        distance = std::min({distance, s.hall.width / std::max(1e-4f, hi[0] - lo[0]),
                             s.hall.height / std::max(1e-4f, hi[1] - lo[1])});
    }
    const float inner = 1 - kAroundMargin;
    for (float a : {-1.0f, 1.0f})
        for (float b : {-1.0f, 1.0f}) {
            const Vector3 d = subject - focus + across * (a * s.around.x) + into * (b * s.around.y);
            const float depth = Vector3::Dot(d, f);
            const float x = std::fabs(Vector3::Dot(d, r)), y = std::fabs(Vector3::Dot(d, u));
            distance = std::max(distance, std::max(x / (tx * inner), y / (ty * inner)) - depth);
        }
    v.eye = focus - f * distance;

    // Slide over the floor to keep what is seen in the hall, as far as the floor around the focus (as
    // much of it as the hall has) stays in view.
    if (hasHall && seesFloor) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (const Vector3& c : unit) {
            const Vector3 p = focus + (c - focus) * distance;
            lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
            lo[1] = std::min(lo[1], p.z), hi[1] = std::max(hi[1], p.z);
        }
        const Vector2 min = s.hall.Min(), max = s.hall.Max();
        const Vector3 slide{KeepIn(lo[0], hi[0], min.x, max.x), 0, KeepIn(lo[1], hi[1], min.y, max.y)};
        Vector3 kept[4];
        int keptCount = 0;
        for (float a : {-1.0f, 1.0f})
            for (float b : {-1.0f, 1.0f}) {
                Vector3 p = subject + across * (a * s.around.x) + into * (b * s.around.y);
                p.x = std::clamp(p.x, min.x, max.x);
                p.z = std::clamp(p.z, min.y, max.y);
                kept[keptCount++] = p;
            }
        auto keepsAround = [&](Vector3 eye) {
            for (const Vector3& p : kept) {
                const Vector3 d = p - eye;
                const float z = Vector3::Dot(d, f);
                if (z <= 0 || std::fabs(Vector3::Dot(d, r)) > z * tx ||
                    std::fabs(Vector3::Dot(d, u)) > z * ty)
                    return false;
            }
            return true;
        };
        // The share of the slide that keeps the surroundings: all of it, or found by halving.
        float share = 1;
        if (!keepsAround(v.eye + slide)) {
            float ok = 0, bad = 1;
            for (int i = 0; i < 20; ++i) {
                const float mid = (ok + bad) * 0.5f;
                (keepsAround(v.eye + slide * mid) ? ok : bad) = mid;
            }
            share = ok;
        }
        v.eye = v.eye + slide * share;
    }
    return v;
}

} // namespace engine
