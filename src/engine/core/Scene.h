#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

class PhysicsWorld;

/// Owns every scene object, calls the behaviours' hooks in a fixed order and keeps their routines.
/// Each per-frame hook has one list, kept sorted by (declared phase, creation order): a pass walks it
/// once, a behaviour joins it with one sorted insert when it starts, and a hook a behaviour never
/// overrode drops out of its list. The order of a frame is written down in Loop.h.
/// One scene is current at a time (the last one constructed), so singletons can find their instance.
class Scene {
  public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    static Scene* Current() { return s_current; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// A template root: kept out of play (no hooks, never found) until it is cloned by Instantiate.
    GameObject* CreateTemplate(std::string name);
    /// Clones `original` and its subtree under `parent`, keeping the local pose of the original.
    /// References inside the subtree are pointed at the copies (Component::RemapReferences).
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    /// Moves the creation serials on by `count` without making anything: a pool that now shares what
    /// it once made per kind keeps the serials of everything made after (the state hash names
    /// characters by their serials).
    void SkipSerials(std::uint64_t count) { m_nextSerial += count; }
    /// Clones `original` and its subtree under `parent` as Instantiate does, but held back: the copy's
    /// root is inactive, its objects are out of Objects() and have no serial (0), nothing in it has
    /// woken. Enlist brings it in later without allocating, as if it were made then: a pool can make
    /// ahead what it may need without moving the serials of what is made meanwhile (the state hash
    /// names characters by their serials). Held-back objects go with the scene.
    GameObject* MakeAhead(const GameObject& original, Transform* parent);
    /// Brings in the held-back tree of `root` (made by MakeAhead): its objects get the next serials,
    /// in the order Instantiate would have given them, and join Objects(). The root stays inactive
    /// (SetActive wakes it). False, changing nothing, when `root` is not the root of a held-back tree.
    bool Enlist(GameObject& root);
    /// Objects made ahead and not brought in yet, and those made aside (CreateAside).
    std::size_t HeldBackCount() const { return m_heldBack.size(); }
    /// Makes an object held back as MakeAhead's copies are (no serial, out of Objects(), never found),
    /// but for good: it is never brought in. For what only the window shows (an interface panel made
    /// by code), so that making it moves no serial of what the game makes later. It starts active
    /// under `parent` like CreateObject's; shown, its behaviours wake as any others do. The state hash
    /// leaves it and its subtree out (GameObject::IsAside).
    GameObject* CreateAside(std::string name, Transform* parent);

    /// The scene has been loaded: run the creation and enable hooks of everything made so far, in
    /// creation order. `beforeAwake` runs first (the game's start-up hook). From now on objects
    /// created or activated run their creation hooks at once.
    void Begin(const std::function<void()>& beforeAwake = {});
    bool Begun() const { return m_begun; }

    /// The first object in creation order that is active in the hierarchy and has a T.
    template <class T> T* FindObjectOfType() const {
        for (auto& o : m_objects)
            if (!o->IsTemplate() && o->ActiveInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& o : m_objects)
            if (!o->IsTemplate() && (includeInactive || o->ActiveInHierarchy()))
                for (auto& c : o->Components())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    GameObject* FindObject(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_objects; }
    /// Changes whenever an object or a component is made, so that a list found with
    /// FindObjectsOfType(out, true) can be kept until then instead of searched again.
    std::uint64_t StructureVersion() const { return m_structureVersion; }
    /// Every component attached so far (templates' too), in the order attached. Objects and components
    /// are never destroyed, so the list only grows: a watcher that keeps its place in it sees each new
    /// component once instead of searching the scene again.
    std::span<Component* const> ComponentsAttached() const { return m_attached; }
    /// From now on every object whose own switch (ActiveSelf) flips is appended to `log`, so that a
    /// watcher can look at what was switched instead of at every object. The log is the watcher's; it
    /// stops the watch (UnwatchSwitches) before the log goes.
    void WatchSwitches(std::vector<GameObject*>& log) { m_switchLogs.push_back(&log); }
    void UnwatchSwitches(std::vector<GameObject*>& log) { std::erase(m_switchLogs, &log); }

    // The loop drives these.
    void RunFixedUpdate() { RunPass(Hook::FixedUpdate); }
    void RunUpdate() { RunPass(Hook::Update); }
    void RunLateUpdate() { RunPass(Hook::LateUpdate); }
    void RunRoutines(double now) { m_routines.Run(now); }
    void SendPause(bool paused);
    void SendQuit();

    RoutineScheduler& Routines() { return m_routines; }
    const RoutineScheduler& Routines() const { return m_routines; }
    PhysicsWorld& Physics() { return *m_physics; }
    /// Behaviours started so far per hook, live or not (for tests and benchmarks).
    std::size_t HookListSize(Hook h) const { return m_lists[static_cast<int>(h)].size(); }
    /// The behaviours a pass of `h` walks, in the order it walks them (for tests).
    std::span<Behaviour* const> HookList(Hook h) const { return m_lists[static_cast<int>(h)]; }
    /// Behaviours awake but not yet started (for tests).
    std::size_t PendingStartCount() const { return m_pendingStart.size() + m_unparked.size() + m_parked; }
    /// Room for this many behaviours, so that a steady game does not grow the lists.
    void Reserve(std::size_t behaviours);

  private:
    friend class GameObject;
    friend class Behaviour;
    void ComponentAdded(Component& c);
    void ObjectActiveChanged(GameObject& o, bool active);
    void BehaviourLiveChanged(Behaviour& b);
    void AwakeObject(GameObject& o);
    void AwakeBehaviour(Behaviour& b, std::size_t index);
    void RunStarts();
    void JoinLists(Behaviour* b);
    void RunPass(Hook h);
    /// The behaviour lists keep room for the held-back behaviours, so that their waking allocates
    /// nothing.
    void RoomForHeldBack();
    /// Copies `original` under `parent` (`made` gets every object made, root first) with the copies'
    /// references to each other pointed at the copies. Nothing wakes.
    GameObject* CloneTree(const GameObject& original, Transform* parent, std::vector<GameObject*>& made);
    GameObject* CloneRecursive(const GameObject& original, Transform* parent, CloneMap& map,
                               std::vector<GameObject*>& made);

    static Scene* s_current;
    Scene* m_previous = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    // Made ahead, not brought in yet (MakeAhead): each tree in a run of its own, root first.
    std::vector<std::unique_ptr<GameObject>> m_heldBack;
    std::size_t m_heldBackBehaviours = 0;
    std::vector<Component*> m_attached;
    std::vector<std::vector<GameObject*>*> m_switchLogs; // usually none
    std::vector<Behaviour*> m_behaviours;                // every awake behaviour, creation order
    std::array<std::vector<Behaviour*>, static_cast<int>(Hook::Count)> m_lists;
    // Awake and not yet started, in the order they woke. One not live when a pass looks is parked:
    // it leaves the list (so that the thousands asleep in pools cost no pass anything) and comes
    // back through m_unparked, to its place in waking order, when it goes live.
    std::vector<Behaviour*> m_pendingStart;
    std::vector<Behaviour*> m_unparked;
    std::size_t m_parked = 0;
    std::uint64_t m_nextWake = 0;
    RoutineScheduler m_routines;
    std::unique_ptr<PhysicsWorld> m_physics;
    std::uint64_t m_nextSerial = 1;
    std::uint64_t m_structureVersion = 0;
    std::uint64_t m_pass = 1;
    bool m_begun = false;
    bool m_instantiating = false;
    bool m_inPass = false;
};

} // namespace engine
