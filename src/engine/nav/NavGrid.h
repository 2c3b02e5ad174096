#pragma once

#include <string>

namespace engine {

struct NavFloor;

/// The voxel grid a floor's navmesh is built on, worked out from the floor alone before anything is
/// allocated, and the limits that keep a build within what Recast can index and within a modest amount
/// of memory (about 36 bytes a cell at the peak of the build).
struct NavGrid {
    static constexpr double kMaxCells = 1 << 22;   ///< width × depth; about 150 MB at the peak
    static constexpr double kMaxSide = 65535;      ///< polygon vertices are 16-bit cell numbers
    static constexpr double kMaxLayers = 8191;     ///< span heights are 13-bit cell numbers
    static constexpr float kRadiusCellsMax = 10;   ///< cell.size at least agent.radius / 10
    static constexpr float kHeightLayersMax = 200; ///< cell.height at least agent.height / 200
    static constexpr int kMaxRegions = 43;         ///< the build areas left between regions and ground

    float bmin[3] = {0, 0, 0}; ///< lowest corner: the areas' bounds, one cell below the lowest floor
    float bmax[3] = {0, 0, 0}; ///< highest corner: room for the agent above the highest floor
    double width = 0;          ///< cells along x
    double depth = 0;          ///< cells along z
    double layers = 0;         ///< cells along y

    /// The grid of a floor with at least one area.
    static NavGrid Of(const NavFloor& floor);

    /// Whether the floor builds within the limits. If not, `field` (as the layout names it below
    /// "floor.", e.g. "cell.size") and `problem` tell the first limit it breaks. A floor without areas
    /// passes: that fault is reported where the areas are read.
    static bool Check(const NavFloor& floor, std::string& field, std::string& problem);
};

} // namespace engine
