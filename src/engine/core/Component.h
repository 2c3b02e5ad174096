#pragma once

#include <memory>
#include <unordered_map>

namespace engine {

class GameObject;
class Transform;
class Component;
class StateHasher;

/// Maps the objects and components of a template subtree to their copies while it is cloned, so that
/// references inside the subtree can be pointed at the copies.
class CloneMap {
  public:
    void Add(const void* original, void* copy) { m_map[original] = copy; }
    /// The copy of `original` when it lies inside the cloned subtree, otherwise `original` itself.
    template <class T> T* Remap(T* original) const {
        if (!original) return nullptr;
        auto it = m_map.find(original);
        return it == m_map.end() ? original : static_cast<T*>(it->second);
    }

  private:
    std::unordered_map<const void*, void*> m_map;
};

/// Something attached to a scene object. Every component can be copied when a template is cloned.
class Component {
  public:
    Component() = default;
    Component(const Component&) : m_gameObject(nullptr) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;

    virtual std::unique_ptr<Component> Clone() const = 0;
    /// After a subtree is cloned: point references at the copies (see CloneMap::Remap).
    virtual void RemapReferences(const CloneMap&) {}

    /// Adds this component's own simulation state to the game's state hash (see StateHasher for what
    /// belongs there). Every kind with state of its own overrides it; the default adds nothing.
    virtual void HashState(StateHasher& /*hasher*/) const {}
    /// True for kinds that only present the game (effects, decorations, interface that follows the
    /// world through the screen): their object and everything below it stay out of the state hash, and
    /// they must draw only from the presentation stream.
    virtual bool IsPresentation() const { return false; }

  protected:
    /// The component has just been attached to its object.
    virtual void OnAttached() {}
    /// The object's active-in-hierarchy state changed.
    virtual void OnActiveChanged(bool /*activeInHierarchy*/) {}

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* m_gameObject = nullptr;
};

/// Supplies Clone() for a component kind: `class Foo : public Cloneable<Foo, Base>`.
template <class Derived, class Base = Component> class Cloneable : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace engine
