#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Overlap.h"
#include "engine/physics/ShapeRaycast.h"

namespace engine {

namespace {

/// A solid collider that has moved at this many grid builds is tested by every ray instead.
constexpr std::uint32_t kMovesToLoose = 2;

/// One ray's search for its nearest hit.
struct Probe {
    Probe(Vector3 from, Vector3 unitDirection, float length, int layerMask)
        : origin(from), dir(unitDirection), limit(length), mask(layerMask) {}

    Vector3 origin, dir;
    float limit; // the nearest hit so far, or the ray's length
    int mask;
    bool found = false;
    float distance = 0;
    Vector3 normal;
    Collider* collider = nullptr;

    /// Tests a collider that takes part and is in the mask, by its current shape and box. Ties go to
    /// the collider tested first.
    void Test(Collider* c, const ColliderShape& shape, const Bounds& box) {
        if (!box.IntersectsRay(origin, dir, limit)) return;
        float t;
        Vector3 n;
        if (!RaycastShape(shape, origin, dir, limit, t, n)) return;
        if (found && t >= distance) return;
        found = true;
        limit = distance = t;
        normal = n;
        collider = c;
    }
    bool Counts(const Collider* c) const {
        return c->TakesPart() && Layers::InMask(c->GetGameObject().Layer(), mask);
    }
    /// The extents on the ground plane (x and z) of the ray piece, a little wider than rounding could
    /// ever make them; the grid looks at nothing else.
    Bounds Reach() const {
        const float endX = origin.x + dir.x * limit, endZ = origin.z + dir.z * limit;
        const float pad = 1e-5f * (1 + limit + std::fabs(origin.x) + std::fabs(origin.z));
        return {{std::min(origin.x, endX) - pad, origin.y, std::min(origin.z, endZ) - pad},
                {std::max(origin.x, endX) + pad, origin.y, std::max(origin.z, endZ) + pad}};
    }
};

} // namespace

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : m_colliders) {
        c->GetTransform().WatchPose(nullptr);
        c->m_world = nullptr;
    }
}

void PhysicsWorld::Reserve(std::size_t colliders, std::size_t pairs) {
    m_colliders.reserve(colliders);
    m_solid.reserve(colliders);
    m_entries.reserve(colliders);
    m_bounds.reserve(colliders);
    m_sweep.reserve(colliders);
    m_active.reserve(colliders);
    m_current.reserve(pairs);
    m_previous.reserve(pairs);
    // One step can end as many pairs as were touching and begin as many new ones, hence twice the
    // room.
    m_events.reserve(pairs * 2);
}

void PhysicsWorld::Register(Collider& c) {
    assert(!c.m_world);
    c.m_world = this;
    c.m_order = m_nextOrder++;
    m_colliders.push_back(&c); // orders only grow, so the list stays sorted
    if (!c.IsTrigger()) {
        m_solid.push_back(&c);
        ++m_changes; // triggers come and go without a word to the ray grid
    }
}

void PhysicsWorld::TriggerChanged(Collider& c) {
    auto byOrder = [](const Collider* a, const Collider* b) { return a->m_order < b->m_order; };
    auto at = std::lower_bound(m_solid.begin(), m_solid.end(), &c, byOrder);
    const bool listed = at != m_solid.end() && *at == &c;
    if (c.IsTrigger() && listed) m_solid.erase(at);
    if (!c.IsTrigger() && !listed) m_solid.insert(at, &c);
    if (c.IsTrigger()) {
        c.GetTransform().WatchPose(nullptr); // a solid one on the same object is watched again at the build
        c.m_gridVersion = 0;
    }
    ++m_changes;
}

