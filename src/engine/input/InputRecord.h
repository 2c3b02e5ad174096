#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

/// What holds the stick in a frame.
enum class StickFeed : std::uint8_t {
    None,    ///< nothing: the stick is let go
    Pointer, ///< a mouse button or a finger (the floating stick)
    Direct,  ///< keys, a gamepad or a bot, which tilt it directly
};

/// The stick's part of a frame's input.
struct StickInput {
    StickFeed feed = StickFeed::None;
    /// Pointer: the touch began this frame, at `origin` (the stick's new centre).
    bool pressed = false;
    /// Pointer: where the touch began and where it is now, in screen pixels (origin lower left).
    Vector2 origin;
    Vector2 point;
    /// Direct: the tilt (clamped to length 1 by the stick).
    Vector2 direction;

    bool operator==(const StickInput&) const = default;
};

/// A tap on an interface button. The button is named by its object's creation serial, which a replay
/// of the same content and input reproduces, and by its path of object names ("UI/Popups/Option/
/// Close"), which is checked before the tap is applied. `point` is where it was tapped, in canvas units.
struct InputTap {
    std::uint64_t object = 0;
    std::string path;
    Vector2 point;

    bool operator==(const InputTap&) const = default;
};

/// Everything the player did in one frame, as the game takes it: every source of input (the window's
/// devices, scripted input, a replay) produces one of these per frame, and the loop hands it to the
/// game's InputApplier before the frame runs.
struct InputRecord {
    StickInput stick;
    /// Taps in the order they happened.
    std::vector<InputTap> taps;
    /// The back action (Escape): the game opens its options, or closes its popups.
    bool back = false;

    bool operator==(const InputRecord&) const = default;
    /// Back to no input, keeping the room of the tap list.
    void Clear() {
        stick = {};
        taps.clear();
        back = false;
    }
};

} // namespace engine
