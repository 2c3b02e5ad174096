#pragma once

#include "game/core/GameEnums.h"

/// Something on a character's scene object that knows which stage of its visit the character is in
/// (the customer). Emoji trigger volumes ask it.
class JourneyStateSource {
  public:
    virtual ~JourneyStateSource() = default;
    virtual CustomerState GetCustomerState() const = 0;
};
