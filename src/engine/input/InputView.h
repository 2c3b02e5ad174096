#pragma once

#include "engine/math/Vector.h"

namespace engine {

class GameObject;
class Joystick;

/// What a press at a screen point lands on.
struct TapHit {
    enum class Kind {
        Nothing, ///< no interface there: the press goes to the stick
        Blocked, ///< an interface object that takes taps but is no button (a panel): nothing happens
        Button,  ///< an interactable button: a tap
    };
    Kind kind = Kind::Nothing;
    GameObject* object = nullptr; ///< the object hit (Blocked, Button)
    Vector2 point;                ///< the press in canvas units (Blocked, Button)
};

/// The little a device needs to know of the game to turn its events into input records: the stick it
/// feeds (to draw it and log its direction) and what a press would land on. Devices never change the
/// game through it.
class InputView {
  public:
    virtual ~InputView() = default;
    /// The player's stick; nullptr when the game has none.
    virtual const Joystick* Stick() const = 0;
    /// The topmost interface object under `screen` (pixels, origin lower left) that takes taps.
    virtual TapHit HitTest(Vector2 screen) const = 0;
};

} // namespace engine
