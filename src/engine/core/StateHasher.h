#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

/// Folds the game's state into one 64-bit digest (FNV-1a over the bytes of each value): the same seed
/// and input give the same digest, in a window and in a headless run, and a replay must end on it.
/// Numbers of the game's floats are rounded to a quantum first (a millimetre, a ten-thousandth of a
/// second), so the digest never hangs on the last bits of a float.
///
/// What goes in (SceneStateHash::Compute does the walk):
/// - the clock: game time and the frame count;
/// - the simulation's random stream, its position (Random::State);
/// - every scene object that is not a template and not presentation: its name, layer, active flag,
///   world position and rotation, local scale and number of children; each behaviour's enabled flag;
///   and what each component adds through its `HashState` hook;
/// - the routines waiting: for each, its owner's name and the time left, in start order.
///
/// Each kind of component with state of its own (a character's state and held slot, a facility's,
/// seat's, locker's or pile's state, the saved records, a path agent's destination) overrides
/// `Component::HashState` and adds that state here; a kind added to the game adds its state the same
/// way.
///
/// What stays out: the presentation stream (PresentationRng) and everything it decides; objects with
/// a presentation kind on them (`Component::IsPresentation`: effects and emoji, the bobbing of
/// decorations, interface that follows the world through the screen) together with everything below
/// them and the routines they own; and whatever only the window does or knows (screen size, the
/// stick's on-screen place, camera aspect, frame pictures). The save store's own bookkeeping (when
/// the next write is due, which records are waiting to be written) also stays out: a slow disk must
/// not change the game.
class StateHasher {
  public:
    static constexpr double kLength = 1e-3;  ///< metres: positions and sizes to a millimetre
    static constexpr double kSeconds = 1e-4; ///< seconds: clocks and waits
    static constexpr double kRatio = 1e-4;   ///< unit values: rotations, directions, shares

    void Word(std::uint64_t value);
    void Int(std::int64_t value) { Word(static_cast<std::uint64_t>(value)); }
    void Bool(bool value) { Word(value ? 1u : 0u); }
    template <class E>
    requires std::is_enum_v<E>
    void Enum(E value) { Int(static_cast<std::int64_t>(value)); }
    /// `value` rounded to a whole number of `quantum`s; NaN and values beyond ±9·10^18 quanta get
    /// fixed stand-ins.
    void Float(double value, double quantum);
    /// Its length, then its bytes: "ab" + "c" differs from "a" + "bc".
    void Text(std::string_view text);
    void Point(Vector3 value, double quantum = kLength);
    /// A rotation with q and -q (the same rotation) mixed alike.
    void Turn(Quaternion value);

    std::uint64_t Value() const { return m_hash; }

  private:
    std::uint64_t m_hash = 1469598103934665603ull;
};

} // namespace engine
