#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Vector.h"

namespace engine {
class Camera;
class Canvas;
} // namespace engine

/// Stateless helpers of the presentation code: the short money text, world and screen points to the
/// interface canvas, and the angle between two directions.
class Function {
  public:
    Function() = delete;

    /// The money text: plain digits below 1000 (negative amounts included) and from 10^15 on;
    /// otherwise the leading digits with "k", "M", "B" or "T", two decimals after one or two whole
    /// digits and one after three, cut off (never rounded), trailing zeros kept: 1999 -> "1.99k",
    /// 123456 -> "123.4k".
    static std::string GetMoneyString(std::int64_t money);

    /// A world point to the local space of the canvas's rectangle as `cam` sees it. A point beside or
    /// behind the camera is first moved along the camera's forward axis to just in front of the camera
    /// plane, so that it lands on its own side of the screen instead of mirrored.
    static engine::Vector2 WorldToUISpace(const engine::Camera& cam, const engine::Canvas& parentCanvas,
                                          engine::Vector3 worldPos);

    /// A screen point (pixels) to the local space of the canvas's rectangle; (0, 0) when the canvas
    /// cannot map it.
    static engine::Vector2 ScreenToUISpace(const engine::Canvas& canvas, engine::Vector2 screenPos);

    /// Counter-clockwise angle in degrees, in [0, 360), from `from` to `to` (x right, y up); 0 when
    /// either is (nearly) zero.
    static float GetAngle(engine::Vector2 from, engine::Vector2 to);
};
