#pragma once

#include <cstdint>

namespace engine {

/// The phase of the frame in which a kind of behaviour gets its per-frame hooks. Each pass of a hook
/// (FixedUpdate, Update, LateUpdate) runs the phases in this order and, inside a phase, the behaviours
/// in creation order, so the order of systems never depends on the order of objects in the content.
/// The whole frame is written down in Loop.h.
///
/// A kind declares its phase by overriding Behaviour::Phase(); the scene reads it once, when the
/// behaviour wakes.
enum class UpdatePhase : std::uint8_t {
    Input,         // the frame's input record becomes the game's controls
    Services,      // outside services report back (ad mediation, analytics start)
    Player,        // the player walks, serves, cleans, pays and collects
    Characters,    // customers and staff choose where to go next; the manager spawns customers
    Navigation,    // path agents move toward where the characters chose
    LinesAndSeats, // waiting lines pass customers forward, seats serve and clean
    Facilities,    // facilities time their users, payment zones take money, the stage opens levels
    Money,         // piles, bundles in flight and the money they credit
    Default,       // a behaviour that declares no phase
    Animation,     // poses and animation events of the characters and facilities
    Presentation,  // camera, tweens, effects, particles, emoji and the interface
    Saving,        // the save written when due
    Count
};

inline constexpr int UpdatePhaseCount = static_cast<int>(UpdatePhase::Count);

} // namespace engine
