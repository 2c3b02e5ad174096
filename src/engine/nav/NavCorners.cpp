// The first-corner search below (SearchFirst, Portal, ClosestOnPoly, Append) follows the straight-path search
// of Recast/Detour's dtNavMeshQuery::findStraightPath step for step, so that it gives the very same bits; it
// is an altered version of that code (it stops at the first corner and keeps its end point). That code's
// licence:
//
//   Copyright (c) 2009-2010 Mikko Mononen memon@inside.org
//
//   This software is provided 'as-is', without any express or implied warranty. In no event will the
//   authors be held liable for any damages arising from the use of this software. Permission is granted
//   to anyone to use this software for any purpose, including commercial applications, and to alter it
//   and redistribute it freely, subject to the following restrictions:
//   1. The origin of this software must not be misrepresented; you must not claim that you wrote the
//      original software. If you use this software in a product, an acknowledgment in the product
//      documentation would be appreciated but is not required.
//   2. Altered source versions must be plainly marked as such, and must not be misrepresented as being
//      the original software.
//   3. This notice may not be removed or altered from any source distribution.

#include "engine/nav/NavCorners.h"

#include <algorithm>
#include <cstring>

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

namespace engine {

namespace {

constexpr float kOnTheSpot = 0.01f; // findCorners drops corners this near the agent

/// findStraightPath's appendVertex for a path of two points at most: true when the search stops.
bool Append(const float* p, unsigned char flags, dtPolyRef poly, float* points, unsigned char* pointFlags,
            dtPolyRef* polys, int& count) {
    if (count > 0 && dtVequal(&points[(count - 1) * 3], p)) {
        pointFlags[count - 1] = flags;
        polys[count - 1] = poly;
        return false;
    }
    dtVcopy(&points[count * 3], p);
    pointFlags[count] = flags;
    polys[count] = poly;
    ++count;
    return count >= 2 || flags == DT_STRAIGHTPATH_END;
}

/// The polygon last looked up by its reference (the search looks each one up twice in a row: as the
/// far side of one portal and the near side of the next).
struct PolyLookup {
    dtPolyRef ref = 0;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    bool Find(const dtNavMesh& nav, dtPolyRef wanted) {
        if (wanted && wanted == ref) return true;
        const dtMeshTile* t = nullptr;
        const dtPoly* p = nullptr;
        if (dtStatusFailed(nav.getTileAndPolyByRef(wanted, &t, &p))) return false;
        ref = wanted;
        tile = t;
        poly = p;
        return true;
    }
};

/// closestPointOnPolyBoundary(poly, pos): `pos` itself inside the polygon, the nearest point of its
/// edges outside. A point well inside (1 mm or more from every edge of the convex polygon, where no
/// rounding of the query's own inside test can put it outside) is answered here; the rest by the query.
bool ClosestOnPoly(const dtNavMeshQuery& query, const dtNavMesh& nav, dtPolyRef ref, const float* pos,
                   float* closest, PolyLookup& lookup) {
    if (dtVisfinite(pos) && lookup.Find(nav, ref) && lookup.poly->vertCount >= 3) {
        const dtMeshTile* tile = lookup.tile;
        const dtPoly* poly = lookup.poly;
        constexpr float kMargin = 0.001f;
        const int n = poly->vertCount;
        int above = 0, below = 0;
        for (int i = 0, j = n - 1; i < n; j = i++) {
            const float* a = &tile->verts[poly->verts[j] * 3];
            const float* b = &tile->verts[poly->verts[i] * 3];
            const float ex = b[0] - a[0], ez = b[2] - a[2];
            const float cross = ex * (pos[2] - a[2]) - ez * (pos[0] - a[0]);
            const float room = kMargin * kMargin * (ex * ex + ez * ez);
            if (cross * cross <= room) break; // on or near this edge
            (cross > 0 ? above : below)++;
        }
        if (above == n || below == n) {
            dtVcopy(closest, pos);
            return true;
        }
    }
    return dtStatusSucceed(query.closestPointOnPolyBoundary(ref, pos, closest));
}

/// The portal from polygon `from` to its neighbour `to`, as the straight-path search takes it (the
/// edge's two corners, left then right), and the type of `to`. False for what it leaves to the full
/// search: a broken link, an off-mesh link, an edge shared with another tile.
bool Portal(const dtNavMesh& nav, dtPolyRef from, dtPolyRef to, float* left, float* right,
            unsigned char& toType, PolyLookup& lookup) {
    if (!lookup.Find(nav, from)) return false;
    const dtMeshTile* fromTile = lookup.tile;
    const dtPoly* fromPoly = lookup.poly;
    if (!lookup.Find(nav, to)) return false;
    toType = lookup.poly->getType();
    if (fromPoly->getType() != DT_POLYTYPE_GROUND || toType != DT_POLYTYPE_GROUND) return false;
    const dtLink* link = nullptr;
    for (unsigned int i = fromPoly->firstLink; i != DT_NULL_LINK; i = fromTile->links[i].next) {
        if (fromTile->links[i].ref == to) {
            link = &fromTile->links[i];
            break;
        }
    }
    if (!link || link->side != 0xff) return false;
    const int v0 = fromPoly->verts[link->edge];
    const int v1 = fromPoly->verts[(link->edge + 1) % static_cast<int>(fromPoly->vertCount)];
    dtVcopy(left, &fromTile->verts[v0 * 3]);
    dtVcopy(right, &fromTile->verts[v1 * 3]);
    return true;
}

/// The first two points of findStraightPath(pos, target, path, count, ..., 2) (options 0), the
/// search's own steps in the same order, with `end` its clamped end point. `ended` when they are the
/// whole straight path. False for what it leaves to the full search (a broken portal).
bool SearchFirst(const dtNavMeshQuery& query, const float* pos, const float* end, const dtPolyRef* path,
                 int count, float* points, unsigned char* flags, dtPolyRef* polys, int& n, bool& ended) {
    n = 0;
    float start[3];
    const dtNavMesh* nav = query.getAttachedNavMesh();
    PolyLookup lookup;
    if (!nav || !ClosestOnPoly(query, *nav, path[0], pos, start, lookup)) return false;
    Append(start, DT_STRAIGHTPATH_START, path[0], points, flags, polys, n);
    if (count > 1) {
        float apex[3], funnelLeft[3], funnelRight[3];
        dtVcopy(apex, start);
        dtVcopy(funnelLeft, apex);
        dtVcopy(funnelRight, apex);
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        unsigned char leftType = 0, rightType = 0;
        dtPolyRef leftPoly = path[0], rightPoly = path[0];
        for (int i = 0; i < count; ++i) {
            float left[3], right[3];
            unsigned char toType = DT_POLYTYPE_GROUND;
            if (i + 1 < count) {
                if (!Portal(*nav, path[i], path[i + 1], left, right, toType, lookup)) return false;
                float t = 0;
                if (i == 0 && dtDistancePtSegSqr2D(apex, left, right, t) < dtSqr(0.001f)) continue;
            } else {
                dtVcopy(left, end);
                dtVcopy(right, end);
            }
            bool restart = false;
            if (dtTriArea2D(apex, funnelRight, right) <= 0.0f) {
                if (dtVequal(apex, funnelRight) || dtTriArea2D(apex, funnelLeft, right) > 0.0f) {
                    dtVcopy(funnelRight, right);
                    rightPoly = i + 1 < count ? path[i + 1] : 0;
                    rightType = toType;
                    rightIndex = i;
                } else {
                    dtVcopy(apex, funnelLeft);
                    apexIndex = leftIndex;
                    unsigned char f = !leftPoly ? DT_STRAIGHTPATH_END
                                      : leftType == DT_POLYTYPE_OFFMESH_CONNECTION
                                          ? DT_STRAIGHTPATH_OFFMESH_CONNECTION
                                          : 0;
                    if (Append(apex, f, leftPoly, points, flags, polys, n)) {
                        ended = f == DT_STRAIGHTPATH_END;
                        return true;
                    }
                    restart = true;
                }
            }
            if (!restart && dtTriArea2D(apex, funnelLeft, left) >= 0.0f) {
                if (dtVequal(apex, funnelLeft) || dtTriArea2D(apex, funnelRight, left) < 0.0f) {
                    dtVcopy(funnelLeft, left);
                    leftPoly = i + 1 < count ? path[i + 1] : 0;
                    leftType = toType;
                    leftIndex = i;
                } else {
                    dtVcopy(apex, funnelRight);
                    apexIndex = rightIndex;
                    unsigned char f = !rightPoly ? DT_STRAIGHTPATH_END
                                      : rightType == DT_POLYTYPE_OFFMESH_CONNECTION
                                          ? DT_STRAIGHTPATH_OFFMESH_CONNECTION
                                          : 0;
                    if (Append(apex, f, rightPoly, points, flags, polys, n)) {
                        ended = f == DT_STRAIGHTPATH_END;
                        return true;
                    }
                    restart = true;
                }
            }
            if (restart) {
                dtVcopy(funnelLeft, apex);
                dtVcopy(funnelRight, apex);
                leftIndex = apexIndex;
                rightIndex = apexIndex;
                i = apexIndex;
            }
        }
    }
    Append(end, DT_STRAIGHTPATH_END, 0, points, flags, polys, n);
    ended = true;
    return true;
}

bool SamePoint(const float* a, const float* b) {
    return std::memcmp(a, b, 3 * sizeof(float)) == 0;
}

bool SamePolys(const dtPolyRef* a, const dtPolyRef* b, int count) {
    return std::memcmp(a, b, static_cast<std::size_t>(count) * sizeof(dtPolyRef)) == 0;
}

} // namespace

int NavCorners::Find(const dtPathCorridor& corridor, const dtNavMeshQuery& query, unsigned meshVersion) {
    const float* pos = corridor.getPos();
    const float* target = corridor.getTarget();
    const dtPolyRef* path = corridor.getPath();
    const int count = corridor.getPathCount();
    const bool sameEnd = m_kept && meshVersion == m_meshVersion && SamePoint(target, m_target);

    // Standing still on the same corridor: the same corners.
    if (sameEnd && SamePoint(pos, m_pos) && count == m_pathCount && SamePolys(path, m_path, count)) {
        ++m_stillFinds;
        return m_count;
    }

    if (sameEnd && count > 0 && count <= kMaxPath) {
        // The start point and the first corner, searched as the full search searches them.
        float first[2 * 3];
        unsigned char firstFlags[2];
        dtPolyRef firstPolys[2];
        int firstCount = 0;
        bool ended = false;
        const float* end = EndPoint(query, path[count - 1], target, meshVersion);
        if (!end ||
            !SearchFirst(query, pos, end, path, count, first, firstFlags, firstPolys, firstCount, ended))
            firstCount = -1; // not a case the short search follows: search the whole way
        if (firstCount >= 0 && ended) {
            // It reached the end (or gave up) within two points: that is the whole straight path.
            std::memcpy(m_straight, first, sizeof(float) * 3 * static_cast<std::size_t>(firstCount));
            std::memcpy(m_straightFlags, firstFlags, static_cast<std::size_t>(firstCount));
            std::memcpy(m_straightPolys, firstPolys,
                        sizeof(dtPolyRef) * static_cast<std::size_t>(firstCount));
            m_straightCount = firstCount;
            Remember(pos, target, path, count, meshVersion);
            Trim(pos);
            return m_count;
        }
        if (firstCount == 2 && m_straightCount > 2 && firstFlags[1] == m_straightFlags[1] &&
            firstPolys[1] == m_straightPolys[1] && SamePoint(first + 3, m_straight + 3) &&
            KeepsCorridorFrom(path, count, firstPolys[1])) {
            // The same first corner on the same corridor beyond it: the same corners after it.
            dtVcopy(m_straight, first);
            m_straightFlags[0] = firstFlags[0];
            m_straightPolys[0] = firstPolys[0];
            Remember(pos, target, path, count, meshVersion);
            Trim(pos);
            return m_count;
        }
    }

    ++m_fullSearches;
    m_straightCount = 0;
    query.findStraightPath(pos, target, path, count, m_straight, m_straightFlags, m_straightPolys,
                           &m_straightCount, kMaxCorners);
    if (count > 0 && count <= kMaxPath)
        Remember(pos, target, path, count, meshVersion);
    else
        m_kept = false;
    Trim(pos);
    return m_count;
}

const float* NavCorners::EndPoint(const dtNavMeshQuery& query, dtPolyRef last, const float* target,
                                  unsigned meshVersion) {
    if (!m_endKept || last != m_endPoly || meshVersion != m_endVersion || !SamePoint(target, m_endTarget)) {
        m_endPoly = last;
        m_endVersion = meshVersion;
        dtVcopy(m_endTarget, target);
        m_endFound = dtStatusSucceed(query.closestPointOnPolyBoundary(last, target, m_end));
        m_endKept = true;
    }
    return m_endFound ? m_end : nullptr;
}

bool NavCorners::KeepsCorridorFrom(const dtPolyRef* path, int count, dtPolyRef from) const {
    // `from` is met once in either corridor (a corridor never holds a polygon twice; checked anyway,
    // since the corners after it are those of its one place).
    const dtPolyRef* end = path + count;
    const dtPolyRef* at = std::find(path, end, from);
    if (at == end || std::find(at + 1, end, from) != end) return false;
    const dtPolyRef* keptEnd = m_path + m_pathCount;
    const dtPolyRef* keptAt = std::find(m_path, keptEnd, from);
    if (keptAt == keptEnd || std::find(keptAt + 1, keptEnd, from) != keptEnd) return false;
    const int rest = static_cast<int>(end - at);
    return rest == static_cast<int>(keptEnd - keptAt) && SamePolys(at, keptAt, rest);
}

void NavCorners::Remember(const float* pos, const float* target, const dtPolyRef* path, int count,
                          unsigned meshVersion) {
    m_kept = true;
    m_meshVersion = meshVersion;
    dtVcopy(m_pos, pos);
    dtVcopy(m_target, target);
    if (count != m_pathCount || !SamePolys(path, m_path, count))
        std::memcpy(m_path, path, static_cast<std::size_t>(count) * sizeof(dtPolyRef));
    m_pathCount = count;
}

void NavCorners::Trim(const float* pos) {
    int skip = 0;
    while (skip < m_straightCount && !(m_straightFlags[skip] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) &&
           dtVdist2DSqr(&m_straight[skip * 3], pos) <= dtSqr(kOnTheSpot))
        ++skip;
    m_count = m_straightCount - skip;
    for (int i = 0; i < m_count; ++i) {
        dtVcopy(&m_points[i * 3], &m_straight[(skip + i) * 3]);
        m_flags[i] = m_straightFlags[skip + i];
        if (m_flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) {
            m_count = i + 1;
            break;
        }
    }
}

} // namespace engine
