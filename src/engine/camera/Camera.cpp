/*
 * Chooses the camera that draws the world and converts between world, camera and screen space for
 * it. Projections in both directions, rays and matrices take their eye and field of view from one
 * cached view, so what is drawn and what is picked on screen agree. That view is worked out again
 * on the first query after the pose, field of view, aspect or fit switch has changed. The rotation
 * comes straight from the object's transform, because a fit replaces only the eye and the angle.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
constexpr float kDeg2Rad = 0.017453292519943295f;
// Depth used for a point in (or within rounding noise of) the camera plane, so that it projects far
// out on its own side instead of dividing by zero or flipping over on a noise-sized negative depth.
// Anything this close to the plane is far off screen unless it sits on the camera itself.
constexpr float kMinDepth = 1e-4f;
} // namespace

Camera::~Camera() = default;

void Camera::OnAttached() {
    All().Join(*this, m_slot);
}

// Walks the registry in attachment order, remembering the first eligible camera as a fallback;
// once a flagged one is found, the remaining cameras are skipped.
Camera* Camera::Main() {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    Camera* first = nullptr;
    Camera* main = nullptr;
    All().ForEach([&](Camera& c) {
        const GameObject& o = c.GetGameObject();
        if (main || &o.GetScene() != scene || o.IsTemplate() || !o.ActiveInHierarchy()) return;
        if (c.m_main) main = &c;
        if (!first) first = &c;
    });
    return main ? main : first;
}

void Camera::SetFieldOfView(float degrees) {
    assert(degrees > 0 && degrees < 180);
    m_fieldOfView = degrees;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    assert(nearPlane > 0 && farPlane > nearPlane);
    m_near = nearPlane;
    m_far = farPlane;
}

void Camera::SetScreenSize(int width, int height) {
    assert(width >= 0 && height >= 0);
    m_screenWidth = width;
    m_screenHeight = height;
}

Rect Camera::PixelRect() const {
    auto w = static_cast<float>(m_screenWidth);
    auto h = static_cast<float>(m_screenHeight);
    return {m_viewport.x * w, m_viewport.y * h, m_viewport.width * w, m_viewport.height * h};
}

// The fallback of 1 for an empty viewport keeps the divisions by the aspect finite.
float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

void Camera::SetViewFit(const ViewFitSettings& settings) {
    m_fitSettings = settings;
    m_fit = true;
    // The settings are not among the values Drawn compares, so without this a changed fit would
    // keep returning the old view.
    m_fitCache.valid = false;
}

const ViewFit::View& Camera::Drawn() const {
    const Transform& t = GetTransform();
    const Vector3 p = t.Position();
    const Quaternion q = t.Rotation();
    const float aspect = Aspect();
    FitCache& c = m_fitCache;
    const bool same = c.valid && c.fit == m_fit && c.fieldOfView == m_fieldOfView && c.aspect == aspect &&
                      c.position.x == p.x && c.position.y == p.y && c.position.z == p.z &&
                      c.rotation.x == q.x && c.rotation.y == q.y && c.rotation.z == q.z &&
                      c.rotation.w == q.w;
    if (!same) {
        // Starts from the unfitted view, the object's own position and angle, which stands unless
        // a fit is set.
        c = {p, q, m_fieldOfView, aspect, m_fit, true, {p, m_fieldOfView}};
        if (m_fit) c.view = ViewFit::Fit(m_fitSettings, p, q, m_fieldOfView, aspect);
    }
    return c.view;
}

float Camera::TanHalfFov() const {
    return std::tan(DrawnFieldOfView() * 0.5f * kDeg2Rad);
}

Vector3 Camera::WorldToCameraPoint(Vector3 world) const {
    return GetTransform().Rotation().Inverse() * (world - EyePosition());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToCameraPoint(world);
    // Only the divisor is replaced; the returned z stays the true depth.
    float w = std::fabs(v.z) < kMinDepth ? kMinDepth : v.z;
    float tanHalf = TanHalfFov();
    float ndcX = v.x / (w * tanHalf * Aspect());
    float ndcY = v.y / (w * tanHalf);
    Rect px = PixelRect();
    // With a drawn field of view of 90 degrees and a full 1920 x 1080 viewport, a camera-space
    // point (0, 5, 10) has ndcY 0.5 and lands at y = 1.5 * 0.5 * 1080 = 810.
    return {px.x + (ndcX + 1.0f) * 0.5f * px.width, px.y + (ndcY + 1.0f) * 0.5f * px.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Rect px = PixelRect();
    float ndcX = px.width > 0 ? (screen.x - px.x) / px.width * 2.0f - 1.0f : 0.0f;
    float ndcY = px.height > 0 ? (screen.y - px.y) / px.height * 2.0f - 1.0f : 0.0f;
    float tanHalf = TanHalfFov();
    // Depth is measured along forward, not along the ray, so x and y grow in proportion to it.
    Vector3 v{ndcX * tanHalf * Aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z};
    return EyePosition() + GetTransform().Rotation() * v;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 onNear = ScreenToWorldPoint({screen.x, screen.y, m_near});
    // Needs a near distance above 0, otherwise the point would coincide with the eye and leave no
    // direction.
    return {onNear, (onNear - EyePosition()).Normalized()};
}

std::array<float, 16> Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    Vector3 p = EyePosition();
    Vector3 r = t.Right(), u = t.Up(), f = t.Forward();
    // Rows: right, up, backward; then the translation that brings the camera to the origin.
    return {r.x,
            u.x,
            -f.x,
            0,
            r.y,
            u.y,
            -f.y,
            0,
            r.z,
            u.z,
            -f.z,
            0,
            -Vector3::Dot(r, p),
            -Vector3::Dot(u, p),
            Vector3::Dot(f, p),
            1};
}

std::array<float, 16> Camera::ProjectionMatrix() const {
    float f = 1.0f / TanHalfFov();
    float n = m_near, fa = m_far;
    std::array<float, 16> m{};
    m[0] = f / Aspect();
    m[5] = f;
    m[10] = (fa + n) / (n - fa);
    // With near 1 and far 3 this is -2 and the offset m[14] is -3: view z -1 gives -1 over w 1,
    // and z -3 gives 3 over w 3, the two ends of the clip range.
    m[11] = -1.0f;
    m[14] = 2.0f * fa * n / (n - fa);
    return m;
}

} // namespace engine
