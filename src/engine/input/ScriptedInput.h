#pragma once

#include <functional>
#include <utility>

#include "engine/input/InputSource.h"

namespace engine {

/// Input written by a function of the frame: tests and tools script the player with it. The function
/// fills a cleared record each frame.
class ScriptedInput : public InputSource {
  public:
    using Script = std::function<void(const FrameClock& clock, InputRecord& record)>;

    explicit ScriptedInput(Script script) : m_script(std::move(script)) {}
    const InputRecord& Next(const FrameClock& clock) override {
        m_record.Clear();
        if (m_script) m_script(clock, m_record);
        return m_record;
    }

  private:
    Script m_script;
    InputRecord m_record;
};

} // namespace engine
