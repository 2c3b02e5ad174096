#pragma once

#include <glm/mat4x4.hpp>

#include "render/ViewFrustum.h"
#include "render/ViewSetup.h"

namespace render {

/// How much of a character's figure a frame draws.
enum class FigureDetail {
    Hidden, ///< wholly off screen: nothing
    Coarse, ///< small on screen: the body's big parts only (BuildFigure)
    Full,   ///< every part
};

/// Figures shorter than this many pixels on screen take the coarse figure; the game's own camera shows
/// a standing figure about twice as tall.
inline constexpr float kCoarseFigurePixels = 40.0f;

/// The ball every pose of the figure fits in, in metres of the figure's own space: centred this high
/// above its feet, this wide (lying down, arms raised, the frost cover).
inline constexpr float kFigureBallHeight = 0.95f;
inline constexpr float kFigureBallRadius = 1.8f;

/// The detail of the figure whose feet stand at `root` (the world matrix of its character, scale
/// included) in `view`: Hidden when its ball is wholly outside `frustum` (made from the same view),
/// Coarse when the standing figure shows less than kCoarseFigurePixels tall, else Full.
FigureDetail ChooseFigureDetail(const glm::mat4& root, const ViewSetup& view, const ViewFrustum& frustum);

} // namespace render