void PhysicsWorld::Unregister(Collider& c) {
    assert(c.m_world == this);
    // Colliders mostly go in reverse order (scene teardown), so look from the back.
    auto it = std::find(m_colliders.rbegin(), m_colliders.rend(), &c);
    assert(it != m_colliders.rend());
    m_colliders.erase(std::next(it).base());
    if (auto solid = std::find(m_solid.rbegin(), m_solid.rend(), &c); solid != m_solid.rend())
        m_solid.erase(std::next(solid).base());
    std::erase_if(m_previous, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
    for (Event& e : m_events) {
        if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
    }
    c.GetTransform().WatchPose(nullptr);
    c.m_gridVersion = 0;
    c.m_world = nullptr;
    ++m_changes;
}

void PhysicsWorld::Step() {
    assert(!m_stepping && "PhysicsWorld::Step called from a trigger hook");
    m_stepping = true;
    Gather();
    Detect();
    Compare();
    Dispatch();
    m_stepping = false;
}

// Fills m_entries and m_bounds in step, so one index serves both. Skipped colliders simply have no
// entry, which is how a disabled one later loses its pairs.
void PhysicsWorld::Gather() {
    m_entries.clear();
    m_bounds.clear();
    for (Collider* c : m_colliders) {
        if (!c->TakesPart()) continue;
        const GameObject& o = c->GetGameObject();
        if (o.Layer() < 0 || o.Layer() >= Layers::Count) continue;
        const ColliderShape& shape = c->GetShape();
        const Bounds b = c->GetBounds();
        // A collider thrown to infinity or NaN by a broken transform takes no part.
        if (!std::isfinite(b.min.x + b.min.y + b.min.z + b.max.x + b.max.y + b.max.z)) continue;
        m_entries.push_back({c, &o, shape, o.Layer(), c->IsTrigger()});
        m_bounds.push_back(b);
    }
}

void PhysicsWorld::Detect() {
    m_current.clear();
    const std::size_t n = m_entries.size();
    if (n < 2) return;
    // Sweep and prune along the axis on which the colliders spread most: only boxes that overlap on
    // that axis are ever compared.
    Vector3 lo = m_bounds[0].min, hi = m_bounds[0].max;
    for (const Bounds& b : m_bounds) {
        lo = {std::min(lo.x, b.min.x), std::min(lo.y, b.min.y), std::min(lo.z, b.min.z)};
        hi = {std::max(hi.x, b.max.x), std::max(hi.y, b.max.y), std::max(hi.z, b.max.z)};
    }
    Vector3 spread = hi - lo;
    int axis = spread.x >= spread.y ? (spread.x >= spread.z ? 0 : 2) : (spread.y >= spread.z ? 1 : 2);
    auto along = [axis](Vector3 v) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
    m_sweep.clear();
    for (std::size_t i = 0; i < n; ++i)
        m_sweep.push_back({along(m_bounds[i].min), along(m_bounds[i].max), static_cast<std::uint32_t>(i),
                           m_entries[i].trigger});
    // Sorted by lower end, each box met starts no earlier than the active ones, so comparing their
    // upper ends with its start is enough.
    std::sort(m_sweep.begin(), m_sweep.end(), [](const Sweep& a, const Sweep& b) { return a.lo < b.lo; });
    m_active.clear();
    for (const Sweep& s : m_sweep) {
        for (std::size_t k = 0; k < m_active.size();) {
            // The last element takes the place of the removed one, so k stays put to examine it
            // next. The strict comparison keeps boxes that merely touch.
            if (m_active[k].hi < s.lo) {
                m_active[k] = m_active.back();
                m_active.pop_back();
            } else {
                const Sweep& a = m_active[k++];
                if (a.trigger || s.trigger) TryPair(a.index, s.index);
            }
        }
        m_active.push_back(s);
    }
    // Pairs were found in sweep order, while the merge in Compare relies on registration order.
    std::sort(m_current.begin(), m_current.end());
}

// Runs the cheap rejections before the exact shape test. The swap puts the earlier-registered
// collider first, so a pair has the same key in every step whichever way the sweep met it.
void PhysicsWorld::TryPair(std::uint32_t i, std::uint32_t j) {
    if (!m_bounds[i].Intersects(m_bounds[j])) return;
    if (i > j) std::swap(i, j); // entries are in registration order
    const Entry& a = m_entries[i];
    const Entry& b = m_entries[j];
    if (a.object == b.object || !Layers::Interact(a.layer, b.layer)) return;
    if (!Overlap(a.shape, b.shape)) return;
    m_current.push_back({a.collider->m_order, b.collider->m_order, a.collider, b.collider});
}

// With (1,2) and (1,5) touching before and (1,5) and (3,4) now, the first merge reports an exit
// for (1,2) and the second an enter for (3,4).
void PhysicsWorld::Compare() {
    m_events.clear();
    // Both lists are sorted: one merge finds the exits, another the enters.
    auto merge = [this](const std::vector<Pair>& from, const std::vector<Pair>& against, bool enter) {
        std::size_t k = 0;
        for (const Pair& p : from) {
            while (k < against.size() && against[k] < p)
                ++k;
            if (k < against.size() && against[k].SameAs(p)) continue;
            m_events.push_back({p.a, p.b, enter});
        }
    };
    merge(m_previous, m_current, false);
    merge(m_current, m_previous, true);
    // Done before any hook runs, so a collider unregistered by a hook is removed from the list the
    // next step compares with. Swapping also keeps both buffers for reuse.
    std::swap(m_previous, m_current);
}

void PhysicsWorld::Dispatch() {
    // Hooks may activate or deactivate objects, add colliders or cast rays; a collider destroyed
    // meanwhile is blanked out of the event list by Unregister.
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        Send(i, true);
        Send(i, false);
    }
    m_events.clear();
}

