#pragma once

#include <glm/mat4x4.hpp>

#include "render/DrawLists.h"
#include "render/FigureDetail.h"
#include "render/FigureLook.h"
#include "render/FigurePose.h"

namespace render {

/// Adds the shapes of a jointed figure (hips, torso, head, arms, legs, clothes) posed by `pose` at
/// `root`, the world matrix of the character's object (feet at its origin, facing its +z). The coarse
/// figure leaves out the neck, the eyes and the back of the hair, and draws each forearm with its hand
/// and each shin with its foot as one box of the same reach (FigureDetail); Hidden adds nothing.
void BuildFigure(const glm::mat4& root, const FigurePose& pose, const FigureLook& look, DrawLists& out,
                 FigureDetail detail = FigureDetail::Full);

/// The frames of the figure's hands (0 left, 1 right) posed by `pose` at `root`: at the hand's centre,
/// turned with the forearm.
void FigureHands(const glm::mat4& root, const FigurePose& pose, glm::mat4 hands[2]);

/// The instance of a unit shape scaled to `size`, centred at `at` in the frame `frame`.
Instance MakeInstance(const glm::mat4& frame, glm::vec3 at, glm::vec3 size, engine::Color color);

} // namespace render
