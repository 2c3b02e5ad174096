#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

/// A scene object: a name, a placement in the hierarchy, an active flag and a list of components.
/// Objects are owned by their scene and are never destroyed while the game plays.
class GameObject {
  public:
    GameObject(Scene& scene, std::string name, bool isTemplate);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    Scene& GetScene() const { return *m_scene; }
    /// Template objects (prefabs) sit outside play: they run no hooks and are never found by searches.
    bool IsTemplate() const { return m_isTemplate; }
    /// Position in creation order within the scene.
    std::uint64_t Serial() const { return m_serial; }
    /// Made aside (Scene::CreateAside): only the window shows it, and the state hash leaves it out.
    bool IsAside() const { return m_aside; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// The first T on this object or its descendants (depth first).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : m_transform.Children())
            if (T* t = c->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* c : m_transform.Children())
            c->GetGameObject().GetComponentsInChildren(out, includeInactive);
    }
    /// The first T on this object or its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->Parent())
            if (T* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

  private:
    friend class Transform;
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    /// Re-derives active-in-hierarchy for this subtree after a change; `wasActive` is the old value.
    void HierarchyChanged(bool wasActive);
    void PropagateActive(bool parentActive);

    Scene* m_scene;
    std::string m_name;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    std::uint64_t m_serial = 0;
    bool m_aside = false;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_isTemplate = false;
};

} // namespace engine
