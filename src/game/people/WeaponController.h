#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

/// The tools a working character can show (a hand towel, a bat and a cleaning tool) and the points where
/// the hits of its massage and scrub work appear. Shared by the player and the staff. Any tool may be
/// missing; whatever is done to a missing tool does nothing.
class WeaponController : public engine::Cloneable<WeaponController, engine::Behaviour> {
  public:
    // Set in the editor.
    engine::GameObject* m_handTowel = nullptr;
    engine::GameObject* m_bat = nullptr;
    engine::GameObject* m_cleaner = nullptr;
    engine::Transform* m_towelEffectTransform = nullptr; // where the scrub hit appears
    engine::Transform* m_batEffectTransform = nullptr;   // where the massage hit appears

    /// Hides every tool.
    void Initialize();
    /// Shows or hides the hand towel, the bat and the cleaning tool, in this order.
    void AllControl(bool active);
    void ActiveHandTowel(bool active);
    void ActiveBat(bool active);
    void ActiveCleaner(bool active);
    /// Starts a MassageHit effect at the bat's effect point.
    void ActiveMassageHit();
    /// Starts a BathHit effect at the towel's effect point.
    void ActiveBathHit();

    void RemapReferences(const engine::CloneMap& map) override;
};
