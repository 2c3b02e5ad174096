/*
 * Turns pointer positions or a direct tilt into a touch flag, a direction and a handle position.
 * Press has to come before Drag, which measures from the centre that Press set. Clear is the
 * common way back to rest, for both Release and switching off.
 */
#include "engine/input/Joystick.h"

#include <cassert>

#include "engine/core/StateHasher.h"

namespace engine {

void Joystick::HashState(StateHasher& h) const {
    h.Bool(m_enabled);
    h.Bool(m_touchDown);
    h.Float(m_direction.x, StateHasher::kRatio);
    h.Float(m_direction.y, StateHasher::kRatio);
}

void Joystick::Enable(bool on) {
    m_enabled = on;
    if (!on) Clear();
}

void Joystick::Clear() {
    m_touchDown = false;
    m_pointerHeld = false;
    m_direction = {};
    m_handle = m_center;
}

void Joystick::SetDeadZone(float share) {
    assert(share >= 0 && share < 1);
    m_deadZone = share;
}

void Joystick::SetHandleRange(float pixels) {
    assert(pixels > 0);
    m_handleRange = pixels;
}

Vector2 Joystick::Shape(Vector2 tilt) const {
    Vector2 t = tilt.ClampedTo(1.0f);
    // Squares are compared to spare the root: with a dead zone of 0.1, a tilt of 0.05 gives 0.0025
    // against 0.01 and reads zero.
    return t.SqrMagnitude() < m_deadZone * m_deadZone ? Vector2{} : t;
}

void Joystick::Press(Vector2 screenPos) {
    if (!m_enabled) return;
    m_touchDown = true;
    m_pointerHeld = true;
    m_center = screenPos;
    m_handle = screenPos;
    m_direction = {};
}

void Joystick::Drag(Vector2 screenPos) {
    if (!m_enabled || !m_pointerHeld) return;
    // With a range of 120, a pointer 180 pixels to the right gives 1.5, clamped to 1, so the
    // handle stops at 120.
    Vector2 tilt = ((screenPos - m_center) / m_handleRange).ClampedTo(1.0f);
    m_handle = m_center + tilt * m_handleRange;
    m_direction = Shape(tilt);
}

void Joystick::Release() {
    Clear();
}

void Joystick::SetDirect(bool touchDown, Vector2 direction) {
    if (!m_enabled) return;
    m_pointerHeld = false;
    m_touchDown = touchDown;
    m_direction = touchDown ? Shape(direction) : Vector2{};
    m_handle = m_center + direction.ClampedTo(1.0f) * (touchDown ? m_handleRange : 0.0f);
}

} // namespace engine
