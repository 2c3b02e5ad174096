/*
 * Answers walking queries on one Detour navmesh: paths, nearest points, slides, random points, and
 * the tag or region underfoot. Build gets the mesh data from NavMeshBuilder, loads it as a single
 * tile and sets up the query object that the searches run on. Access hangs on polygon flags:
 * ApplyRegion writes a region's tag bit into them, and the filters compare them with the caller's
 * mask. Const queries still write to shared scratch buffers and the filter list, so calls on one
 * NavMesh must not overlap in time.
 */
#include "engine/nav/NavMesh.h"

#include <cassert>
#include <cmath>
#include <deque>
#include <string>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

namespace {

// Bounds both the polygons of a path and its corners. A route through more polygons is cut short,
// so it does not end on the goal polygon and FindPath reports it as Unreachable.
constexpr int kMaxPathPolys = 512;
// Size of the query's node pool. A search that uses it up ends with a partial path, even if a
// route exists.
constexpr int kMaxNodes = 4096;

// Detour expects random numbers below 1; the factor turns a draw of exactly 1 into 0.99999.
float RandomFloat() {
    return Random::Value() * 0.99999f;
}

/// Is the ground-plane point (x, z) inside the polygon?
bool InsidePoly(const dtMeshTile* tile, const dtPoly* poly, float x, float z) {
    bool inside = false;
    const int n = poly->vertCount;
    // Even-odd test: count the edges crossed by a ray from the point towards larger x. In a square
    // from (0, 0) to (2, 2), the point (1, 1) has only the edge at x = 2 ahead of it, one
    // crossing, so it is inside.
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float* a = &tile->verts[poly->verts[i] * 3];
        const float* b = &tile->verts[poly->verts[j] * 3];
        // The first test passes only edges whose ends lie on different sides of z, which also
        // keeps the divisor from being zero. A corner exactly at z counts as below, so two edges
        // meeting there are not both counted when the outline passes straight through.
        if (((a[2] > z) != (b[2] > z)) && (x < (b[0] - a[0]) * (z - a[2]) / (b[2] - a[2]) + a[0]))
            inside = !inside;
    }
    return inside;
}

} // namespace

struct NavMesh::Impl {
    struct RegionInfo {
        std::string name;
        int tag = 0;
        bool applied = false;
    };

    // Owned here together with the query; null means there is no built mesh.
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    std::vector<RegionInfo> regions;
    float radius = 0, height = 0;
    Vector3 bmin, bmax;
    // Not reset by Free, so a rebuilt mesh never repeats a number an agent may have remembered.
    unsigned version = 0;
    // Scratch for path searches (no allocation per query).
    mutable dtPolyRef path[kMaxPathPolys];
    mutable float straight[kMaxPathPolys * 3];
    // One filter per mask asked for; a deque keeps the ones handed out in place as it grows.
    struct MaskFilter {
        NavMask mask = 0;
        dtQueryFilter filter;
    };
    mutable std::deque<MaskFilter> filters;

    // Leaves the filters alone, because callers may hold references to them across a rebuild.
    void Free() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
        query = nullptr;
        nav = nullptr;
        regions.clear();
    }
    ~Impl() { Free(); }

    // The mesh is set up from a single data block, so tile 0 is the whole floor. The cast picks
    // the const getTile, as Detour keeps the other overload private.
    const dtMeshTile* Tile() const { return static_cast<const dtNavMesh*>(nav)->getTile(0); }

    /// The polygon under (x, z), whatever its flags; 0 if none.
    dtPolyRef PolyAt(Vector3 p) const {
        if (!nav) return 0;
        const dtMeshTile* tile = Tile();
        if (!tile || !tile->header) return 0;
        dtPolyRef base = nav->getPolyRefBase(tile);
        dtPolyRef best = 0;
        // Floors may lie above one another, so the polygon closest in height wins: with p.y = 0
        // and floors at 0.1 and 3, the one at 0.1 is taken. There is no limit on the height
        // difference.
        float bestDy = 1e30f;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly* poly = &tile->polys[i];
            if (!InsidePoly(tile, poly, p.x, p.z)) continue;
            float h = 0;
            // The base reference has polygon index 0, so the index can simply be or-ed in.
            dtPolyRef ref = base | static_cast<dtPolyRef>(i);
            float pos[3] = {p.x, p.y, p.z};
            // If Detour gives no height here, the polygon's first corner stands in for it.
            if (dtStatusFailed(query->getPolyHeight(ref, pos, &h))) h = tile->verts[poly->verts[0] * 3 + 1];
            float dy = std::fabs(h - p.y);
            if (dy < bestDy) {
                bestDy = dy;
                best = ref;
            }
        }
        return best;
    }

    dtPolyRef Nearest(Vector3 p, const dtQueryFilter& filter, float across, float* nearest) const {
        float c[3] = {p.x, p.y, p.z};
        float ext[3] = {across, 2.0f, across};
        dtPolyRef ref = 0;
        if (dtStatusFailed(query->findNearestPoly(c, ext, &filter, &ref, nearest))) return 0;
        if (!ref) return 0;
        float dx = nearest[0] - p.x, dz = nearest[2] - p.z;
        // The search box is square, so its corners reach farther than `across`. With across = 1, a
        // point 0.8 off in both x and z gives 1.28 > 1 and is refused.
        return dx * dx + dz * dz <= across * across ? ref : 0;
    }
};

