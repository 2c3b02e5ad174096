/*
 * Turns a floor description into a block of Detour navmesh data through Recast's voxel pipeline.
 * Area outlines become triangles and then voxels, obstacles and the agent radius cut the walkable
 * part, and regions and tags are painted on what remains before it is traced into polygons. Area
 * bytes carry the paint through the pipeline; TagOfArea and RegionOfArea read them back, here and
 * in NavMesh. The steps depend on their order, since later paint overwrites earlier paint and each
 * stage consumes the result of the one before.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/core/Log.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavTypes.h"

static_assert(engine::NavGrid::kMaxRegions == engine::NavMeshBuilder::kMaxRegions,
              "every region needs a build area of its own");

namespace engine {

namespace {

/// Recast's default context drops its messages; this one passes warnings and errors to the log.
class LogContext : public rcContext {
  public:
    // The base class gets logging switched on; timing is turned off because nothing reads it.
    LogContext() : rcContext(true) { enableTimer(false); }

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        std::string text = "navmesh build: " + std::string(msg, static_cast<std::size_t>(len));
        // Progress messages match neither branch and are dropped.
        if (category == RC_LOG_ERROR)
            Log::Error(text);
        else if (category == RC_LOG_WARNING)
            Log::Warning(text);
    }
};

// One deleter with an overload per Recast type lets RcPtr hold any of them, so the early returns
// in Build release whatever was allocated so far.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RcPtr = std::unique_ptr<T, HeightfieldDeleter>;

/// The outline as (x, y, z) points for rcMarkConvexPolyArea.
std::vector<float> Outline3(const std::vector<Vector2>& outline, float y) {
    std::vector<float> v;
    v.reserve(outline.size() * 3);
    for (Vector2 p : outline) {
        v.push_back(p.x);
        v.push_back(y);
        v.push_back(p.y);
    }
    return v;
}

/// Spans of the compact heightfield that agents may stand on.
int WalkableSpans(const rcCompactHeightfield& chf) {
    int n = 0;
    for (int i = 0; i < chf.spanCount; ++i)
        n += chf.areas[i] != RC_NULL_AREA;
    return n;
}

// Strips the six decimals of to_string: 0.350000 becomes "0.35 m", and 2.000000 loses its point as
// well and becomes "2 m".
std::string Metres(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s + " m";
}

} // namespace

// Gives -1 for region areas and for unwalkable floor. Ground is whatever rcMarkWalkableTriangles
// marked and nothing repainted, so kGroundArea has to equal Recast's walkable area.
int NavMeshBuilder::TagOfArea(unsigned char area) {
    if (area == kGroundArea) return 0;
    if (area >= kFirstTagArea && area < kFirstTagArea + kNavTagCount) return area - kFirstTagArea;
    return -1;
}

// Region bytes fill the range from kFirstRegionArea up to, but not including, kGroundArea; the
// offset is the region's index in NavFloor::regions.
int NavMeshBuilder::RegionOfArea(unsigned char area) {
    if (area >= kFirstRegionArea && area < kGroundArea) return area - kFirstRegionArea;
    return -1;
}

// On success the caller owns `data`, which comes from Detour's allocator and must go to dtFree or
// to a dtNavMesh that takes it over. On failure it is null and `size` is 0.
bool NavMeshBuilder::Build(const NavFloor& floor, unsigned char*& data, int& size) {
    data = nullptr;
    size = 0;
    LogContext ctx;
    // Nothing is allocated for a floor whose grid would not fit.
    std::string field, problem;
    if (!NavGrid::Check(floor, field, problem)) {
        Log::Error("navmesh build: floor." + field + ": " + problem);
        return false;
    }

    // Floor triangles, wound so that their normal points up.
    std::vector<float> verts;
    std::vector<int> tris;
    float lowest = 1e30f, highest = -1e30f;
    for (const NavFloor::Area& a : floor.areas) {
        int base = static_cast<int>(verts.size() / 3);
        for (Vector2 p : a.outline) {
            verts.insert(verts.end(), {p.x, a.y, p.y});
        }
        lowest = std::min(lowest, a.y);
        highest = std::max(highest, a.y);
        // Fans out from the first point, which covers the outline exactly only because it is
        // convex. Four points give two triangles; fewer than three give none.
        for (std::size_t i = 1; i + 1 < a.outline.size(); ++i) {
            Vector2 p0 = a.outline[0], p1 = a.outline[i], p2 = a.outline[i + 1];
            // Normal's y = (p1 - p0).z * (p2 - p0).x - (p1 - p0).x * (p2 - p0).z
            float ny = (p1.y - p0.y) * (p2.x - p0.x) - (p1.x - p0.x) * (p2.y - p0.y);
            int i1 = base + static_cast<int>(i), i2 = i1 + 1;
            // Recast marks only triangles facing up as walkable, so outlines of either winding are
            // accepted by flipping. For (0,0), (1,0), (1,1) ny is -1 and the last two corners
            // swap.
            if (ny < 0) std::swap(i1, i2);
            tris.insert(tris.end(), {base, i1, i2});
        }
    }
    // Reached when there are no areas, or when none has three points.
    if (tris.empty()) {
        Log::Error("navmesh build: the floor has no area");
        return false;
    }
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = floor.cellSize;
    cfg.ch = floor.cellHeight;
    cfg.walkableSlopeAngle = 45.0f;
    // Height and radius round up and climb rounds down, so the voxel agent is never more capable
    // than the real one. The defaults give 36 cells of height, 6 of climb and 3 of radius, as 0.35
    // / 0.15 is 2.33.
    cfg.walkableHeight = static_cast<int>(std::ceil(floor.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(floor.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(floor.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both region sizes count cells, so their real size follows the cell size: at 0.15 m, 16 cells
    // are 0.36 square metres and 400 are 9.
    cfg.minRegionArea = 16;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // The same computation that Check tested above, so the limits hold for this grid.
    const NavGrid grid = NavGrid::Of(floor);
    rcVcopy(cfg.bmin, grid.bmin);
    rcVcopy(cfg.bmax, grid.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    // Zero is Recast's unwalkable area, and the marking below writes only triangles within the
    // slope limit, so the rest must start at zero.
    std::vector<unsigned char> triAreas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                            triAreas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), triAreas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return false;
    // This filter can make spans walkable again, so it runs before the two that take away ledges
    // and places too low to stand in.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return false;
    // The voxels are no longer needed once compacted; releasing them now lowers the memory peak.
    solid.reset();
    // The compact heightfield numbers its spans in 24 bits; beyond that its cells point at wrong spans.
    // The grid limits keep a floor of one level far below this; only many stacked areas could reach it.
    if (chf->spanCount > (1 << 24)) {
        Log::Error("navmesh build: the floor has " + std::to_string(chf->spanCount) +
                   " spans, more than the build can number (16777216); make floor.cell.size larger");
        return false;
    }

    // The same count is taken after the obstacles and after the shrinking, so the error names the
    // step that removed the last floor.
    if (WalkableSpans(*chf) == 0) {
        Log::Error("navmesh build: the areas give no floor to walk on");
        return false;
    }

    // Obstacles cut the floor before it is shrunk by the agent radius, so agents keep clear of them.
    const float hmin = lowest - 1.0f, hmax = highest + floor.agentHeight;
    // The height range runs from below the lowest floor to above the highest, so an obstacle cuts
    // all levels of a stacked floor.
    for (const NavFloor::Obstacle& o : floor.obstacles) {
        // The y of 0 has no effect: the marking reads only x and z from the points and takes
        // heights from hmin and hmax.
        std::vector<float> v = Outline3(o.outline, 0);
        rcMarkConvexPolyArea(&ctx, v.data(), static_cast<int>(o.outline.size()), hmin, hmax, RC_NULL_AREA,
                             *chf);
    }
    if (WalkableSpans(*chf) == 0) {
        Log::Error("navmesh build: the obstacles cover the whole floor");
        return false;
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    if (WalkableSpans(*chf) == 0) {
        Log::Error("navmesh build: no walkable floor is left once agents keep floor.agent.radius (" +
                   Metres(floor.agentRadius) + ") from the edges: the agent is too wide for the floor");
        return false;
    }
    // Regions, then painted floor (water keeps its tag inside a wing).
    for (std::size_t r = 0; r < floor.regions.size(); ++r) {
        // Every part gets the same byte, and a later region overwrites an earlier one. Marking
        // skips unwalkable spans, so it cannot bring back floor cut away above.
        for (const std::vector<Vector2>& part : floor.regions[r].parts) {
            std::vector<float> v = Outline3(part, 0);
            rcMarkConvexPolyArea(&ctx, v.data(), static_cast<int>(part.size()), hmin, hmax,
                                 static_cast<unsigned char>(kFirstRegionArea + r), *chf);
        }
    }
    for (const NavFloor::Area& a : floor.areas) {
        // Tag 0 must not be painted, or plain ground would erase the regions beneath it.
        if (a.tag <= 0) continue;
        std::vector<float> v = Outline3(a.outline, 0);
        // The band stays close to the area's own height, -0.05 to 0.3 for a floor at 0 with the
        // defaults, so a bridge above a pool is not painted as water.
        rcMarkConvexPolyArea(&ctx, v.data(), static_cast<int>(a.outline.size()), a.y - cfg.ch,
                             a.y + floor.agentClimb, static_cast<unsigned char>(kFirstTagArea + a.tag), *chf);
    }

    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    // These are Recast's own partitions, not NavFloor regions, and they need the distance field
    // from the line before. They do not cross a change of area, so each polygon ends up with a
    // single tag or region.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return false;
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return false;
    if (pmesh->npolys == 0) {
        Log::Error("navmesh build: the walkable floor is in pieces too small to keep (under " +
                   std::to_string(cfg.minRegionArea) + " cells each); no polygons were made");
        return false;
    }

    // A polygon's flags hold its tag as a bit; a region's polygons hold nothing until it is applied.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Region areas give -1 here; keeping them closed relies on NavTagBit returning no bit for
        // -1.
        int tag = TagOfArea(pmesh->areas[i]);
        pmesh->flags[i] = static_cast<unsigned short>(NavTagBit(tag));
    }

    // Recast puts the floor on the top of its voxel, one cell above the floor's true height; bring it back
    // down so that a floor at height 0 is at 0 in the navmesh.
    for (int i = 0; i < dmesh->nverts; ++i)
        dmesh->verts[i * 3 + 1] -= cfg.ch;
    // Polygon vertices are cell counts above bmin, so moving bmin moves them all, while detail
    // vertices are world coordinates and needed the loop. A floor at 0 sits at cell 2 above -0.05,
    // which is 0.05; with bmin at -0.1 it is 0.
    pmesh->bmin[1] -= cfg.ch;
    pmesh->bmax[1] -= cfg.ch;

    dtNavMeshCreateParams params;
    // The fields left at zero mean no off-mesh connections and tile position (0, 0).
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these in world units, so they come from the floor and not from the rounded cell
    // counts in cfg.
    params.walkableHeight = floor.agentHeight;
    params.walkableRadius = floor.agentRadius;
    params.walkableClimb = floor.agentClimb;
    // Must follow the lowering above, since Detour computes the polygon heights from this corner.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding-volume tree spares nearest-polygon searches a walk over the whole tile.
    params.buildBvTree = true;
    // Copies everything into one new block, so the Recast meshes can be released on return.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Log::Error("navmesh build: the navmesh data could not be made (too many vertices?)");
        data = nullptr;
        size = 0;
        return false;
    }
    return true;
}

} // namespace engine
