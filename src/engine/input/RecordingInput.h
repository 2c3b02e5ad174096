#pragma once

#include "engine/input/InputSource.h"
#include "engine/input/ReplayWriter.h"

namespace engine {

/// Passes the records of another source on (none: no input) and writes every frame to a replay file.
class RecordingInput : public InputSource {
  public:
    void SetSource(InputSource* source) { m_source = source; }
    void SetWriter(ReplayWriter* writer) { m_writer = writer; }

    const InputRecord& Next(const FrameClock& clock) override {
        const InputRecord& input = m_source ? m_source->Next(clock) : m_none;
        if (m_writer) m_writer->WriteFrame(clock, input);
        return input;
    }

  private:
    InputSource* m_source = nullptr;
    ReplayWriter* m_writer = nullptr;
    InputRecord m_none;
};

} // namespace engine
