#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/nav/NavFloor.h"
#include "engine/nav/NavTypes.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

/// The navigation graph of a level: a navmesh built from the floor description, whose polygons carry
/// their graph tag as one bit of their flags. Polygons inside a graph-update region carry no flag at all
/// until the region is applied; then they carry the region's tag.
class NavMesh {
  public:
    NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    ~NavMesh();

    /// Builds the navmesh (replacing any earlier one). Errors are logged; false when nothing walkable
    /// came out of it. Every region starts closed.
    bool Build(const NavFloor& floor);
    bool IsBuilt() const;

    // --- graph-update regions ---
    int RegionCount() const;
    /// The id of a region by name, or -1.
    int FindRegion(std::string_view name) const;
    const std::string& RegionName(int region) const;
    int RegionTag(int region) const;
    bool IsRegionApplied(int region) const;
    /// Gives every polygon inside the region the region's tag. False (and an error line) for an
    /// unknown region; applying twice is harmless.
    bool ApplyRegion(int region);
    bool ApplyRegion(std::string_view name);
    /// Rises whenever a region is applied, so that agents know to look again.
    unsigned Version() const;

    // --- queries; `mask` is the set of tags that may be crossed ---
    /// Searches a path and, when `corners` is given, fills it with the straight-line corners from
    /// `from` to the end (both included). An incomplete path leaves `corners` with what was found.
    NavPathStatus FindPath(Vector3 from, Vector3 to, NavMask mask,
                           std::vector<Vector3>* corners = nullptr) const;
    /// Length of the straight-line path, or a negative number when there is none.
    float PathLength(Vector3 from, Vector3 to, NavMask mask) const;
    /// The floor point nearest to `p` that the mask allows, no farther than `maxDistance` across.
    std::optional<Vector3> NearestPoint(Vector3 p, NavMask mask, float maxDistance = 1.0f) const;
    /// Slides from `from` towards `to` along the floor the mask allows; the height is the floor's.
    Vector3 MoveAlongSurface(Vector3 from, Vector3 to, NavMask mask) const;
    /// A uniformly drawn floor point that the mask allows (engine::Random), or nothing.
    std::optional<Vector3> RandomPoint(NavMask mask) const;
    /// The tag of the floor under `p` (-1 off the floor or in a closed region).
    int TagAt(Vector3 p) const;
    /// The region the floor under `p` lies in, or -1.
    int RegionAt(Vector3 p) const;

    /// Every polygon as triangles in world space with its tag, for drawing.
    void GetDebugTriangles(std::vector<NavDebugTriangle>& out) const;
    int PolygonCount() const;

    float AgentRadius() const;
    float AgentHeight() const;
    /// Lowest and highest corner of the floor.
    Vector3 BoundsMin() const;
    Vector3 BoundsMax() const;

    // --- for the navigation layer's own classes ---
    dtNavMesh* Detour() const;
    dtNavMeshQuery* Query() const;
    /// Sets up a query filter that passes the polygons whose tag is in `mask`.
    static void SetupFilter(NavMask mask, dtQueryFilter& filter);
    /// The query filter of `mask` (the tags above 15 left out), made the first time a mask is asked for
    /// and kept for the navmesh's life: it stays valid across Build and ApplyRegion.
    const dtQueryFilter& Filter(NavMask mask) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
