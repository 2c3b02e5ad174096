#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"

namespace render {

/// The sound device: SDL's default output, mono float, fed from a mixer by SDL's audio thread. The
/// bank is made at the rate the device plays at. A machine without a sound device (no driver, a
/// server without audio) gets one warning line and plays nothing; the game goes on.
class AudioOutput {
  public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Opens the device and starts it. False (and the warning logged) when there is none.
    bool Open();
    /// The mixer the device plays, or nullptr when no device is open.
    engine::Mixer* GetMixer() { return m_mixer.get(); }

  private:
    static void Fill(void* self, std::uint8_t* stream, int bytes);
    void Close();

    std::unique_ptr<engine::SoundBank> m_bank;
    std::unique_ptr<engine::Mixer> m_mixer;
    std::uint32_t m_device = 0;
    bool m_subsystem = false;
};

} // namespace render
