#pragma once

namespace engine {

class ParticleSystem;

/// A handle on the emission settings of a particle system: switch emission on or off (the shower's
/// water) and set how many particles it makes. Cheap to copy; valid as long as the system.
class EmissionModule {
  public:
    explicit EmissionModule(ParticleSystem& system) : m_system(&system) {}

    bool Enabled() const;
    void SetEnabled(bool enabled);
    /// Particles per second while the system plays.
    float RateOverTime() const;
    void SetRateOverTime(float rate);
    /// Particles made at once when the system starts (and at each new pass of a looping one).
    int BurstCount() const;
    void SetBurstCount(int count);

  private:
    ParticleSystem* m_system;
};

} // namespace engine
