#pragma once

#include "game/queues/WaitingLineAtFirst.h"

namespace engine {
class Transform;
}

/// A timed station at a pool: the customer stands at `m_npcTransform`, facing its way, under the
/// `Shower` pose for the slot's time, then the slot hands it to its callback and forgets it. It keeps
/// no gauge and pays no heed to a worker or to the Wait flag.
class Spa : public engine::Cloneable<Spa, WaitingLineAtFirst> {
  public:
    // Set in the editor.
    engine::Transform* m_npcTransform = nullptr;

    engine::Transform* CustomerTransform() override;
    /// Links stored; the timer off until a customer arrives.
    void Initialize(WaitingLine* prev, WaitingLine* next) override;
    /// The customer holds the slot and rinses for the slot's time; false: the slot has taken it over.
    bool ArriveHuman(CustomerController& human) override;
    /// Counts down; when the time is up the callback gets the customer and the slot is free again.
    void Update() override;

    void RemapReferences(const engine::CloneMap& map) override;
};
