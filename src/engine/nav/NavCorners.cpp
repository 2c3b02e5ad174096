#include "engine/nav/NavCorners.h"

#include <algorithm>
#include <cstring>

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

namespace engine {

namespace {

constexpr float kOnTheSpot = 0.01f; // findCorners drops corners this near the agent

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
        const dtStatus st =
            query.findStraightPath(pos, target, path, count, first, firstFlags, firstPolys, &firstCount, 2);
        const bool ended = !(st & DT_BUFFER_TOO_SMALL) ||
                           (firstCount > 0 && (firstFlags[firstCount - 1] & DT_STRAIGHTPATH_END));
        if (ended) {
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
