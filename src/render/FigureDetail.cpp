/*
 * Picks how much of a figure to draw by testing its bounding ball against the frustum, then its
 * height in pixels.
 */
#include "render/FigureDetail.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "render/FigurePose.h"

namespace render {

FigureDetail ChooseFigureDetail(const glm::mat4& root, const ViewSetup& view, const ViewFrustum& frustum) {
    // The longest axis counts, so an uneven scale cannot make the ball too small.
    const float scale = std::max(
        {glm::length(glm::vec3(root[0])), glm::length(glm::vec3(root[1])), glm::length(glm::vec3(root[2]))});
    const glm::vec3 centre(root * glm::vec4(0, kFigureBallHeight, 0, 1));
    if (!frustum.SeesBall(centre, kFigureBallRadius * scale)) return FigureDetail::Hidden;
    const float tall = view.PixelsAcross(centre, 0.5f * kFigureHeight * scale);
    return tall < kCoarseFigurePixels ? FigureDetail::Coarse : FigureDetail::Full;
}

} // namespace render
