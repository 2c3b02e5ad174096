#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Scene* Scene::s_current = nullptr;

// Takes over as the current scene and remembers the one before, so destroying scenes in the
// reverse order of their construction steps back through them.
Scene::Scene() : m_physics(std::make_unique<PhysicsWorld>()) {
    m_previous = s_current;
    s_current = this;
}

Scene::~Scene() {
    // Nothing wakes during teardown: objects made or activated by these hooks stay asleep, so the
    // behaviour list does not change under the loops.
    m_begun = false;
    for (Behaviour* b : m_behaviours) {
        if (b->m_live) {
            b->m_live = false;
            b->OnDisable();
        }
    }
    for (Behaviour* b : m_behaviours)
        b->OnDestroy();
    m_behaviours.clear();
    for (auto& l : m_lists)
        l.clear();
    m_pendingStart.clear();
    m_unparked.clear();
    m_parked = 0;
    // Children first, so nothing refers to a freed parent while it goes: the held-back trees hang
    // below objects of the scene.
    for (auto it = m_heldBack.rbegin(); it != m_heldBack.rend(); ++it)
        it->reset();
    m_heldBack.clear();
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        it->reset();
    m_objects.clear();
    m_attached.clear();
    m_physics.reset();
    if (s_current == this) s_current = m_previous;
}

void Scene::Reserve(std::size_t behaviours) {
    m_behaviours.reserve(behaviours);
    for (auto& l : m_lists)
        l.reserve(behaviours);
    m_pendingStart.reserve(behaviours);
    m_unparked.reserve(behaviours);
    m_objects.reserve(behaviours);
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    bool isTemplate = parent && parent->GetGameObject().IsTemplate();
    auto obj = std::make_unique<GameObject>(*this, std::move(name), isTemplate);
    GameObject* raw = obj.get();
    raw->m_serial = m_nextSerial++;
    ++m_structureVersion;
    m_objects.push_back(std::move(obj));
    if (parent) {
        raw->m_transform.m_parent = parent;
        parent->AddChild(raw->m_transform);
        raw->m_activeInHierarchy = parent->GetGameObject().ActiveInHierarchy();
    }
    return raw;
}

GameObject* Scene::CreateTemplate(std::string name) {
    GameObject* o = CreateObject(std::move(name));
    o->m_isTemplate = true;
    return o;
}

// Inactive objects are found too, and of several with the same name the one created first is
// returned.
GameObject* Scene::FindObject(std::string_view name) const {
    for (auto& o : m_objects)
        if (!o->IsTemplate() && o->Name() == name) return o.get();
    return nullptr;
}

GameObject* Scene::CloneRecursive(const GameObject& original, Transform* parent, CloneMap& map,
                                  std::vector<GameObject*>& made) {
    GameObject* copy = CreateObject(original.Name(), parent);
    // Follows the new parent, not the original: a template cloned to the root or under a normal
    // object comes into play.
    copy->m_isTemplate = parent && parent->GetGameObject().IsTemplate();
    copy->m_layer = original.m_layer;
    copy->m_activeSelf = original.m_activeSelf;
    copy->m_activeInHierarchy =
        original.m_activeSelf && (!parent || parent->GetGameObject().ActiveInHierarchy());
    const Transform& ot = original.GetTransform();
    copy->m_transform.m_localPosition = ot.m_localPosition;
    copy->m_transform.m_localRotation = ot.m_localRotation;
    copy->m_transform.m_localScale = ot.m_localScale;
    map.Add(&original, copy);
    map.Add(&ot, &copy->m_transform);
    made.push_back(copy);
    for (auto& c : original.Components()) {
        std::unique_ptr<Component> cc = c->Clone();
        map.Add(c.get(), cc.get());
        copy->Attach(std::move(cc));
    }
    for (Transform* child : ot.Children()) {
        // Cloned under its own subtree, the copy's root is now among the originals: skip it.
        if (child == &made.front()->m_transform) continue;
        CloneRecursive(child->GetGameObject(), &copy->m_transform, map, made);
    }
    return copy;
}

