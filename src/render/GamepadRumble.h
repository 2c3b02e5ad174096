#pragma once

#include "engine/audio/HapticSink.h"

namespace render {

class InputRouter;

/// Rumbles the gamepad the input router has open (both motors alike). No gamepad, or one that cannot
/// rumble: nothing happens.
class GamepadRumble : public engine::HapticSink {
  public:
    explicit GamepadRumble(const InputRouter& input) : m_input(input) {}
    void Rumble(float strength, int ms) override;

  private:
    const InputRouter& m_input;
};

} // namespace render
