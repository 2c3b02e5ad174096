#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/content/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

/// State of one content load: the scene, the templates made so far and the references waiting until
/// every object exists.
///
/// A reference is a text naming an object: "/Stage/Counter/Line" from the scene's roots, or
/// "./Model/Chest" and "../Door" relative to the object whose component is being read. Inside a
/// template, relative references point into the template, and each clone gets its own copies.
class LoadContext {
  public:
    LoadContext(Scene& scene, std::string file) : m_scene(scene), m_file(std::move(file)) {}

    Scene& GetScene() const { return m_scene; }
    const std::string& File() const { return m_file; }

    /// The object being read now (set by the loader).
    GameObject* Current() const { return m_current; }
    void SetCurrent(GameObject* o) { m_current = o; }

    void AddTemplate(const std::string& name, GameObject* root) { m_templates[name] = root; }
    GameObject* FindTemplate(const std::string& name) const {
        auto it = m_templates.find(name);
        return it == m_templates.end() ? nullptr : it->second;
    }
    const std::map<std::string, GameObject*>& Templates() const { return m_templates; }

    /// Resolves `path` from `from` (see above); nullptr when nothing has that path.
    GameObject* Resolve(std::string_view path, GameObject* from) const;

    /// Fills `slot` with the object named by member `key` once everything is loaded.
    void RefObject(const JsonReader& r, std::string_view key, GameObject*& slot);
    void RefTransform(const JsonReader& r, std::string_view key, Transform*& slot);
    /// Fills `slot` with the T on the named object (or, with "@Template", the template root's T).
    template <class T> void Ref(const JsonReader& r, std::string_view key, T*& slot) {
        DeferRef(
            r, key, [&slot](GameObject& o) -> bool { return (slot = o.GetComponent<T>()) != nullptr; },
            "has no such component");
    }
    /// A list of references.
    template <class T> void RefList(const JsonReader& r, std::string_view key, std::vector<T*>& slots) {
        JsonReader list = r.Child(key);
        list.ExpectArray();
        slots.assign(list.Size(), nullptr);
        for (std::size_t i = 0; i < list.Size(); ++i) {
            T** slot = &slots[i];
            DeferRefAt(
                list.At(i),
                [slot](GameObject& o) -> bool { return (*slot = o.GetComponent<T>()) != nullptr; },
                "has no such component");
        }
    }
    void RefObjectList(const JsonReader& r, std::string_view key, std::vector<GameObject*>& slots);

    /// Runs `fix` after all objects exist.
    void Defer(std::function<void()> fix) { m_deferred.push_back({m_current, std::move(fix)}); }
    /// Resolves every waiting reference; a dangling one is a ContentError.
    void Finish();
    /// Resolves only the references read for the objects under `root` (a template about to be cloned
    /// while other templates are still being read).
    void Finish(const GameObject& root);

  private:
    void DeferRef(const JsonReader& r, std::string_view key, std::function<bool(GameObject&)> bind,
                  const char* missing);
    void DeferRefAt(const JsonReader& value, std::function<bool(GameObject&)> bind, const char* missing);

    Scene& m_scene;
    std::string m_file;
    GameObject* m_current = nullptr;
    std::map<std::string, GameObject*> m_templates;
    struct Fix {
        GameObject* owner; // the object being read when it was deferred
        std::function<void()> run;
    };
    std::vector<Fix> m_deferred;
};

} // namespace engine
