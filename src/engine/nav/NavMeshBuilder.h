#pragma once

#include <vector>

#include "engine/nav/NavFloor.h"

namespace engine {

/// Turns a floor description into navmesh data with Recast. Build area ids tell the pieces apart:
/// plain ground, a painted tag, or a graph-update region, so that polygons split on their edges.
class NavMeshBuilder {
  public:
    static constexpr unsigned char kGroundArea = 63;      // Recast's default walkable area
    static constexpr unsigned char kFirstTagArea = 1;     // tag t painted: area 1 + t
    static constexpr unsigned char kFirstRegionArea = 20; // region r: area 20 + r
    static constexpr int kMaxRegions = kGroundArea - kFirstRegionArea;

    /// The tag an area id stands for (-1 for a region's area).
    static int TagOfArea(unsigned char area);
    /// The region an area id stands for, or -1.
    static int RegionOfArea(unsigned char area);

    /// Builds Detour navmesh data; on success `data` (dtAlloc'ed, `size` bytes) is the caller's.
    static bool Build(const NavFloor& floor, unsigned char*& data, int& size);
};

} // namespace engine
