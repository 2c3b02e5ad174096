#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RayGrid.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

/// Trigger volumes and ray casts of one scene.
///
/// Each step finds every overlapping pair of colliders on different objects where at least one is a
/// trigger and the layers interact, compares the set with the previous step's, and only then sends
/// OnTriggerExit for pairs that came apart and OnTriggerEnter for new ones, to every live behaviour on
/// both objects (each side is given the other collider). Exits go first, then enters; within each, pairs
/// are ordered by the registration order of their colliders, and the earlier-registered side hears first.
/// A collider that stops taking part (disabled, object deactivated) while touching ends its pairs at the
/// next step; one that starts taking part inside a volume enters at the next step.
/// Pairs are found by sweep and prune on the widest axis, then box overlap, then the exact shape test;
/// a steady step allocates nothing.
///
/// Rays that skip triggers look only at the solid colliders near them: those that stay put are kept,
/// with their world shapes, in a grid of columns on the ground plane (RayGrid), built again before the
/// first ray after any solid collider came, went, turned trigger or not, changed a measure or moved
/// (their transforms count their moves into the world). A solid collider that has moved at two builds
/// is taken for a moving one: from then on it is tested by every ray, its shape worked out as it
/// stands, as are those thrown to infinity or NaN. The hit is exactly the one that testing every
/// collider in turn would give.
class PhysicsWorld {
  public:
    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    /// One physics step: find trigger enters and exits, then dispatch them.
    void Step();

    /// The nearest collider on the ray from `origin` along `direction` within `maxDistance`, on a layer
    /// in `layerMask`. Trigger colliders are skipped unless `hitTriggers`. A collider the ray starts
    /// inside is not hit. A zero direction hits nothing. Of colliders hit at the same distance, the
    /// earliest registered. Builds the ray grid first when it is out of date; not for two threads.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                 bool hitTriggers = false) const;

    /// Registered colliders (templates excluded).
    std::size_t ColliderCount() const { return m_colliders.size(); }
    /// Trigger pairs touching as of the last step.
    std::size_t ContactCount() const { return m_previous.size(); }
    /// Times the ray grid has been built (for tests and benchmarks).
    std::uint64_t RayGridBuilds() const { return m_gridBuilds; }
    /// Room for this many colliders and touching pairs, so that a steady game does not grow the lists.
    void Reserve(std::size_t colliders, std::size_t pairs);

  private:
    friend class Collider;
    void Register(Collider& c);
    void Unregister(Collider& c);
    /// The collider became a trigger or stopped being one.
    void TriggerChanged(Collider& c);
    /// A measure of a solid collider changed: the ray grid is out of date.
    void SolidsChanged() { ++m_changes; }
    void BuildGrid() const;

    struct Entry {
        Collider* collider;
        const void* object;
        ColliderShape shape;
        int layer;
        bool trigger;
    };
    struct Pair {
        std::uint64_t first, second; // registration orders, first < second
        Collider* a;                 // registered first
        Collider* b;
        bool operator<(const Pair& o) const { return first != o.first ? first < o.first : second < o.second; }
        bool SameAs(const Pair& o) const { return first == o.first && second == o.second; }
    };
    struct Sweep {
        float lo, hi; // extent of the box along the sweep axis
        std::uint32_t index;
        bool trigger;
    };
    struct Event {
        Collider* a; // null once destroyed during dispatch
        Collider* b;
        bool enter;
    };

    void Gather();
    void Detect();
    void TryPair(std::uint32_t i, std::uint32_t j);
    void Compare();
    void Dispatch();
    void Send(std::size_t event, bool toA);

    std::vector<Collider*> m_colliders; // registration order
    // The colliders that are not triggers, in registration order: most are triggers, and ray casts
    // that skip triggers need not look at them at all.
    std::vector<Collider*> m_solid;
    std::vector<Entry> m_entries; // colliders taking part this step
    std::vector<Bounds> m_bounds; // their boxes, kept apart for the broad phase
    std::vector<Sweep> m_sweep;
    std::vector<Sweep> m_active;
    std::vector<Pair> m_current;
    std::vector<Pair> m_previous; // sorted
    std::vector<Event> m_events;
    std::uint64_t m_nextOrder = 1;
    bool m_stepping = false;

    // The ray grid. m_changes counts what puts it out of date (the watched transforms count into it);
    // it is up to date while m_gridBuiltAt equals it.
    mutable std::uint64_t m_changes = 1;
    mutable std::uint64_t m_gridBuiltAt = 0;
    mutable std::uint64_t m_gridBuilds = 0;
    mutable RayGrid m_grid;
    mutable std::vector<Collider*> m_gridColliders; // box i of the grid, in registration order
    mutable std::vector<Bounds> m_gridBounds;
    mutable std::vector<Collider*> m_loose;          // solid ones outside the grid, in registration order
    mutable std::vector<std::uint32_t> m_candidates; // one ray's boxes from the grid
};

} // namespace engine