void PhysicsWorld::Send(std::size_t event, bool toA) {
    const Event& first = m_events[event];
    if (!first.a) return;
    GameObject& object = (toA ? first.a : first.b)->GetGameObject();
    const bool enter = first.enter;
    // Behaviours added by a hook during this call wait for the next event.
    const std::size_t count = object.Components().size();
    for (std::size_t k = 0; k < count; ++k) {
        // Looked up again on each pass, since the hook just called may have blanked the event.
        const Event& e = m_events[event];
        if (!e.a) return; // one side was destroyed by an earlier hook
        auto* b = dynamic_cast<Behaviour*>(object.Components()[k].get());
        if (!b || !b->IsActiveAndEnabled()) continue;
        Collider& other = toA ? *e.b : *e.a;
        if (enter)
            b->OnTriggerEnter(other);
        else
            b->OnTriggerExit(other);
    }
}

void PhysicsWorld::BuildGrid() const {
    m_gridColliders.clear();
    m_gridBounds.clear();
    m_loose.clear();
    for (Collider* c : m_solid) {
        c->GetShape(); // reads the world pose, so that the watch counts its next change
        if (c->m_gridVersion != 0 && c->m_gridVersion != c->m_shapeVersion) ++c->m_gridMoves;
        const Bounds& b = c->m_bounds;
        if (c->m_gridMoves >= kMovesToLoose ||
            !std::isfinite(b.min.x + b.min.y + b.min.z + b.max.x + b.max.y + b.max.z)) {
            c->m_gridVersion = 0;
            m_loose.push_back(c);
        } else {
            c->m_gridVersion = c->m_shapeVersion;
            m_gridColliders.push_back(c);
            m_gridBounds.push_back(b);
        }
    }
    // The loose ones first: a kept one on the same object must stay watched.
    for (Collider* c : m_loose)
        c->GetTransform().WatchPose(nullptr);
    for (Collider* c : m_gridColliders)
        c->GetTransform().WatchPose(&m_changes);
    m_grid.Build(m_gridBounds);
    m_candidates.reserve(m_grid.MostInColumn() * RayGrid::kMaxColumns);
    m_gridBuiltAt = m_changes;
    ++m_gridBuilds;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           RaycastHit& hit, bool hitTriggers) const {
    float len = direction.Magnitude();
    if (len < 1e-6f || !(maxDistance >= 0)) return false;
    Probe ray(origin, direction / len, maxDistance, layerMask);
    auto testAsItStands = [&ray](Collider* c) {
        if (!ray.Counts(c)) return;
        const ColliderShape& shape = c->GetShape();
        ray.Test(c, shape, c->m_bounds);
    };
    if (!hitTriggers && m_gridBuiltAt != m_changes) BuildGrid();
    std::span<const std::uint32_t> near;
    if (hitTriggers || !m_grid.Query(ray.Reach(), m_candidates, near)) {
        for (Collider* c : hitTriggers ? m_colliders : m_solid)
            testAsItStands(c);
    } else {
        // The grid's colliders near the ray and the loose ones, merged in registration order so that
        // ties go as they would if every collider were tested.
        std::size_t i = 0, j = 0;
        while (i < near.size() || j < m_loose.size()) {
            Collider* kept = i < near.size() ? m_gridColliders[near[i]] : nullptr;
            if (kept && (j == m_loose.size() || kept->m_order < m_loose[j]->m_order)) {
                ++i;
                if (ray.Counts(kept)) ray.Test(kept, kept->m_shape, kept->m_bounds);
            } else {
                testAsItStands(m_loose[j++]);
            }
        }
    }
    if (!ray.found) return false;
    hit.distance = ray.distance;
    hit.normal = ray.normal;
    hit.point = origin + ray.dir * ray.distance;
    hit.collider = ray.collider;
    return true;
}

} // namespace engine
