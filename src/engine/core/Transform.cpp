#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"

namespace engine {

Vector3 Transform::Position() const {
    if (!m_parent) return m_localPosition;
    return m_parent->TransformPoint(m_localPosition);
}

Quaternion Transform::Rotation() const {
    if (!m_parent) return m_localRotation;
    return (m_parent->Rotation() * m_localRotation).Normalized();
}

Vector3 Transform::LossyScale() const {
    if (!m_parent) return m_localScale;
    return Vector3::Scale(m_parent->LossyScale(), m_localScale);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 d = Rotation().Inverse() * (world - Position());
    Vector3 s = LossyScale();
    auto safe = [](float v, float by) { return by == 0 ? 0.0f : v / by; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void Transform::SetPosition(Vector3 world) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quaternion world) {
    m_localRotation = m_parent ? (m_parent->Rotation().Inverse() * world).Normalized() : world.Normalized();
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
    if (m_parent) {
        auto& c = m_parent->m_children;
        c.erase(std::find(c.begin(), c.end(), this));
    }
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        auto safe = [](float v, float by) { return by == 0 ? v : v / by; };
        m_localScale = {safe(s.x, ps.x), safe(s.y, ps.y), safe(s.z, ps.z)};
    }
    m_gameObject->HierarchyChanged(wasActive);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_children)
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

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : m_children) {
        if (c->m_gameObject->Name() == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

} // namespace engine
