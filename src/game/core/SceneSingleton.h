#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

namespace detail {
/// The namespace-qualified name of T, read from the compiler's function signature.
template <class T> constexpr std::string_view TypeName() {
    std::string_view p = __PRETTY_FUNCTION__;
    auto start = p.find("T = ") + 4;
    auto end = p.find_first_of(";]", start);
    return p.substr(start, end - start);
}
void LogInstanceError(std::string_view typeName);
} // namespace detail

/// Base of every manager: one behaviour in the scene, reached from anywhere through `instance()`.
/// Found in the scene on first use and never created by code.
template <class T> class SceneSingleton : public engine::Behaviour {
  public:
    using Complete = std::function<void()>;

    /// The registered instance, or the first active object of type T in the scene; nullptr (and an
    /// error line) when there is none.
    static T* instance() {
        if (!m_Instance && engine::Scene::Current())
            m_Instance = engine::Scene::Current()->FindObjectOfType<T>();
        if (!m_Instance) detail::LogInstanceError(detail::TypeName<T>());
        return m_Instance;
    }

    /// The manager's load step; must call `complete` exactly once, at once or later.
    virtual void Load(Complete complete) {
        if (complete) complete();
    }

    void Awake() override { m_Instance = static_cast<T*>(this); }
    void OnDestroy() override {
        if (m_Instance == this) m_Instance = nullptr;
    }
    void OnApplicationQuit() final {
        if (m_Instance == this) m_Instance = nullptr;
        OnQuit();
    }

  protected:
    /// Quit work of a manager (the registration is cleared by the base).
    virtual void OnQuit() {}

  private:
    static inline T* m_Instance = nullptr;
};