GameObject* Scene::CloneTree(const GameObject& original, Transform* parent, std::vector<GameObject*>& made) {
    CloneMap map;
    GameObject* root = CloneRecursive(original, parent, map, made);
    for (GameObject* o : made)
        for (auto& c : o->Components())
            c->RemapReferences(map);
    return root;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    bool outer = !m_instantiating;
    m_instantiating = true;
    std::vector<GameObject*> made;
    GameObject* root = CloneTree(original, parent, made);
    if (outer) {
        m_instantiating = false;
        for (GameObject* o : made) {
            for (auto& c : o->Components())
                c->OnActiveChanged(o->ActiveInHierarchy());
            if (m_begun && !o->IsTemplate() && o->ActiveInHierarchy()) AwakeObject(*o);
        }
    }
    return root;
}

GameObject* Scene::MakeAhead(const GameObject& original, Transform* parent) {
    const std::size_t first = m_objects.size();
    const std::uint64_t serial = m_nextSerial;
    const bool outer = !m_instantiating;
    m_instantiating = true; // nothing wakes
    std::vector<GameObject*> made;
    GameObject* root = CloneTree(original, parent, made);
    if (outer) m_instantiating = false;
    m_nextSerial = serial;
    root->m_activeSelf = false;
    for (GameObject* o : made) {
        o->m_serial = 0;
        o->m_activeInHierarchy = false;
        for (auto& c : o->Components()) {
            c->OnActiveChanged(false);
            if (dynamic_cast<Behaviour*>(c.get())) ++m_heldBackBehaviours;
        }
    }
    RoomForHeldBack();
    // Room for the tree among the objects, so that bringing it in does not allocate.
    const std::size_t needed = m_objects.size() + m_heldBack.size();
    if (m_objects.capacity() < needed) m_objects.reserve(std::max(needed, 2 * m_objects.capacity()));
    for (std::size_t i = first; i < m_objects.size(); ++i)
        m_heldBack.push_back(std::move(m_objects[i]));
    m_objects.resize(first);
    return root;
}

GameObject* Scene::CreateAside(std::string name, Transform* parent) {
    const std::uint64_t serial = m_nextSerial;
    GameObject* made = CreateObject(std::move(name), parent);
    m_nextSerial = serial;
    made->m_serial = 0;
    made->m_aside = true;
    m_heldBack.push_back(std::move(m_objects.back()));
    m_objects.pop_back();
    return made;
}

bool Scene::Enlist(GameObject& root) {
    auto it =
        std::find_if(m_heldBack.begin(), m_heldBack.end(), [&](const auto& o) { return o.get() == &root; });
    if (it == m_heldBack.end()) return false;
    // The run of the tree: the root, then everything below it (in the order it was made).
    auto end = it + 1;
    const auto below = [&](const GameObject& o) {
        for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent())
            if (t == &root.GetTransform()) return true;
        return false;
    };
    while (end != m_heldBack.end() && below(**end))
        ++end;
    for (auto o = it; o != end; ++o) {
        for (auto& c : (*o)->Components())
            if (dynamic_cast<Behaviour*>(c.get())) --m_heldBackBehaviours;
        (*o)->m_serial = m_nextSerial++;
        m_objects.push_back(std::move(*o));
    }
    m_heldBack.erase(it, end);
    ++m_structureVersion;
    return true;
}

void Scene::RoomForHeldBack() {
    const auto room = [this](auto& list) {
        const std::size_t needed = list.size() + m_heldBackBehaviours;
        if (list.capacity() < needed) list.reserve(std::max(needed, 2 * list.capacity()));
    };
    room(m_behaviours);
    room(m_pendingStart);
    room(m_unparked);
    for (auto& l : m_lists)
        room(l);
}

