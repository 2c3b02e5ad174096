#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "game/core/GameEnums.h"

/// A trigger volume that pops a random emoji over customers in one stage of their visit as they
/// walk in. Colliders without a customer (a JourneyStateSource on the collider's object) are ignored.
class GenerateEmoji : public engine::Cloneable<GenerateEmoji, engine::Behaviour> {
  public:
    float m_ratio = 0;                                    // chance per qualifying customer, 0..1
    CustomerState m_customerState = CustomerState::Enter; // only customers in this state qualify
    std::vector<EffectType> m_effectTypes;                // emoji kinds to draw from

    void OnTriggerEnter(engine::Collider& other) override;
};
