#pragma once

#include <cstddef>

namespace engine {

/// The game's sounds. Every one is made by SoundBank when the program starts; `Water` is a loop that
/// plays while something holds it (see AudioEvents::HoldLoop), the others play once.
enum class SoundId : int {
    BundleCollected = 0, // a money bundle reaches the player
    PaymentStep = 1,     // a bundle flies from the player into a payment zone
    Purchase = 2,        // a facility level is bought
    PlayerLevelUp = 3,   // the player reaches a new level
    Door = 4,            // a locker door opens for a customer
    Water = 5,           // running shower water (a loop)
};

inline constexpr std::size_t kSoundCount = 6;

inline constexpr std::size_t SoundIndex(SoundId id) {
    return static_cast<std::size_t>(id);
}

} // namespace engine