NavMesh::NavMesh() : m_impl(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

bool NavMesh::Build(const NavFloor& floor) {
    Impl& m = *m_impl;
    // The old mesh goes first, so a failed build leaves the NavMesh unbuilt and without regions.
    m.Free();
    unsigned char* data = nullptr;
    int size = 0;
    if (!NavMeshBuilder::Build(floor, data, size)) return false;
    m.nav = dtAllocNavMesh();
    m.query = dtAllocNavMeshQuery();
    if (!m.nav || !m.query || dtStatusFailed(m.nav->init(data, size, DT_TILE_FREE_DATA))) {
        if (!m.nav) dtFree(data);
        Log::Error("navmesh: Detour refused the built data");
        m.Free();
        return false;
    }
    if (dtStatusFailed(m.query->init(m.nav, kMaxNodes))) {
        Log::Error("navmesh: the query could not be set up");
        m.Free();
        return false;
    }
    // The order must stay that of the floor: the index here is the region id that the polygons'
    // area ids encode, region 2 being area 22.
    for (const NavFloor::Region& r : floor.regions)
        m.regions.push_back({r.name, r.tag, false});
    m.radius = floor.agentRadius;
    m.height = floor.agentHeight;
    const dtMeshTile* tile = m.Tile();
    m.bmin = {tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]};
    m.bmax = {tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]};
    ++m.version;
    return true;
}

bool NavMesh::IsBuilt() const {
    return m_impl->nav != nullptr;
}

int NavMesh::RegionCount() const {
    return static_cast<int>(m_impl->regions.size());
}

// If names repeat, the first region with the name is the one found.
int NavMesh::FindRegion(std::string_view name) const {
    for (std::size_t i = 0; i < m_impl->regions.size(); ++i)
        if (m_impl->regions[i].name == name) return static_cast<int>(i);
    return -1;
}

// The id is checked by assert only; unlike IsRegionApplied, which answers false for a bad id, this
// needs a valid one.
const std::string& NavMesh::RegionName(int region) const {
    assert(region >= 0 && region < RegionCount());
    return m_impl->regions[static_cast<std::size_t>(region)].name;
}

int NavMesh::RegionTag(int region) const {
    assert(region >= 0 && region < RegionCount());
    return m_impl->regions[static_cast<std::size_t>(region)].tag;
}

bool NavMesh::IsRegionApplied(int region) const {
    return region >= 0 && region < RegionCount() && m_impl->regions[static_cast<std::size_t>(region)].applied;
}

bool NavMesh::ApplyRegion(int region) {
    Impl& m = *m_impl;
    if (!m.nav || region < 0 || region >= RegionCount()) {
        Log::Error("navmesh: no region " + std::to_string(region) + " to apply");
        return false;
    }
    Impl::RegionInfo& info = m.regions[static_cast<std::size_t>(region)];
    // Returning here leaves the version alone, so agents do not look again for nothing.
    if (info.applied) return true;
    info.applied = true;
    const dtMeshTile* tile = m.Tile();
    dtPolyRef base = m.nav->getPolyRefBase(tile);
    const auto flags = static_cast<unsigned short>(NavTagBit(info.tag));
    // Only flags change. Polygons and their references stay as they were, and the next query sees
    // the opened floor without a rebuild.
    for (int i = 0; i < tile->header->polyCount; ++i)
        if (NavMeshBuilder::RegionOfArea(tile->polys[i].getArea()) == region)
            m.nav->setPolyFlags(base | static_cast<dtPolyRef>(i), flags);
    ++m.version;
    return true;
}

