#pragma once

#include <vector>

#include "engine/save/WindowStateFile.h"

namespace render {

/// A display's usable area (the desktop less its panels and docks), in desktop points.
struct DisplayArea {
    int x = 0, y = 0, widthPoints = 0, heightPoints = 0;
};

/// Where the window opens: the first time on the main display, later where the player left it, moved
/// onto the displays that are there now. Pure arithmetic on desktop points; the window calls it with
/// what SDL says of the displays.
class WindowFit {
  public:
    /// The window the game would like, when the display has room for it.
    static constexpr int kPreferredWidthPoints = 1280;
    static constexpr int kPreferredHeightPoints = 720;
    /// The margin kept free on each side of a window made to fit (room for a window manager's frame
    /// and the desktop around it): this share of the area's extent, at least kMinMarginPoints.
    static constexpr double kMarginShare = 0.04;
    static constexpr int kMinMarginPoints = 16;

    /// The margin kept on each side along an extent of `extentPoints`.
    static int MarginPoints(int extentPoints);
    /// The first window on `area`, centred on it: 1280×720 when it fits inside the area less its
    /// margins; else, on an area at least as wide as 4:3, the largest 16:9 window that does; else (a
    /// portrait or squarish screen) the area less its margins. Not fullscreen.
    static engine::WindowState FirstWindow(const DisplayArea& area);
    /// The remembered window `saved` on the displays there now (`areas`, the main display first; none
    /// gives `saved` back as it is). It stays on the display it overlaps most, or moves to the centre of
    /// the main one when it overlaps none. A size larger than that display's area shrinks to the area
    /// less its margins, centred along that side; a window that reaches out of the area moves in,
    /// keeping the margins where it has room for them. The fullscreen flag is kept.
    static engine::WindowState Restore(const engine::WindowState& saved,
                                       const std::vector<DisplayArea>& areas);
};

} // namespace render
