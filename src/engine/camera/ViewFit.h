#pragma once

#include "engine/camera/Rect.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

/// What a view fit keeps to. Lengths in metres, angles in degrees.
struct ViewFitSettings {
    /// The hall's floor seen from above: x runs from `hall.x` over `hall.width`, z from `hall.y` over
    /// `hall.height`. Empty (zero width or height): no hall, the view is neither capped nor kept in.
    Rect hall;
    /// Height of the floor the camera looks at.
    float floorHeight = 0;
    /// Half the floor around the subject that always shows: across the screen (x) and into it (y).
    Vector2 around{6, 5};
    /// Where the subject (what the camera follows: the player) is from the camera's place; the view
    /// centres on the floor under it. None (zero): the view centres where the camera looks.
    Vector3 subject;
    /// The screen shape (width over height) at which the fitted view shows as much of the world as
    /// the camera's own field of view does from its own place; other shapes show about as much area.
    float referenceAspect = 16.0f / 9.0f;
    /// No line of sight leaves the view's centre by more than this, across or up and down, so figures
    /// near the screen's edges keep upright.
    float maxHalfAngle = 24;
};

/// Fits a camera's view to the hall on a screen of any shape, in the same direction the camera looks:
///
/// - The focus is the floor under the subject (or, without one, where the camera's line of sight meets
///   the floor). The fitted eye looks at it in the camera's direction, from nearer or further, with a
///   field of view narrowed so that no line of sight leaves the centre by more than `maxHalfAngle` (a
///   narrower view from further away bends the edges less).
/// - Its distance shows about the floor area the camera's own view shows at `referenceAspect`, but no
///   more floor across or into the screen than the hall has, and never less than the floor
///   `around` the subject (which wins over the hall).
/// - Then the eye slides over the floor, as little as it can, so that the floor it sees stays inside
///   the hall; where the seen floor is larger than the hall along an axis, it covers the hall there.
///
/// A camera looking less than 10 degrees down, or from below the floor, keeps its own view.
/// Pure and portable: no drawing library; both the desktop and the browser builds use it.
class ViewFit {
  public:
    struct View {
        Vector3 eye;
        float fieldOfView = 60; ///< vertical, degrees
    };

    /// The fitted view for a camera placed at `position`, turned `rotation`, with the vertical
    /// `fieldOfView` it was given, drawing to a screen `aspect` wide over high (> 0).
    static View Fit(const ViewFitSettings& settings, Vector3 position, const Quaternion& rotation,
                    float fieldOfView, float aspect);

    /// Where the lines of sight through the screen's corners (lower left, upper left, upper right,
    /// lower right) meet the floor at `floorHeight`. False when one of them does not go down.
    static bool Footprint(Vector3 eye, const Quaternion& rotation, float fieldOfView, float aspect,
                          float floorHeight, Vector3 corners[4]);
};

} // namespace engine