bool NavMesh::ApplyRegion(std::string_view name) {
    int id = FindRegion(name);
    if (id < 0) {
        Log::Error("navmesh: no region named \"" + std::string(name) + "\"");
        return false;
    }
    return ApplyRegion(id);
}

unsigned NavMesh::Version() const {
    return m_impl->version;
}

// Detour passes a polygon when its flags share a bit with the include flags. A closed region's
// polygons have flags 0, so no mask lets them through.
void NavMesh::SetupFilter(NavMask mask, dtQueryFilter& filter) {
    filter.setIncludeFlags(static_cast<unsigned short>(mask & kNavAllTags));
    filter.setExcludeFlags(0);
}

const dtQueryFilter& NavMesh::Filter(NavMask mask) const {
    // Masks that differ only in the bits dropped here share one filter.
    mask &= kNavAllTags;
    for (const Impl::MaskFilter& f : m_impl->filters)
        if (f.mask == mask) return f.filter;
    Impl::MaskFilter& made = m_impl->filters.emplace_back();
    made.mask = mask;
    SetupFilter(mask, made.filter);
    return made.filter;
}

NavPathStatus NavMesh::FindPath(Vector3 from, Vector3 to, NavMask mask, std::vector<Vector3>* corners) const {
    const Impl& m = *m_impl;
    if (corners) corners->clear();
    if (!m.nav) return NavPathStatus::NoStart;
    const dtQueryFilter& filter = Filter(mask);
    float start[3], end[3];
    // Both ends are snapped to allowed floor within 1 metre across. The start is tried first, so
    // NoStart wins when both fail.
    dtPolyRef startRef = m.Nearest(from, filter, 1.0f, start);
    if (!startRef) return NavPathStatus::NoStart;
    dtPolyRef endRef = m.Nearest(to, filter, 1.0f, end);
    if (!endRef) return NavPathStatus::NoEnd;
    int n = 0;
    dtStatus st = m.query->findPath(startRef, endRef, start, end, &filter, m.path, &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return NavPathStatus::Unreachable;
    // Detour also reports success when the goal cannot be reached, handing back a path to the
    // polygon nearest to it. Hence the check of the last polygon and the partial flag.
    bool complete = m.path[n - 1] == endRef && !(st & DT_PARTIAL_RESULT);
    if (corners) {
        // An incomplete path ends at the point of its last polygon closest to the goal, so an
        // agent can still walk as far as the floor allows.
        float last[3];
        if (complete)
            dtVcopy(last, end);
        else
            m.query->closestPointOnPoly(m.path[n - 1], end, last, nullptr);
        int ns = 0;
        m.query->findStraightPath(start, last, m.path, n, m.straight, nullptr, nullptr, &ns, kMaxPathPolys);
        for (int i = 0; i < ns; ++i)
            corners->push_back({m.straight[i * 3], m.straight[i * 3 + 1], m.straight[i * 3 + 2]});
    }
    return complete ? NavPathStatus::Complete : NavPathStatus::Unreachable;
}

// Sums the legs between corners: (0, 0, 0), (3, 0, 4), (3, 0, 10) gives 5 + 6 = 11. The ends are
// the snapped ones, so the way from `from` to the floor is not counted.
float NavMesh::PathLength(Vector3 from, Vector3 to, NavMask mask) const {
    std::vector<Vector3> corners;
    if (FindPath(from, to, mask, &corners) != NavPathStatus::Complete) return -1;
    float len = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        len += Vector3::Distance(corners[i - 1], corners[i]);
    return len;
}

// `maxDistance` limits only the ground-plane distance; the height searched stays 2 metres up and
// down.
std::optional<Vector3> NavMesh::NearestPoint(Vector3 p, NavMask mask, float maxDistance) const {
    if (!m_impl->nav) return std::nullopt;
    const dtQueryFilter& filter = Filter(mask);
    float n[3];
    if (!m_impl->Nearest(p, filter, maxDistance, n)) return std::nullopt;
    return Vector3{n[0], n[1], n[2]};
}

Vector3 NavMesh::MoveAlongSurface(Vector3 from, Vector3 to, NavMask mask) const {
    const Impl& m = *m_impl;
    // Without a mesh the move is unhindered; with one, a start more than 1 metre off allowed floor
    // does not move at all.
    if (!m.nav) return to;
    const dtQueryFilter& filter = Filter(mask);
    float start[3];
    dtPolyRef ref = m.Nearest(from, filter, 1.0f, start);
    if (!ref) return from;
    float target[3] = {to.x, to.y, to.z}, result[3];
    int nvisited = 0;
    if (dtStatusFailed(m.query->moveAlongSurface(ref, start, target, &filter, result, m.path, &nvisited, 16)))
        return from;
    // Detour slides in the ground plane and does not fit the result to the floor's height, so the
    // height is read from the last polygon visited. If that fails, Detour's own value stays.
    if (nvisited > 0) {
        float h = 0;
        if (dtStatusSucceed(m.query->getPolyHeight(m.path[nvisited - 1], result, &h))) result[1] = h;
    }
    return {result[0], result[1], result[2]};
}

std::optional<Vector3> NavMesh::RandomPoint(NavMask mask) const {
    if (!m_impl->nav) return std::nullopt;
    const dtQueryFilter& filter = Filter(mask);
    dtPolyRef ref = 0;
    float p[3];
    // Fails when the mask allows no polygon.
    if (dtStatusFailed(m_impl->query->findRandomPoint(&filter, RandomFloat, &ref, p)) || !ref)
        return std::nullopt;
    return Vector3{p[0], p[1], p[2]};
}

int NavMesh::TagAt(Vector3 p) const {
    dtPolyRef ref = m_impl->PolyAt(p);
    if (!ref) return -1;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    m_impl->nav->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    // Flags must equal one tag's bit exactly, so the 0 of a closed region matches none and gives
    // -1.
    for (int t = 0; t < kNavTagCount; ++t)
        if (poly->flags == NavTagBit(t)) return t;
    return -1;
}

// Reads the area id, which ApplyRegion does not touch, so closed and applied regions are both
// found.
int NavMesh::RegionAt(Vector3 p) const {
    dtPolyRef ref = m_impl->PolyAt(p);
    if (!ref) return -1;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    m_impl->nav->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    return NavMeshBuilder::RegionOfArea(poly->getArea());
}

void NavMesh::GetDebugTriangles(std::vector<NavDebugTriangle>& out) const {
    out.clear();
    const Impl& m = *m_impl;
    if (!m.nav) return;
    const dtMeshTile* tile = m.Tile();
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        const dtPolyDetail& pd = tile->detailMeshes[i];
        int tag = -1;
        for (int t = 0; t < kNavTagCount; ++t)
            if (poly.flags == NavTagBit(t)) tag = t;
        int region = NavMeshBuilder::RegionOfArea(poly.getArea());
        // Detail triangles index the polygon's own corners first, then its extra detail vertices.
        // With 4 corners, k = 5 is the detail vertex at vertBase + 1.
        auto vertex = [&](unsigned char k) {
            const float* v = k < poly.vertCount ? &tile->verts[poly.verts[k] * 3]
                                                : &tile->detailVerts[(pd.vertBase + k - poly.vertCount) * 3];
            return Vector3{v[0], v[1], v[2]};
        };
        for (int t = 0; t < pd.triCount; ++t) {
            // Each detail triangle takes four bytes: three vertex indices and one of edge flags,
            // unused here.
            const unsigned char* tri = &tile->detailTris[(pd.triBase + static_cast<unsigned>(t)) * 4];
            out.push_back({vertex(tri[0]), vertex(tri[1]), vertex(tri[2]), tag, region});
        }
    }
}

int NavMesh::PolygonCount() const {
    if (!m_impl->nav) return 0;
    return m_impl->Tile()->header->polyCount;
}

float NavMesh::AgentRadius() const {
    return m_impl->radius;
}
float NavMesh::AgentHeight() const {
    return m_impl->height;
}
Vector3 NavMesh::BoundsMin() const {
    return m_impl->bmin;
}
Vector3 NavMesh::BoundsMax() const {
    return m_impl->bmax;
}
// The mesh keeps ownership. The pointer is null while nothing is built and dangles after the next
// Build, so fetch it again then; the same holds for Query.
dtNavMesh* NavMesh::Detour() const {
    return m_impl->nav;
}
dtNavMeshQuery* NavMesh::Query() const {
    return m_impl->query;
}

} // namespace engine
