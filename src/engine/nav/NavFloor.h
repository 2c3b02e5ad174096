#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Vector.h"

namespace engine {

/// The walkable floor of a level as the layout describes it. Outlines are convex polygons on the
/// ground plane, given as (x, z) pairs in a Vector2 (its `y` holds z).
struct NavFloor {
    /// A piece of floor: a room, a hall, a pool. Pieces may overlap; `tag` paints the piece's floor
    /// (0 is plain ground). Pieces with a tag are painted after the regions, so water inside a wing
    /// keeps its tag whether or not the wing is open.
    struct Area {
        std::string name;
        std::vector<Vector2> outline;
        float y = 0;
        int tag = 0;
    };
    /// Something that cuts the floor: a wall, a counter. Walls are given as a segment and a thickness and
    /// stored as their rectangle.
    struct Obstacle {
        std::string name;
        std::vector<Vector2> outline;
    };
    /// A graph-update region: floor that carries no tag at all until the region is applied, then `tag`.
    /// It is made of one or more convex parts; polygons split on their edges. Where regions overlap, the
    /// later one owns the overlap.
    struct Region {
        std::string name;
        std::vector<std::vector<Vector2>> parts;
        int tag = 0;
    };
    /// A named list of points (spawn points and the like).
    struct PointSet {
        std::string name;
        std::vector<Vector3> points;
    };

    std::vector<std::string> tagNames; ///< index = tag number
    float agentRadius = 0.35f;
    float agentHeight = 1.8f;
    float agentClimb = 0.3f;
    float cellSize = 0.15f;
    float cellHeight = 0.05f;
    std::vector<Area> areas;
    std::vector<Obstacle> obstacles;
    std::vector<Region> regions;
    std::vector<PointSet> points;

    /// Tag number of a tag name, or -1.
    int TagNumber(std::string_view name) const;
    /// The points of a named set, or nullptr.
    const std::vector<Vector3>* Points(std::string_view name) const;
    /// Adds a wall from `a` to `b` (ground-plane points) as a rectangle `thickness` wide.
    void AddWall(std::string name, Vector2 a, Vector2 b, float thickness);

    /// Reads the "floor" object of a layout. `file` names the source in error lines, which read
    /// "<file>: floor.<field>: <problem>". Faulty entries are logged and skipped; returns false when
    /// anything was faulty, the floor has no area at all, or its sizes break the build grid's limits
    /// (NavGrid: cells, cell sizes for the agent, heights, regions).
    static bool FromJson(const nlohmann::json& floor, std::string_view file, NavFloor& out);
    /// Reads the "floor" object of the layout file at `path`.
    static bool LoadFile(const std::string& path, NavFloor& out);
};

} // namespace engine
