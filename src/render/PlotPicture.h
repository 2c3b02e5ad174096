#pragma once

#include "engine/math/Vector.h"

namespace engine {
class Plot;
}

namespace render {

class UiBatch;

/// How a plot (engine::Plot) looks in its screen rectangle from `lo` to `hi` (pixels, lower-left
/// origin): faint grid lines across the value axis, a base line at zero, then its lines with dots
/// where there is room, its bars side by side, or its stacked shares. `scale` is the interface's
/// pixels per unit (line widths, gaps).
class PlotPicture {
  public:
    PlotPicture() = delete;

    static void Draw(UiBatch& batch, const engine::Plot& plot, engine::Vector2 lo, engine::Vector2 hi,
                     float scale);
};

} // namespace render
