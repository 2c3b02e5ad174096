#pragma once

#include <cstddef>

/// Where money bundles that have taken off towards the player still count until they reach the
/// player: the pile they left. A column tells its pile when its bundles take off, and a spread flight
/// tells the pile it left when it arrives, so that a bundle counts on the pile or in the player's money
/// at every moment, never in both and never in neither.
class BundleOrigin {
  public:
    /// `bundles` bundles (folded ones included) have taken off from here towards the player.
    virtual void TookOff(std::size_t bundles) = 0;
    /// `bundles` of them have reached the player, whose money now holds them.
    virtual void Arrived(std::size_t bundles) = 0;

  protected:
    BundleOrigin() = default;
    BundleOrigin(const BundleOrigin&) = default;
    BundleOrigin& operator=(const BundleOrigin&) = default;
    ~BundleOrigin() = default;
};
