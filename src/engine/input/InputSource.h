#pragma once

#include <cstdint>

#include "engine/input/InputRecord.h"

namespace engine {

/// The clocks of the frame whose input is asked for (the frame time already clamped by the loop).
struct FrameClock {
    std::uint64_t frame = 0; ///< 1 for the first frame
    float deltaTime = 0;
    double realTime = 0;
};

/// Produces one input record per frame: the window's devices, a script, a replay file.
class InputSource {
  public:
    virtual ~InputSource() = default;
    /// The input of the frame that is about to run. The reference stays valid until the next call.
    virtual const InputRecord& Next(const FrameClock& clock) = 0;
};

} // namespace engine
