/*
 * Sizes the voxel grid for a floor and decides, before anything is allocated, whether a navmesh
 * can be built on it. Of turns the area outlines and agent sizes into bounds and cell counts.
 * Check validates the raw sizes first and only then calls Of, so the divisions there see finite,
 * positive cell sizes. The navmesh builder uses Check as its gate and calls Of again for the
 * bounds it hands to Recast, so the limits are tested on the grid that is really built.
 */
#include "engine/nav/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <Recast.h>

#include "engine/nav/NavFloor.h"

namespace engine {

namespace {

static_assert(NavGrid::kMaxLayers == RC_SPAN_MAX_HEIGHT, "span heights are Recast's");

/// A number for an error line: four significant digits, "0.001", "2.496e+09".
std::string Show(double v) {
    std::ostringstream s;
    s.precision(4);
    s << v;
    return s.str();
}

// Prints a limit in full where Show would round it: 4194304 stays 4194304 instead of becoming
// 4.194e+06.
std::string ShowWhole(double v) {
    return std::to_string(static_cast<long long>(v));
}

} // namespace

// Needs at least one area: without any, the bounds keep their 1e30 starting values and the counts
// mean nothing.
NavGrid NavGrid::Of(const NavFloor& floor) {
    NavGrid g;
    float lowest = 1e30f, highest = -1e30f;
    g.bmin[0] = g.bmin[2] = 1e30f;
    g.bmax[0] = g.bmax[2] = -1e30f;
    // Only areas widen the bounds; an obstacle or region reaching past them does not enlarge the
    // grid.
    for (const NavFloor::Area& a : floor.areas) {
        lowest = std::min(lowest, a.y);
        highest = std::max(highest, a.y);
        for (Vector2 p : a.outline) {
            g.bmin[0] = std::min(g.bmin[0], p.x);
            g.bmin[2] = std::min(g.bmin[2], p.y);
            g.bmax[0] = std::max(g.bmax[0], p.x);
            g.bmax[2] = std::max(g.bmax[2], p.y);
        }
    }
    // Room above the floor for the agents, and a grid that starts one cell below the lowest floor so
    // that every floor height lands on a cell boundary.
    g.bmin[1] = lowest - floor.cellHeight;
    g.bmax[1] = highest + floor.agentHeight + 1.0f;
    // Counted in double, as Recast rounds them, so that a huge floor cannot overflow the count.
    g.width = std::floor((double(g.bmax[0]) - g.bmin[0]) / floor.cellSize + 0.5);
    // Rounds to the nearest cell: 10 m at 0.15 m a cell is 66.67, and adding 0.5 before flooring
    // gives 67.
    g.depth = std::floor((double(g.bmax[2]) - g.bmin[2]) / floor.cellSize + 0.5);
    // One floor at height 0 with the default sizes spans -0.05 to 2.8, which is 57 layers of 0.05.
    g.layers = std::ceil((double(g.bmax[1]) - g.bmin[1]) / floor.cellHeight);
    return g;
}

bool NavGrid::Check(const NavFloor& floor, std::string& field, std::string& problem) {
    auto fault = [&](const char* f, std::string p) {
        field = f;
        problem = std::move(p);
        return false;
    };
    // Floors made in code are checked here too; the layout reader refuses these as it reads them.
    const std::pair<const char*, float> sizes[] = {{"agent.radius", floor.agentRadius},
                                                   {"agent.height", floor.agentHeight},
                                                   {"agent.climb", floor.agentClimb},
                                                   {"cell.size", floor.cellSize},
                                                   {"cell.height", floor.cellHeight}};
    for (auto [f, v] : sizes) {
        if (!std::isfinite(v)) return fault(f, "must be finite");
        if (!(v > 0)) return fault(f, "must be greater than 0");
    }
    if (floor.regions.size() > static_cast<std::size_t>(kMaxRegions))
        return fault("regions", std::to_string(floor.regions.size()) + " regions, at most " +
                                    std::to_string(kMaxRegions) + " fit the navmesh");
    if (floor.areas.empty()) return true;

    const float cs = floor.cellSize, ch = floor.cellHeight;
    const NavGrid g = Of(floor);
    const std::string floorSize =
        Show(double(g.bmax[0]) - g.bmin[0]) + " by " + Show(double(g.bmax[2]) - g.bmin[2]) + " m";
    // Written as a negated <= so that a NaN count, such as an infinite width times a zero depth,
    // is refused too. At 0.15 m a cell the limit is a square of 2048 cells, about 307 m a side.
    if (!(g.width * g.depth <= kMaxCells))
        return fault("cell.size", Show(cs) + " is too small for a floor of " + floorSize +
                                      ": the grid would have " + Show(g.width * g.depth) +
                                      " cells (at most " + ShowWhole(kMaxCells) + ")");
    // A long strip can pass the cell count and still fail here: 70000 by 10 is only 700000 cells,
    // yet too many across.
    if (!(std::max(g.width, g.depth) <= kMaxSide))
        return fault("cell.size", Show(cs) + " is too small for a floor of " + floorSize +
                                      ": the grid would be " + Show(std::max(g.width, g.depth)) +
                                      " cells across (at most " + ShowWhole(kMaxSide) + ")");
    // Together with the next check this brackets the cell size: a radius of 0.35 allows 0.035 to
    // 0.35.
    if (cs * kRadiusCellsMax < floor.agentRadius)
        return fault("cell.size", Show(cs) + " is too small for agent.radius " + Show(floor.agentRadius) +
                                      ": at least 1/" + ShowWhole(kRadiusCellsMax) + " of it (" +
                                      Show(floor.agentRadius / kRadiusCellsMax) + ")");
    if (cs > floor.agentRadius)
        return fault("cell.size", Show(cs) + " is too large for agent.radius " + Show(floor.agentRadius) +
                                      ": at most the radius");
    if (ch * kHeightLayersMax < floor.agentHeight)
        return fault("cell.height", Show(ch) + " is too small for agent.height " + Show(floor.agentHeight) +
                                        ": at least 1/" + ShowWhole(kHeightLayersMax) + " of it (" +
                                        Show(floor.agentHeight / kHeightLayersMax) + ")");
    // The builder rounds climb divided by cell height down, so 0.3 over 0.4 would become a climb
    // of 0 cells.
    if (ch > floor.agentClimb)
        return fault("cell.height", Show(ch) + " is too large for agent.climb " + Show(floor.agentClimb) +
                                        ": at most the climb, or no step could be climbed");
    if (!(g.layers <= kMaxLayers))
        return fault("areas", "the floor and the room above it span " + Show(double(g.bmax[1]) - g.bmin[1]) +
                                  " m, " + Show(g.layers) + " layers of cell.height " + Show(ch) +
                                  " (at most " + ShowWhole(kMaxLayers) + ")");
    return true;
}

} // namespace engine
