/*
 * Turns textual references into pointers in two steps, because the named object may not exist yet
 * when the reference is read. The DeferRef functions queue a fix that remembers the path, the
 * object being read and the place in the file; Finish later runs the queue, and each such fix
 * finds its object through Resolve and writes the result to its slot. Slots are held by address,
 * so they must neither move nor die before their fix has run.
 */
#include "engine/content/LoadContext.h"

namespace engine {

GameObject* LoadContext::Resolve(std::string_view path, GameObject* from) const {
    if (path.empty()) return nullptr;
    // Everything after '@' is taken as the template's name; no path can follow it.
    if (path[0] == '@') return FindTemplate(std::string(path.substr(1)));
    const Transform* cur = nullptr;
    if (path[0] == '/') {
        path.remove_prefix(1);
        std::size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        // The first root with the name wins, and templates are passed over. For
        // "/Stage/Counter/Line" this finds Stage and leaves "Counter/Line" to walk.
        for (auto& o : m_scene.Objects())
            if (!o->GetTransform().Parent() && !o->IsTemplate() && o->Name() == rootName) {
                cur = &o->GetTransform();
                break;
            }
        if (!cur) return nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    } else {
        if (!from) return nullptr;
        cur = &from->GetTransform();
    }
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part == ".") continue;
        if (part == "..") {
            cur = cur->Parent();
            if (!cur) return nullptr;
            continue;
        }
        cur = cur->Find(part);
        if (!cur) return nullptr;
    }
    return &cur->GetGameObject();
}

void LoadContext::DeferRefAt(const JsonReader& value, std::function<bool(GameObject&)> bind,
                             const char* missing) {
    if (value.Json().is_null()) return; // an empty reference
    std::string path;
    JsonReader::Convert(value, path);
    // Taken now, since m_current may be another object by the time the fix runs.
    GameObject* from = m_current;
    std::string file = value.File(), where = value.Path();
    Defer([this, path, from, file, where, bind = std::move(bind), missing] {
        GameObject* o = Resolve(path, from);
        if (!o) throw ContentError(file, where, "no object at \"" + path + "\"");
        if (!bind(*o)) throw ContentError(file, where, "the object at \"" + path + "\" " + missing);
    });
}

void LoadContext::DeferRef(const JsonReader& r, std::string_view key, std::function<bool(GameObject&)> bind,
                           const char* missing) {
    if (!r.Has(key)) return;
    DeferRefAt(r.Child(key), std::move(bind), missing);
}

void LoadContext::RefObject(const JsonReader& r, std::string_view key, GameObject*& slot) {
    DeferRef(
        r, key, [&slot](GameObject& o) { return (slot = &o) != nullptr; }, "");
}

void LoadContext::RefTransform(const JsonReader& r, std::string_view key, Transform*& slot) {
    DeferRef(
        r, key, [&slot](GameObject& o) { return (slot = &o.GetTransform()) != nullptr; }, "");
}

void LoadContext::RefObjectList(const JsonReader& r, std::string_view key, std::vector<GameObject*>& slots) {
    JsonReader list = r.Child(key);
    list.ExpectArray();
    // Sized in one go before addresses are taken; growing the list later could leave the queued
    // pointers dangling. A null entry stays nullptr.
    slots.assign(list.Size(), nullptr);
    for (std::size_t i = 0; i < list.Size(); ++i) {
        GameObject** slot = &slots[i];
        DeferRefAt(
            list.At(i), [slot](GameObject& o) { return (*slot = &o) != nullptr; }, "");
    }
}

void LoadContext::Finish() {
    // Fixes may add fixes; run until none is left.
    for (std::size_t i = 0; i < m_deferred.size(); ++i) {
        // Moved out before the call, as a fix that defers another can make m_deferred reallocate;
        // looping by index copes with that too.
        auto fix = std::move(m_deferred[i].run);
        if (fix) fix();
    }
    m_deferred.clear();
}

void LoadContext::Finish(const GameObject& root) {
    auto under = [&root](const GameObject* o) {
        return o && o->GetTransform().IsChildOf(root.GetTransform());
    };
    for (std::size_t i = 0; i < m_deferred.size(); ++i) {
        if (!m_deferred[i].run || !under(m_deferred[i].owner)) continue;
        auto fix = std::move(m_deferred[i].run);
        // A moved-from std::function has no guaranteed state, so it is emptied here for the erase
        // below to recognise it.
        m_deferred[i].run = nullptr;
        fix();
    }
    std::erase_if(m_deferred, [](const Fix& f) { return !f.run; });
}

} // namespace engine