void Scene::ComponentAdded(Component& c) {
    ++m_structureVersion;
    m_attached.push_back(&c);
    if (m_instantiating || !m_begun) return;
    GameObject& o = c.GetGameObject();
    if (o.IsTemplate() || !o.ActiveInHierarchy()) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (!b->m_awake) AwakeBehaviour(*b, o.Components().size() - 1);
    }
}

void Scene::Begin(const std::function<void()>& beforeAwake) {
    if (beforeAwake) beforeAwake();
    // Set after beforeAwake, so what that hook creates waits for the ordered loop below. Objects
    // made by the Awake hooks lie beyond n and wake through ComponentAdded.
    m_begun = true;
    std::size_t n = m_objects.size();
    for (std::size_t i = 0; i < n; ++i) {
        GameObject& o = *m_objects[i];
        if (!o.IsTemplate() && o.ActiveInHierarchy()) AwakeObject(o);
    }
}

void Scene::AwakeObject(GameObject& o) {
    auto& comps = o.Components();
    // The size is read again each time because Awake may add components; ComponentAdded has then
    // woken them already, and m_awake keeps them from a second turn.
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(comps[i].get()); b && !b->m_awake) AwakeBehaviour(*b, i);
}

void Scene::AwakeBehaviour(Behaviour& behaviour, std::size_t index) {
    Behaviour* b = &behaviour;
    GameObject& o = b->GetGameObject();
    b->m_awake = true;
    b->m_order = o.Serial() << 16 | index;
    b->m_phase = b->Phase();
    // Keep the behaviour list in creation order; new objects almost always go at the end.
    auto pos = std::upper_bound(m_behaviours.begin(), m_behaviours.end(), b,
                                [](Behaviour* x, Behaviour* y) { return x->m_order < y->m_order; });
    m_behaviours.insert(pos, b);
    b->m_wakeOrder = m_nextWake++;
    m_pendingStart.push_back(b);                     // it joins the hook lists when it starts
    if (m_heldBackBehaviours > 0) RoomForHeldBack(); // this one may have taken room kept for them
    b->m_joinPass = m_pass;
    b->Awake();
    if (b->m_enabled && o.ActiveInHierarchy() && !b->m_live) {
        b->m_live = true;
        b->m_joinPass = m_pass;
        b->OnEnable();
    }
}

void Scene::ObjectActiveChanged(GameObject& o, bool active) {
    if (!m_begun || o.IsTemplate()) return;
    // By index, in creation order: the hooks may add components to this object. Once a hook has
    // flipped the object back, the nested change has done the rest.
    auto& comps = o.Components();
    for (std::size_t i = 0; i < comps.size() && o.ActiveInHierarchy() == active; ++i) {
        auto* b = dynamic_cast<Behaviour*>(comps[i].get());
        if (!b) continue;
        if (active) {
            if (!b->m_awake)
                AwakeBehaviour(*b, i);
            else
                BehaviourLiveChanged(*b);
        } else {
            BehaviourLiveChanged(*b);
            // Routines end when the object goes inactive, not when only the behaviour is disabled.
            // The test is repeated because OnDisable may have switched the object back on.
            if (!o.ActiveInHierarchy()) m_routines.StopAll(*b);
        }
    }
}

void Scene::BehaviourLiveChanged(Behaviour& b) {
    bool live = b.m_awake && b.m_enabled && b.GetGameObject().ActiveInHierarchy();
    if (live == b.m_live) return;
    b.m_live = live;
    if (live) {
        b.m_joinPass = m_pass;
        // One not yet started is still waiting in m_pendingStart since it woke, or parked.
        if (b.m_parked) {
            b.m_parked = false;
            --m_parked;
            m_unparked.push_back(&b);
        }
        b.OnEnable();
    } else {
        b.OnDisable();
    }
}

