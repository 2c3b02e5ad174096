#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>

#include "engine/content/JsonReader.h"
#include "engine/core/GameObject.h"

namespace engine {

class Component;
class GameObject;
class LoadContext;

/// Knows how to make each kind of component from its content description, by type name.
class ComponentRegistry {
  public:
    using Factory = std::function<Component*(GameObject&, const JsonReader&, LoadContext&)>;

    void Add(const std::string& type, Factory factory) { m_factories[type] = std::move(factory); }
    /// Registers T: added to the object, then `read` fills its fields from the description.
    template <class T>
    void Add(const std::string& type, std::function<void(T&, const JsonReader&, LoadContext&)> read) {
        Add(type,
            [read = std::move(read)](GameObject& o, const JsonReader& r, LoadContext& ctx) -> Component* {
                T* t = o.template AddComponent<T>();
                if (read) read(*t, r, ctx);
                return t;
            });
    }
    const Factory* Find(const std::string& type) const {
        auto it = m_factories.find(type);
        return it == m_factories.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::string, Factory> m_factories;
};

/// Refuses any member of a component description but its "type" and the given field names.
inline void OnlyKeys(const JsonReader& r, std::span<const std::string_view> keys,
                     std::span<const std::string_view> more = {}) {
    static constexpr std::string_view kType[] = {"type"};
    for (auto it = r.Json().begin(); it != r.Json().end(); ++it) {
        std::string_view k = it.key();
        auto in = [k](std::span<const std::string_view> s) {
            return std::find(s.begin(), s.end(), k) != s.end();
        };
        if (!in(keys) && !in(more) && !in(kType)) r.Fail(k, "unknown key");
    }
}
inline void OnlyKeys(const JsonReader& r, std::initializer_list<std::string_view> keys) {
    OnlyKeys(r, std::span<const std::string_view>(keys.begin(), keys.size()));
}

} // namespace engine
