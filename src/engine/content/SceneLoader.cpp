#include "engine/content/SceneLoader.h"

#include "engine/content/ContentKeyLog.h"

namespace engine {

namespace {
LayerResolver g_layerResolver = nullptr;

/// The members an object's description may have; any other is refused ("unknown key").
constexpr std::string_view kObjectKeys[] = {"name",     "template", "active",     "layer",   "position",
                                            "rotation", "scale",    "components", "children"};
} // namespace

void SetLayerResolver(LayerResolver resolver) {
    g_layerResolver = resolver;
}

void SceneLoader::LoadTemplates(const JsonReader& templates, LoadContext& ctx) {
    templates.ExpectObject();
    // Names first, so that templates may place other templates regardless of order in the file; a
    // template placed by another is read (and its references resolved) before it is cloned.
    for (auto it = templates.Json().begin(); it != templates.Json().end(); ++it) {
        GameObject* root = m_scene.CreateTemplate(it.key());
        ctx.AddTemplate(it.key(), root);
    }
    // Besides giving FillTemplate its source, a non-null pointer tells LoadObject that templates
    // are still being read.
    m_templates = &templates;
    m_filled.clear();
    for (auto it = templates.Json().begin(); it != templates.Json().end(); ++it)
        FillTemplate(it.key(), ctx);
    m_templates = nullptr;
    m_filled.clear();
    // Templates are complete before anything clones them, so their references are resolved now;
    // they may point into themselves or at other templates, not at scene objects.
    ctx.Finish();
}

void SceneLoader::FillTemplate(const std::string& name, LoadContext& ctx) {
    if (!m_filled.try_emplace(name, false).second) return;
    JsonReader node = m_templates->Child(name);
    node.OnlyKeys(kObjectKeys);
    GameObject* root = ctx.FindTemplate(name);
    ReadPose(node, *root);
    ReadComponents(node, *root, ctx);
    if (node.Has("children")) LoadObjects(node.Child("children"), &root->GetTransform(), ctx);
    if (node.Has("template")) node.Fail("template", "a template cannot itself be placed from a template");
    m_filled[name] = true;
}

void SceneLoader::LoadObjects(const JsonReader& objects, Transform* parent, LoadContext& ctx) {
    objects.ExpectArray();
    for (std::size_t i = 0; i < objects.Size(); ++i)
        LoadObject(objects.At(i), parent, ctx);
}

GameObject* SceneLoader::LoadObject(const JsonReader& node, Transform* parent, LoadContext& ctx) {
    node.OnlyKeys(kObjectKeys);
    GameObject* o = nullptr;
    if (node.Has("template")) {
        std::string name = node.Get<std::string>("template");
        GameObject* t = ctx.FindTemplate(name);
        if (!t) node.Fail("template", "no template named \"" + name + "\"");
        if (m_templates) { // placed inside another template: read it completely first
            auto filled = m_filled.find(name);
            if (filled != m_filled.end() && !filled->second)
                node.Fail("template", "template \"" + name + "\" cannot be placed inside itself");
            FillTemplate(name, ctx);
            ctx.Finish(*t);
        }
        o = m_scene.Instantiate(*t, parent);
        o->SetName(node.GetOr<std::string>("name", name));
    } else {
        o = m_scene.CreateObject(node.Get<std::string>("name"), parent);
    }
    ReadPose(node, *o);
    ReadComponents(node, *o, ctx);
    if (node.Has("children")) LoadObjects(node.Child("children"), &o->GetTransform(), ctx);
    // Applied last so that an object loaded inactive still gets its children and components.
    bool active = true;
    if (node.Optional("active", active)) o->SetActive(active);
    return o;
}

void SceneLoader::ReadPose(const JsonReader& node, GameObject& o) const {
    Transform& t = o.GetTransform();
    Vector3 v;
    Quaternion q;
    if (node.Optional("position", v)) t.SetLocalPosition(v);
    if (node.Optional("rotation", q)) t.SetLocalRotation(q);
    if (node.Optional("scale", v)) t.SetLocalScale(v);
    if (node.Has("layer")) {
        JsonReader l = node.Child("layer");
        if (l.Json().is_number_integer()) {
            int n = 0;
            JsonReader::Convert(l, n);
            if (n < 0 || n > 31) l.Fail("layers are numbered 0 to 31");
            o.SetLayer(n);
        } else {
            std::string name;
            JsonReader::Convert(l, name);
            // A missing resolver and a negative answer are treated alike, as an unknown name.
            int n = g_layerResolver ? g_layerResolver(name) : -1;
            if (n < 0) l.Fail("unknown layer \"" + name + "\"");
            o.SetLayer(n);
        }
    }
}

void SceneLoader::ReadComponents(const JsonReader& node, GameObject& o, LoadContext& ctx) const {
    if (!node.Has("components")) return;
    JsonReader list = node.Child("components");
    list.ExpectArray();
    for (std::size_t i = 0; i < list.Size(); ++i) {
        JsonReader c = list.At(i);
        c.ExpectObject();
        std::string type = c.Get<std::string>("type");
        const ComponentRegistry::Factory* f = m_registry.Find(type);
        if (!f) c.Fail("type", "unknown component type \"" + type + "\"");
        GameObject* prev = ctx.Current();
        ctx.SetCurrent(&o);
        // Whatever the component's reader did not look up is a typo, in any object it looked into.
        ContentKeyLog keys;
        (*f)(o, c.Logging(keys), ctx);
        keys.Check(c);
        ctx.SetCurrent(prev);
    }
}

} // namespace engine
