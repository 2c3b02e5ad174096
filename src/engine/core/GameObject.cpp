#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

Transform& Component::GetTransform() const {
    return m_gameObject->GetTransform();
}

GameObject::GameObject(Scene& scene, std::string name, bool isTemplate)
    : m_scene(&scene), m_name(std::move(name)), m_transform(*this), m_isTemplate(isTemplate) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->m_gameObject = this;
    Component* raw = c.get();
    m_components.push_back(std::move(c));
    raw->OnAttached();
    m_scene->ComponentAdded(*raw);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    bool was = m_activeInHierarchy;
    m_activeSelf = active;
    HierarchyChanged(was);
}

void GameObject::HierarchyChanged(bool wasActive) {
    Transform* p = m_transform.Parent();
    bool parentActive = p ? p->GetGameObject().m_activeInHierarchy : true;
    bool now = m_activeSelf && parentActive;
    if (now == wasActive && now == m_activeInHierarchy) return;
    PropagateActive(parentActive);
}

void GameObject::PropagateActive(bool parentActive) {
    bool now = m_activeSelf && parentActive;
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    // Children change before or after their parent so that hooks run top-down on activation and
    // bottom-up on deactivation.
    if (now) {
        for (auto& c : m_components)
            c->OnActiveChanged(true);
        m_scene->ObjectActiveChanged(*this, true);
        for (Transform* t : m_transform.Children())
            t->GetGameObject().PropagateActive(true);
    } else {
        for (Transform* t : m_transform.Children())
            t->GetGameObject().PropagateActive(false);
        m_scene->ObjectActiveChanged(*this, false);
        for (auto& c : m_components)
            c->OnActiveChanged(false);
    }
}

} // namespace engine
