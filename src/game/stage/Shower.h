#pragma once

#include <optional>

#include "engine/visual/EmissionModule.h"

#include "game/presentation/EffectManager.h"
#include "game/queues/CleanFacilityObject.h"

namespace engine {
class ParticleSystem;
}
class Facility_Shower;

/// One shower head of a shower room: a stand-alone station with its own cleaning spot. The customer
/// arrives under the water and holds the head; the water runs (the particle system's emission on), the
/// customer showers in shower clothes for `m_maxTime` with the shower effect on its chest, and then the
/// effect is given back, the room is told (LeaveFacility) and the water stops.
class Shower : public engine::Cloneable<Shower, CleanFacilityObject> {
  public:
    // Set in the editor.
    engine::Transform* m_npcTransform = nullptr;
    engine::ParticleSystem* m_particle = nullptr;

    engine::Transform* CustomerTransform() override;
    /// No links, the timer off; keeps the water's emission module (and turns the water off).
    void Initialize(WaitingLine* prev, WaitingLine* next) override;
    using CleanFacilityObject::Initialize;
    /// The customer holds the head and starts showering. False: it stays in Shower, not idle.
    bool ArriveHuman(CustomerController& human) override;
    /// The shower timer while someone showers.
    void Update() override;

    /// The water is switched on (it falls while the head's object is shown).
    bool WaterRunning() const;
    /// The shower effect worn by the showering customer, or nullptr.
    Effect* ShowerEffect() const { return m_showerEffect.Get(); }

    void RemapReferences(const engine::CloneMap& map) override;
    /// Whether the water runs.
    void HashState(engine::StateHasher& hasher) const override;

  private:
    friend class Facility_Shower;

    /// Puts the shower effect on `customer`'s chest bone and starts it.
    void WearEffect(CustomerController& customer);
    /// Gives the shower effect back to its pool, if one is worn.
    void ReturnEffect();
    /// The water stops and the timer is switched off.
    void StopWater();
    /// The customer went back to its pool mid-shower: the head goes back to the room unused.
    void Release();

    Facility_Shower* m_room = nullptr;                // set by the room that owns the head
    std::optional<engine::EmissionModule> m_emission; // of m_particle, taken at Initialize
    EffectHandle m_showerEffect;
};
