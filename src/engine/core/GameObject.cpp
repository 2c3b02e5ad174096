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
    for (std::vector<GameObject*>* log : m_scene->m_switchLogs)
        log->push_back(this);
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
    // Hooks run from here may add components, create or re-parent children, or flip this object
    // again: lists are walked by index, and once a nested change has taken over, this one stops.
    const std::size_t components = m_components.size(); // ones added meanwhile start in the new state
    auto notifyComponents = [this, components, now] {
        for (std::size_t i = 0; i < components && m_activeInHierarchy == now; ++i)
            m_components[i]->OnActiveChanged(now);
    };
    // A child that came or went (even one for another, the count unchanged) starts the walk over;
    // done ones return at once.
    auto propagateChildren = [this] {
        std::uint32_t seen = m_transform.ChildrenVersion();
        for (std::size_t i = 0; i < m_transform.ChildCount(); ++i) {
            m_transform.GetChild(i)->GetGameObject().PropagateActive(m_activeInHierarchy);
            if (m_transform.ChildrenVersion() != seen) {
                seen = m_transform.ChildrenVersion();
                i = static_cast<std::size_t>(-1);
            }
        }
    };
    // Children change before or after their parent so that hooks run top-down on activation and
    // bottom-up on deactivation.
    if (now) {
        notifyComponents();
        if (m_activeInHierarchy != now) return;
        m_scene->ObjectActiveChanged(*this, true);
        if (m_activeInHierarchy != now) return;
        propagateChildren();
    } else {
        propagateChildren();
        if (m_activeInHierarchy != now) return;
        m_scene->ObjectActiveChanged(*this, false);
        if (m_activeInHierarchy != now) return;
        notifyComponents();
    }
}

} // namespace engine
