#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;

/// A volume on a scene object, placed by the object's transform (position, rotation, lossy scale)
/// and offset by `Center()` in the object's local space. A collider registers with its scene's physics
/// world when attached and takes part while it is enabled and its object is active in the hierarchy.
/// Colliders on template objects never take part. Trigger colliders report enters and exits to the
/// behaviours of both objects (Behaviour::OnTriggerEnter / OnTriggerExit).
class Collider : public Component {
  public:
    Collider() = default;
    Collider(const Collider& o);
    ~Collider() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetTrigger(bool trigger);
    Vector3 Center() const { return m_center; }
    void SetCenter(Vector3 center) {
        m_center = center;
        ShapeChanged();
    }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    /// Registered with a physics world, enabled and on an object active in the hierarchy.
    bool TakesPart() const;
    /// The shape in world space, as the transform places it now. It is worked out again only when the
    /// world pose or the collider's own measures changed since the last call.
    const ColliderShape& GetShape() const;
    /// The world-space axis-aligned box around the shape.
    Bounds GetBounds() const {
        GetShape();
        return m_bounds;
    }
    /// Order of registration in the physics world (0: not registered); events follow it.
    std::uint64_t RegistrationOrder() const { return m_order; }

  protected:
    void OnAttached() override;
    /// The shape for this world pose (`scale` is the lossy scale).
    virtual ColliderShape MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const = 0;
    /// A measure of the shape changed: the kept one is out of date, and so is the world's ray grid.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;
    std::uint64_t m_order = 0;
    Vector3 m_center;
    bool m_isTrigger = false;
    bool m_enabled = true;
    // The last shape made, with the world pose (position, rotation, lossy scale) it was made for.
    mutable bool m_shapeKept = false;
    mutable float m_shapePose[10] = {};
    mutable ColliderShape m_shape;
    mutable Bounds m_bounds;
    mutable std::uint32_t m_shapeVersion = 0; // shapes made so far
    // Kept by the world's ray grid: the shape version it was last put in with (0: not in it), and at
    // how many builds it had moved since.
    std::uint32_t m_gridVersion = 0;
    std::uint32_t m_gridMoves = 0;
};

/// A box of `Size()` in local units.
class BoxCollider : public Cloneable<BoxCollider, Collider> {
  public:
    Vector3 Size() const { return m_size; }
    void SetSize(Vector3 size) {
        m_size = size;
        ShapeChanged();
    }

  protected:
    ColliderShape MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const override;

  private:
    Vector3 m_size = Vector3::One();
};

/// A ball; the radius grows with the largest axis of the lossy scale.
class SphereCollider : public Cloneable<SphereCollider, Collider> {
  public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius) {
        m_radius = radius;
        ShapeChanged();
    }

  protected:
    ColliderShape MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const override;

  private:
    float m_radius = 0.5f;
};

/// A capsule along a local axis (`Direction()`: 0 = x, 1 = y, 2 = z). `Height()` is the whole length,
/// end caps included; it scales with that axis, the radius with the larger of the other two.
class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
  public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius) {
        m_radius = radius;
        ShapeChanged();
    }
    float Height() const { return m_height; }
    void SetHeight(float height) {
        m_height = height;
        ShapeChanged();
    }
    int Direction() const { return m_direction; }
    /// Axis 0, 1 or 2; anything else is logged and refused.
    void SetDirection(int axis);

  protected:
    ColliderShape MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const override;

  private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

} // namespace engine
