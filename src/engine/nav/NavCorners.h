#pragma once

#include <DetourNavMesh.h>

class dtNavMeshQuery;
class dtPathCorridor;

namespace engine {

/// The next corners of an agent's corridor, the ones `dtPathCorridor::findCorners` gives, bit for bit,
/// without searching them the whole way every frame.
///
/// The corners after the first depend only on the first one and on the corridor beyond it: the
/// straight-path search starts again from each corner it finds. So each frame only the first corner is
/// searched (from where the agent stands now); while it is the same corner, met in the same polygon,
/// and the corridor from that polygon on, its target and the navmesh are the ones of the last full
/// search, the corners after it are kept. The agent passing a corner (or one coming into view), a new
/// target, a new corridor or a changed navmesh (its version) brings a full search. Nothing at all is
/// searched while the agent, its corridor and its target stay as they were.
///
/// The first corner is searched here, step for step as the navmesh query's straight-path search does
/// (same operations in the same order, so the same bits), with the end point kept while the target and
/// the corridor's last polygon stay, and the start point taken as the agent's own position when it
/// stands well inside its polygon. What that short search does not follow (an off-mesh link, a link
/// between tiles, a broken polygon) is left to the query's full search.
class NavCorners {
  public:
    /// Corners looked ahead, the start point of the search included (as the agent has always asked).
    static constexpr int kMaxCorners = 4;
    /// The longest corridor kept (the agent's corridor holds no more).
    static constexpr int kMaxPath = 512;

    /// The corners of `corridor` now: what `corridor.findCorners(points, flags, polys, kMaxCorners,
    /// query, filter)` returns, with the same Points() and Flags(). `meshVersion` is NavMesh::Version().
    int Find(const dtPathCorridor& corridor, const dtNavMeshQuery& query, unsigned meshVersion);
    /// The corners of the last Find: x, y, z of each.
    const float* Points() const { return m_points; }
    const unsigned char* Flags() const { return m_flags; }
    int Count() const { return m_count; }

    /// The next Find searches the whole way (the corridor was searched or set anew).
    void Forget() { m_kept = false; }
    /// Forget(), and lends the room of the kept corridor (kMaxPath polygons) to the path search that
    /// makes the new one; it is free until the next Find.
    dtPolyRef* ForgetAndLendPath() {
        m_kept = false;
        m_pathCount = 0;
        return m_path;
    }
    /// How many Finds searched the whole way, not only the first corner.
    unsigned FullSearches() const { return m_fullSearches; }
    /// How many Finds searched nothing at all: the agent, its corridor and its target stood still.
    unsigned StillFinds() const { return m_stillFinds; }

  private:
    /// The search's end point for a corridor ending in `last` (the target clamped to it), kept while
    /// they and the navmesh stay the same; nullptr when there is none.
    const float* EndPoint(const dtNavMeshQuery& query, dtPolyRef last, const float* target,
                          unsigned meshVersion);
    /// True when `corridor` from the polygon `from` on is the one of the last full search.
    bool KeepsCorridorFrom(const dtPolyRef* path, int count, dtPolyRef from) const;
    void Remember(const float* pos, const float* target, const dtPolyRef* path, int count,
                  unsigned meshVersion);
    /// findCorners' own trimming: no corner on the spot, nothing after an off-mesh link.
    void Trim(const float* pos);

    // The straight path as the search gives it (the start point first).
    float m_straight[kMaxCorners * 3] = {};
    unsigned char m_straightFlags[kMaxCorners] = {};
    dtPolyRef m_straightPolys[kMaxCorners] = {};
    int m_straightCount = 0;
    // The corners handed out.
    float m_points[kMaxCorners * 3] = {};
    unsigned char m_flags[kMaxCorners] = {};
    int m_count = 0;
    // What they were found for.
    bool m_kept = false;
    unsigned m_meshVersion = 0;
    float m_pos[3] = {};
    float m_target[3] = {};
    dtPolyRef m_path[kMaxPath] = {};
    int m_pathCount = 0;
    // The end point.
    bool m_endKept = false;
    bool m_endFound = false;
    dtPolyRef m_endPoly = 0;
    unsigned m_endVersion = 0;
    float m_endTarget[3] = {};
    float m_end[3] = {};
    unsigned m_fullSearches = 0;
    unsigned m_stillFinds = 0;
};

} // namespace engine