void Scene::JoinLists(Behaviour* b) {
    // By phase, then creation order. A late joiner of a phase goes to that phase's end, so the move
    // is of the later phases' entries only.
    auto before = [](const Behaviour* x, const Behaviour* y) {
        return x->m_phase != y->m_phase ? x->m_phase < y->m_phase : x->m_order < y->m_order;
    };
    for (int h = 0; h < static_cast<int>(Hook::Count); ++h) {
        auto& l = m_lists[h];
        if (b->m_unused & Behaviour::Bit(static_cast<Hook>(h))) continue;
        l.insert(std::upper_bound(l.begin(), l.end(), b, before), b);
    }
    if (m_heldBackBehaviours > 0) RoomForHeldBack();
}

void Scene::RunStarts() {
    // Those that went live since the last look go back to their places (the list is in waking
    // order), so that the starts come in the same order as if they had never left.
    for (Behaviour* b : m_unparked)
        m_pendingStart.insert(std::upper_bound(m_pendingStart.begin(), m_pendingStart.end(), b,
                                               [](const Behaviour* x, const Behaviour* y) {
                                                   return x->m_wakeOrder < y->m_wakeOrder;
                                               }),
                              b);
    m_unparked.clear();
    for (std::size_t i = 0; i < m_pendingStart.size(); ++i) {
        Behaviour* b = m_pendingStart[i];
        if (b->m_started || !b->m_live || b->m_joinPass == m_pass) continue;
        b->m_started = true;
        // Into the hook lists before the pass walks them: one that has never started is in none, so
        // that a pool's thousands kept asleep cost the passes nothing.
        JoinLists(b);
        b->Start();
    }
    std::erase_if(m_pendingStart, [this](Behaviour* b) {
        if (b->m_started) return true;
        if (b->m_live) return false; // woke in this pass: it starts at the next
        b->m_parked = true;
        ++m_parked;
        return true;
    });
}

void Scene::RunPass(Hook h) {
    ++m_pass;
    m_inPass = true;
    if (!m_pendingStart.empty() || !m_unparked.empty()) RunStarts();
    auto& list = m_lists[static_cast<int>(h)];
    const std::uint8_t bit = Behaviour::Bit(h);
    const std::uint64_t pass = m_pass;
    const std::size_t n = list.size();
    bool drop = false;
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b->m_live || !b->m_started || b->m_joinPass == pass) continue;
        switch (h) {
        case Hook::FixedUpdate:
            b->FixedUpdate();
            break;
        case Hook::Update:
            b->Update();
            break;
        case Hook::LateUpdate:
            b->LateUpdate();
            break;
        case Hook::Count:
            break;
        }
        drop |= (b->m_unused & bit) != 0;
    }
    m_inPass = false;
    if (drop) std::erase_if(list, [bit](Behaviour* b) { return (b->m_unused & bit) != 0; });
}

void Scene::SendPause(bool paused) {
    // The hooks may wake objects, which inserts into the list: walk a copy of who was there (this is
    // not a per-frame path), each still live when its turn comes.
    const std::vector<Behaviour*> behaviours = m_behaviours;
    for (Behaviour* b : behaviours)
        if (b->m_live) b->OnApplicationPause(paused);
}

void Scene::SendQuit() {
    const std::vector<Behaviour*> behaviours = m_behaviours;
    for (Behaviour* b : behaviours)
        if (b->m_live) b->OnApplicationQuit();
}

// --- Behaviour members that need the scene ---

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    GetGameObject().GetScene().BehaviourLiveChanged(*this);
}

RoutineHandle Behaviour::StartRoutine(float wait, std::function<std::optional<float>()> resume) {
    return GetGameObject().GetScene().Routines().Start(*this, Time::GameTime(), wait, std::move(resume));
}

RoutineHandle Behaviour::Delay(float wait, std::function<void()> done) {
    // Returning nullopt asks for no further wait, so done runs once.
    return StartRoutine(wait, [done = std::move(done)]() -> std::optional<float> {
        done();
        return std::nullopt;
    });
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    GetGameObject().GetScene().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    GetGameObject().GetScene().Routines().StopAll(*this);
}

} // namespace engine
