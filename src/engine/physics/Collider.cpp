/*
 * Turns a transform's world pose and a collider's own measures into a world-space shape, kept
 * until either changes. GetShape compares the pose on each call and has the subclass make a new
 * shape only on a difference; a changed measure drops the kept one through ShapeChanged. Attaching
 * registers the collider with its scene's physics world, and destruction takes it out.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

float Comp(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

/// The world pose of a transform, read once per shape.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale; // lossy, signed
    Vector3 Point(Vector3 local) const { return position + rotation * Vector3::Scale(scale, local); }
};

} // namespace

// The copy belongs to no world and keeps no shape; it registers when it is itself attached.
Collider::Collider(const Collider& o)
    : Component(o), m_center(o.m_center), m_isTrigger(o.m_isTrigger), m_enabled(o.m_enabled) {}

// The world clears m_world in its own destructor, so either may go first.
Collider::~Collider() {
    if (m_world) m_world->Unregister(*this);
}

void Collider::OnAttached() {
    if (GetGameObject().IsTemplate()) return;
    GetGameObject().GetScene().Physics().Register(*this);
}

const ColliderShape& Collider::GetShape() const {
    const Transform& t = GetTransform();
    const Vector3 p = t.Position(), s = t.LossyScale();
    const Quaternion q = t.Rotation();
    const float pose[10] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z};
    // Compared bit for bit: a zero's sign or a NaN must not let a stale shape through.
    if (!m_shapeKept || std::memcmp(pose, m_shapePose, sizeof pose) != 0) {
        m_shape = MakeShape(p, q, s);
        m_bounds = m_shape.GetBounds();
        // The first shape gets version 1, which leaves 0 free to mean "not in the ray grid" in
        // m_gridVersion.
        ++m_shapeVersion;
        std::memcpy(m_shapePose, pose, sizeof pose);
        m_shapeKept = true;
    }
    return m_shape;
}

void Collider::ShapeChanged() {
    m_shapeKept = false;
    if (m_world && !m_isTrigger) m_world->SolidsChanged();
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == m_isTrigger) return;
    m_isTrigger = trigger;
    if (m_world) m_world->TriggerChanged(*this);
}

bool Collider::TakesPart() const {
    return m_world && m_enabled && GetGameObject().ActiveInHierarchy();
}

ColliderShape BoxCollider::MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const {
    const Pose t{position, rotation, scale};
    const Quaternion q = t.rotation;
    const Vector3 axes[3] = {q * Vector3::Right(), q * Vector3::Up(), q * Vector3::Forward()};
    // The centre keeps the scale's sign, so a mirrored object mirrors its offset; the extents drop
    // it, so size 2 at scale -3 gives a half extent of 3.
    return ColliderShape::Box(t.Point(Center()), axes, Vector3::Scale(m_size, Abs(t.scale)) * 0.5f);
}

ColliderShape SphereCollider::MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const {
    const Pose t{position, rotation, scale};
    const Vector3 s = Abs(t.scale);
    return ColliderShape::Sphere(t.Point(Center()), m_radius * std::max({s.x, s.y, s.z}));
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider: direction " + std::to_string(axis) + " is not 0, 1 or 2");
        return;
    }
    m_direction = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const {
    const Pose t{position, rotation, scale};
    const Vector3 s = Abs(t.scale);
    const int d = m_direction;
    float radius = m_radius * std::max(Comp(s, (d + 1) % 3), Comp(s, (d + 2) % 3));
    // The caps are part of the height, so the radius comes off each half. Along y with height 2,
    // radius 0.5 and scale (1, 3, 2), the radius is 1 and the half segment 3 - 1 = 2, 6 long in
    // all. A height below the diameter leaves a ball.
    float halfSegment = std::max(0.0f, m_height * Comp(s, d) * 0.5f - radius);
    Vector3 local = d == 0 ? Vector3::Right() : (d == 1 ? Vector3::Up() : Vector3::Forward());
    Vector3 along = t.rotation * local * halfSegment;
    Vector3 c = t.Point(Center());
    return ColliderShape::Capsule(c - along, c + along, radius);
}

} // namespace engine
