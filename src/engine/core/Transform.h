#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

/// The placement of a scene object: a local pose relative to its parent, and the world pose derived
/// from it. Every GameObject has exactly one.
class Transform {
  public:
    explicit Transform(GameObject& owner) : m_gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *m_gameObject; }

    Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p) {
        m_localPosition = p;
        Moved(kPositionPart);
    }
    Quaternion LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion q) {
        m_localRotation = q.Normalized();
        Moved(kRotationPart);
    }
    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s) {
        m_localScale = s;
        Moved(kScalePart);
    }
    Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) {
        m_localRotation = Quaternion::Euler(degrees);
        Moved(kRotationPart);
    }

    /// The world pose is worked out once from the parent's and kept until this object's local pose,
    /// an ancestor's, or the parent changes: reads in between cost nothing, and give exactly the
    /// values that working it out again would. Its three parts are kept apart: the world position
    /// does not depend on the object's own rotation or scale, so turning a walker and then reading
    /// where it is works out the position alone.
    Vector3 Position() const { return m_parent ? WorldPosition() : m_localPosition; }
    void SetPosition(Vector3 world);
    Quaternion Rotation() const { return m_parent ? WorldRotation() : m_localRotation; }
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }
    /// Product of the scales up the hierarchy (exact without rotated non-uniform parents).
    Vector3 LossyScale() const { return m_parent ? WorldScale() : m_localScale; }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    /// Turns the object so that its forward axis points at `worldPoint`.
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }

    Transform* Parent() const { return m_parent; }
    /// Moves the object under `parent` (nullptr: the scene root). With `worldPositionStays` the world
    /// pose is kept, otherwise the local pose is.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;

    /// Children, in the order they came under this parent: a child that leaves and comes back goes
    /// last. Games rely on this order (slots laid out in child order, lookups by index, the state
    /// hash), so it never depends on how children are stored.
    ///
    /// Adding a child and removing one are constant time (amortised), whatever the number of
    /// siblings: pools move objects in and out of a manager with thousands of children every frame.
    /// A leaving child only leaves an empty slot behind, found by the index the child keeps; the
    /// slots close up, in order, when empty ones outnumber the children, or when the list is next
    /// read through `Children` or `GetChild` (one pass, as a walk of it costs anyway; O(1) reads
    /// after that). `ChildCount` never closes up. Nothing allocates once the list has reached its
    /// longest length (at most about twice its children).
    ///
    /// The list returned holds no empty slot, and stays valid until a child comes or goes: a walk
    /// whose steps may re-parent (activation hooks) indexes with `ChildCount`/`GetChild` and starts
    /// over when `ChildrenVersion` changes.
    const std::vector<Transform*>& Children() const {
        if (m_emptySlots) CloseUp();
        return m_children;
    }
    std::size_t ChildCount() const { return m_children.size() - m_emptySlots; }
    /// Room for `more` children besides the list's present length, so that they come without
    /// allocating.
    void ReserveChildren(std::size_t more) const { m_children.reserve(m_children.size() + more); }
    Transform* GetChild(std::size_t i) const { return Children()[i]; }
    /// Changes whenever a child comes or goes.
    std::uint32_t ChildrenVersion() const { return m_childrenVersion; }
    /// Counts into `*counter` (nullptr: nowhere) every change that may move this object's world pose:
    /// its local pose, an ancestor's, its parent. Changes that follow one another before the world pose
    /// is read again (Position, Rotation, LossyScale) may count once: a watcher reads the pose when it
    /// takes the count. The counter must outlive the watch.
    void WatchPose(std::uint64_t* counter) { m_poseCounter = counter; }

    /// A descendant by path of names separated by '/', e.g. "Model/Hips/Chest".
    Transform* Find(std::string_view path) const;
    /// The first descendant (depth first) with this name.
    Transform* FindDeep(std::string_view name) const;

  private:
    friend class Scene;
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    // The parts of the kept world pose, as bits of m_stale.
    static constexpr std::uint8_t kPositionPart = 1, kRotationPart = 2, kScalePart = 4, kWholePose = 7;
    /// The parts of the world pose of an object with a parent, each worked out again if it went stale.
    /// (One test of the whole of m_stale on the way in: a reader of all three parts, as a collider
    /// is, pays for one test when nothing is stale.)
    Vector3 WorldPosition() const {
        if (m_stale) Freshen(kPositionPart);
        return m_world.position;
    }
    Quaternion WorldRotation() const {
        if (m_stale) Freshen(kRotationPart);
        return m_world.rotation;
    }
    Vector3 WorldScale() const {
        if (m_stale) Freshen(kScalePart);
        return m_world.scale;
    }
    /// Works out `part` again if it is stale.
    void Freshen(std::uint8_t part) const;
    void RefreshPosition() const;
    void RefreshRotation() const;
    void RefreshScale() const;
    void FreshenParent() const;
    /// A part of the local pose changed: the world pose parts that depend on it go stale (the world
    /// position depends on the local position only, the rotation on the rotation, the scale on the
    /// scale), and all of every descendant's. While any part of an object is stale its descendants
    /// are wholly stale already (a pose is only worked out after all of its parent's), so the walk
    /// stops there. An object without a parent keeps no world pose (its local pose is the world
    /// pose, so its bits say nothing) and always tells its children.
    void Moved(std::uint8_t parts) {
        if (m_stale && m_parent)
            m_stale |= parts;
        else
            MarkStale(parts);
    }
    void MarkStale(std::uint8_t parts);
    void AddChild(Transform& child);
    void RemoveChild(Transform& child);
    /// Drops the empty slots, keeping the children's order, and renumbers them.
    void CloseUp() const;

    GameObject* m_gameObject;
    Transform* m_parent = nullptr;
    std::size_t m_slot = 0;                     // index in the parent's m_children
    mutable std::vector<Transform*> m_children; // nullptr: a slot left by a child that went
    mutable std::size_t m_emptySlots = 0;
    std::uint64_t* m_poseCounter = nullptr; // see WatchPose
    std::uint32_t m_childrenVersion = 0;
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::One();
    mutable Pose m_world;
    mutable std::uint8_t m_stale = kWholePose; // parts of m_world to work out again
};

} // namespace engine
