#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>

#include "engine/content/ContentKeys.h"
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
    /// Registers T whose reader names every key it reads through `key` (ContentKeys); any other member
    /// of the description is refused once the reader is done.
    template <class T>
    void AddKeyed(const std::string& type,
                  std::function<void(T&, const JsonReader&, LoadContext&, ContentKeys& key)> read) {
        Add(type,
            [read = std::move(read)](GameObject& o, const JsonReader& r, LoadContext& ctx) -> Component* {
                T* t = o.template AddComponent<T>();
                ContentKeys key;
                if (read) read(*t, r, ctx, key);
                key.Check(r);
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

} // namespace engine
