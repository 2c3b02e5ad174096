#include "engine/core/Transform.h"

#include <cassert>

#include "engine/core/GameObject.h"

namespace engine {

// Each part with the same operations in the same order as placing the local pose through the
// parent's TransformPoint, so that the result does not depend on when, or which part first, it is made.
void Transform::Freshen(std::uint8_t part) const {
    if (!(m_stale & part)) return;
    if (part == kPositionPart)
        RefreshPosition();
    else if (part == kRotationPart)
        RefreshRotation();
    else
        RefreshScale();
}

void Transform::RefreshPosition() const {
    const Vector3 parentPosition = m_parent->Position();
    const Quaternion parentRotation = m_parent->Rotation();
    const Vector3 parentScale = m_parent->LossyScale();
    m_world.position = parentPosition + parentRotation * Vector3::Scale(parentScale, m_localPosition);
    m_stale &= static_cast<std::uint8_t>(~kPositionPart);
}

void Transform::RefreshRotation() const {
    FreshenParent();
    m_world.rotation = (m_parent->Rotation() * m_localRotation).Normalized();
    m_stale &= static_cast<std::uint8_t>(~kRotationPart);
}

void Transform::RefreshScale() const {
    FreshenParent();
    m_world.scale = Vector3::Scale(m_parent->LossyScale(), m_localScale);
    m_stale &= static_cast<std::uint8_t>(~kScalePart);
}

void Transform::FreshenParent() const {
    // The whole of the parent's pose, even where this part needs less of it: a parent with a stale
    // part must have wholly stale children (Moved relies on it).
    m_parent->Position();
    m_parent->Rotation();
    m_parent->LossyScale();
}

void Transform::MarkStale(std::uint8_t parts) {
    m_stale |= parts;
    if (m_poseCounter) ++*m_poseCounter;
    for (Transform* c : m_children)
        if (c && c->m_stale != kWholePose) c->MarkStale(kWholePose);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint in reverse order. On x, unrotated, with position 10 and scale 2, world
    // 14 becomes (14 - 10) / 2 = 2; an axis of zero scale gives 0.
    Vector3 d = Rotation().Inverse() * (world - Position());
    Vector3 s = LossyScale();
    auto safe = [](float v, float by) { return by == 0 ? 0.0f : v / by; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void Transform::SetPosition(Vector3 world) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
    Moved(kPositionPart);
}

void Transform::SetRotation(Quaternion world) {
    m_localRotation = m_parent ? (m_parent->Rotation().Inverse() * world).Normalized() : world.Normalized();
    Moved(kRotationPart);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    Vector3 dir = worldPoint - Position();
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    assert(!parent || !parent->IsChildOf(*this));
    Vector3 p = Position();
    Quaternion r = Rotation();
    Vector3 s = LossyScale();
    bool wasActive = m_gameObject->ActiveInHierarchy();
    if (m_parent) m_parent->RemoveChild(*this);
    m_parent = parent;
    if (parent) parent->AddChild(*this);
    MarkStale(kWholePose); // whatever the bits said before: it may have had no parent

    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        auto safe = [](float v, float by) { return by == 0 ? v : v / by; };
        m_localScale = {safe(s.x, ps.x), safe(s.y, ps.y), safe(s.z, ps.z)};
        Moved(kScalePart);
    }
    m_gameObject->HierarchyChanged(wasActive);
}

void Transform::AddChild(Transform& child) {
    child.m_slot = m_children.size();
    m_children.push_back(&child);
    ++m_childrenVersion;
}

void Transform::RemoveChild(Transform& child) {
    assert(child.m_slot < m_children.size() && m_children[child.m_slot] == &child);
    m_children[child.m_slot] = nullptr;
    ++m_emptySlots;
    ++m_childrenVersion;
    // Empty slots at the end go at once (the last child leaving is common), so that the rest only
    // build up when children leave from the front or the middle.
    while (!m_children.empty() && !m_children.back()) {
        m_children.pop_back();
        --m_emptySlots;
    }
    // Three empty slots of five close up, two of four do not; the cost is thus spread over the
    // removals that made the gaps.
    if (m_emptySlots * 2 > m_children.size()) CloseUp();
}

void Transform::CloseUp() const {
    std::size_t kept = 0;
    for (Transform* c : m_children)
        if (c) {
            c->m_slot = kept;
            m_children[kept++] = c;
        }
    m_children.resize(kept);
    m_emptySlots = 0;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name wins, with no return to a later namesake if the rest of
        // the path fails. An empty path gives this transform.
        for (Transform* c : cur->Children())
            if (c->m_gameObject->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// Depth first: a child's whole subtree is searched before its next sibling, and this transform
// itself is not tested.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : Children()) {
        if (c->m_gameObject->Name() == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

} // namespace engine
