#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

/// The on-screen stick the player walks with.
///
/// Pointer feed (mouse drag, touch): a floating stick. `Press` puts its centre at the press point,
/// `Drag` moves the handle, which follows the pointer up to `HandleRange` pixels from the centre;
/// the direction is the handle's offset over the range. `Release` lets go.
/// Direct feed (keys, gamepad, bots): `SetDirect` sets the touch-down flag and direction at once.
/// One device should drive the stick at a time; each feed replaces what the other set.
///
/// The direction has length at most 1 and is zero while its length is below the dead zone (a share
/// of full tilt); holding the stick inside the dead zone still counts as touch-down. Switched off,
/// the stick drops any touch and ignores input until it is switched on and pressed again.
class Joystick : public Cloneable<Joystick> {
  public:
    bool TouchDown() const { return m_touchDown; }
    Vector2 Direction() const { return m_direction; }
    void Enable(bool on);
    bool IsEnabled() const { return m_enabled; }

    void Press(Vector2 screenPos);
    void Drag(Vector2 screenPos);
    void Release();
    void SetDirect(bool touchDown, Vector2 direction);
    /// What the game reads: switched on, touch-down and direction (not where it sits on the screen).
    void HashState(StateHasher& hasher) const override;

    /// Share of full tilt, in [0, 1), below which the direction reads zero.
    float DeadZone() const { return m_deadZone; }
    void SetDeadZone(float share);
    /// Pixels from the centre at which the handle reaches full tilt.
    float HandleRange() const { return m_handleRange; }
    void SetHandleRange(float pixels);

    // For drawing: the stick's centre and its handle in screen pixels.
    Vector2 Center() const { return m_center; }
    Vector2 Handle() const { return m_handle; }
    /// A pointer holds the stick (between Press and Release).
    bool PointerHeld() const { return m_pointerHeld; }

  private:
    /// `tilt` clamped to length 1, then zero inside the dead zone.
    Vector2 Shape(Vector2 tilt) const;
    void Clear();

    Vector2 m_direction;
    Vector2 m_center;
    Vector2 m_handle;
    float m_deadZone = 0.1f;
    float m_handleRange = 120.0f;
    bool m_enabled = true;
    bool m_touchDown = false;
    bool m_pointerHeld = false;
};

} // namespace engine
