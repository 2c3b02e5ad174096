#pragma once

#include <optional>

#include "engine/math/Vector.h"

namespace engine {
class Camera;
}

/// Where a marker for something off screen stands: on the screen's edge (kept `inset` pixels inside
/// it), on the line from the screen's centre towards the thing. Screen points are pixels from the
/// lower left with the depth in front of the camera as z (engine::Camera::WorldToScreenPoint); a thing
/// behind the camera projects mirrored, so its direction is turned round. Something on screen (in
/// front of the camera and inside the screen) has no marker.
class ScreenEdge {
  public:
    struct Marker {
        engine::Vector2 point;     ///< the marker's centre, in pixels
        engine::Vector2 direction; ///< unit, from the screen's centre towards the thing
    };

    static std::optional<Marker> Place(engine::Vector3 screenPoint, float width, float height, float inset);
    /// The marker for a world point seen by `camera` on its screen.
    static std::optional<Marker> Place(const engine::Camera& camera, engine::Vector3 world, float inset);
};
