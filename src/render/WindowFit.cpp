#include "render/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

long long Overlap(const engine::WindowState& w, const DisplayArea& a) {
    const long long width = std::min(w.x + w.widthPoints, a.x + a.widthPoints) - std::max(w.x, a.x);
    const long long height = std::min(w.y + w.heightPoints, a.y + a.heightPoints) - std::max(w.y, a.y);
    return width > 0 && height > 0 ? width * height : 0;
}

/// The start of a span of `length` placed at `at` along an area from `start` of `extent`: kept where it
/// lies inside; else moved in, `margin` from the area's edge where there is room, else centred.
int MoveInside(int at, int length, int start, int extent, int margin) {
    if (at >= start && at + length <= start + extent) return at;
    const int low = start + margin, high = start + extent - margin - length;
    if (high < low) return start + (extent - length) / 2;
    return std::clamp(at, low, high);
}

} // namespace

int WindowFit::MarginPoints(int extentPoints) {
    return std::max(kMinMarginPoints, static_cast<int>(std::lround(kMarginShare * extentPoints)));
}

engine::WindowState WindowFit::FirstWindow(const DisplayArea& area) {
    const int roomW = std::max(1, area.widthPoints - 2 * MarginPoints(area.widthPoints));
    const int roomH = std::max(1, area.heightPoints - 2 * MarginPoints(area.heightPoints));
    engine::WindowState w;
    if (roomW >= kPreferredWidthPoints && roomH >= kPreferredHeightPoints) {
        w.widthPoints = kPreferredWidthPoints;
        w.heightPoints = kPreferredHeightPoints;
    } else if (3 * area.widthPoints >= 4 * area.heightPoints) {
        // The largest 16:9 inside the room: as wide as it is, or as tall.
        w.widthPoints = std::min(roomW, roomH * 16 / 9);
        w.heightPoints = w.widthPoints * 9 / 16;
    } else {
        w.widthPoints = roomW;
        w.heightPoints = roomH;
    }
    w.x = area.x + (area.widthPoints - w.widthPoints) / 2;
    w.y = area.y + (area.heightPoints - w.heightPoints) / 2;
    return w;
}

engine::WindowState WindowFit::Restore(const engine::WindowState& saved,
                                       const std::vector<DisplayArea>& areas) {
    if (areas.empty()) return saved;
    const DisplayArea* on = nullptr;
    long long most = 0;
    for (const DisplayArea& a : areas)
        if (const long long overlap = Overlap(saved, a); overlap > most) {
            most = overlap;
            on = &a;
        }
    engine::WindowState w = saved;
    const DisplayArea& area = on ? *on : areas.front();
    // Too large for its display: as large as the area less its margins, and centred on that axis.
    const bool wide = w.widthPoints > area.widthPoints, tall = w.heightPoints > area.heightPoints;
    if (wide) w.widthPoints = std::max(1, area.widthPoints - 2 * MarginPoints(area.widthPoints));
    if (tall) w.heightPoints = std::max(1, area.heightPoints - 2 * MarginPoints(area.heightPoints));
    if (!on || wide) w.x = area.x + (area.widthPoints - w.widthPoints) / 2;
    if (!on || tall) w.y = area.y + (area.heightPoints - w.heightPoints) / 2;
    w.x = MoveInside(w.x, w.widthPoints, area.x, area.widthPoints, MarginPoints(area.widthPoints));
    w.y = MoveInside(w.y, w.heightPoints, area.y, area.heightPoints, MarginPoints(area.heightPoints));
    return w;
}

} // namespace render
